#pragma once

#include "platform/clock/SystemClock.h"
#include "platform/net/TimeClient.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace qb {

// What a synchronization acts on; the defaults are the machine's clock and its dial-up line.
struct SyncPlatform {
    std::shared_ptr<SystemClock> clock;  // null: createSystemClock()
    std::function<void()> hangUp;        // empty: hangUpDialUp()
};

// One run of the clock-setting procedure: asks the time server, keeps only the time of day,
// sets the clock once as UTC and once as local time on the local date read before, shows
// "Synchronization error" when the request or a setting fails, and hangs up the dial-up line
// in every case. It deletes itself after finished().
class ClockSynchronization : public QObject {
    Q_OBJECT

public:
    // Failures are shown in a box captioned `caption`, the program's title.
    ClockSynchronization(const QString &host, int port, int timeoutMinutes, const QString &caption,
                         QWidget *messageParent, SyncPlatform platform);

    void start();
    // Stops waiting for the server (no message); once the clock is being set the run finishes
    // on its own, since stopping between the two settings would leave the date wrong.
    void cancel();

    static constexpr int kMillisecondsPerMinute = 60000;

signals:
    void finished();

private:
    void timeReceived(quint32 seconds);
    void setLocalTime();
    void finish(const QString &failure);

    QString m_host;
    int m_port;
    int m_timeoutMs;
    QString m_caption;
    QPointer<QWidget> m_messageParent;
    SyncPlatform m_platform;
    TimeClient m_client;
    QDate m_localDate;
    bool m_settingClock = false;
    bool m_finished = false;
};

// The procedure as qbook and qbksynch call it: runs in the event loop and calls `done` when it
// is over (failures have been shown by then). Returns the run, to cancel it.
ClockSynchronization *SynchronizeClock(const QString &host, int port, int timeoutMinutes, const QString &caption,
                                       QWidget *messageParent, std::function<void()> done,
                                       SyncPlatform platform = {});

} // namespace qb
