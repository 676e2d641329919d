#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace qbtest {

// A D-Bus service that a test plays on a bus of its own: it takes the service's name and every
// message for its object (and, with `subtree`, the objects below it) reaches handle() on this
// object's thread.
class FakeBusService : public QObject
{
    Q_OBJECT

public:
    ~FakeBusService() override;

    // Serves on `bus` (a private one in tests); false when the name or the object cannot be had.
    bool start(const QDBusConnection &bus);
    // Gives the name up, as a service that stops does.
    void stop();
    bool isServing() const { return m_serving; }

protected:
    FakeBusService(QString service, QString path, bool subtree, QObject *parent);
    QDBusConnection &bus() { return m_bus; }
    virtual void handle(const QDBusMessage &message) = 0;

private:
    class Receiver;

    QString m_service;
    QString m_path;
    bool m_subtree;
    QDBusConnection m_bus;
    Receiver *m_receiver = nullptr;
    bool m_serving = false;
};

} // namespace qbtest
