#pragma once

#include "platform/clock/SystemClock.h"

#include <QList>
#include <QTimeZone>

namespace qbtest {

// A clock of the test's own: it shows what it was set to (in a zone of the test's choice) and
// records every setting, or refuses them with a reason. Settings are answered from the event
// loop, as the machine's clock answers.
class FakeSystemClock : public qb::SystemClock {
public:
    struct Setting {
        QDateTime moment;       // as asked, with its zone (UTC or the local zone)
        bool asUtc = false;
    };

    explicit FakeSystemClock(const QDateTime &now, const QTimeZone &zone = QTimeZone::utc())
        : m_now(now.toTimeZone(zone)), m_zone(zone)
    {
    }

    QDateTime localNow() const override { return m_now; }
    QTimeZone localZone() const override { return m_zone; }

    void refuse(const QString &reason) { m_refusal = reason; }
    void refuseAfter(int settings, const QString &reason)
    {
        m_refuseAfter = settings;
        m_refusal = reason;
    }
    const QList<Setting> &settings() const { return m_settings; }

protected:
    void setTo(const QDateTime &moment, Done done) override;

private:
    QDateTime m_now;
    QTimeZone m_zone;
    QString m_refusal;
    int m_refuseAfter = 0;
    QList<Setting> m_settings;
};

} // namespace qbtest
