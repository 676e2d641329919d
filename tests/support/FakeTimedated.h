#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include "FakeBusService.h"
#include <QString>

namespace qbtest {

// systemd-timedated as far as setting the clock goes, served on a connection of the test's own
// (a private bus): SetTime(x usec_utc, b relative, b interactive) is recorded and answered, or
// refused with the D-Bus error of the test's choice. The clock is never touched.
class FakeTimedated : public FakeBusService {
    Q_OBJECT

public:
    struct SetTimeCall {
        qint64 usec = 0;
        bool relative = false;
        bool interactive = false;
        // The caller allowed polkit to ask the user (the message's flag).
        bool interactionAllowed = false;
        QString signature;
    };

    explicit FakeTimedated(QObject *parent = nullptr);
    ~FakeTimedated() override;


    // Refuses SetTime with this error name and message; an empty name accepts.
    void refuse(const QString &errorName, const QString &message)
    {
        m_errorName = errorName;
        m_errorMessage = message;
    }

    QList<SetTimeCall> calls() const { return m_calls; }

private:
    void handle(const QDBusMessage &message) override;

    QString m_errorName;
    QString m_errorMessage;
    QList<SetTimeCall> m_calls;
};

} // namespace qbtest
