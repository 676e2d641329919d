#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include "FakeBusService.h"
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qbtest {

// NetworkManager as far as hanging up goes, served on a D-Bus connection of the test's own (a
// private bus): the manager's ActiveConnections property, each active connection's Type and
// the manager's DeactivateConnection, which takes the connection off the list as the real one
// does.
class FakeNetworkManager : public FakeBusService
{
    Q_OBJECT

public:
    explicit FakeNetworkManager(QObject *parent = nullptr);
    ~FakeNetworkManager() override;


    // Appends an active connection of NetworkManager's type `type` ("gsm", "802-3-ethernet"...)
    // to the list and returns its object path, .../ActiveConnection/<number>; a number below 0
    // takes the next unused one. An invalid `type` makes reading it fail; a value of another
    // type is served as it is.
    QString addActiveConnection(const QVariant &type, int number = -1);
    QStringList activeConnections() const;

    // Answers the ActiveConnections read with something of another shape (a list of strings).
    void breakConnectionList(bool broken = true) { m_brokenList = broken; }
    // Makes DeactivateConnection fail with this D-Bus error name; empty: succeed.
    void setDeactivateError(const QString &errorName) { m_deactivateError = errorName; }

    // Every method call answered, in order: "Get ActiveConnections", "Get Type <path>",
    // "Get Type <path> (gone)" for a connection no longer active, "DeactivateConnection <path>",
    // or an entry ending in "(unknown)" for anything else.
    QStringList log() const { return m_log; }
    int count(const QString &entry) const { return int(m_log.count(entry)); }
    // The paths DeactivateConnection was called with, in order.
    QStringList deactivated() const;

private:
    struct Active {
        QString path;
        QVariant type;
    };

    void handle(const QDBusMessage &message) override;
    void answer(const QDBusMessage &reply, const QString &entry);
    void getProperty(const QDBusMessage &message);
    void deactivate(const QDBusMessage &message);

    QList<Active> m_active;
    QStringList m_log;
    QString m_deactivateError;
    bool m_brokenList = false;
    int m_nextNumber = 1;
};

} // namespace qbtest
