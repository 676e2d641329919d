/*
 * Carries out one time-server request, then sets the clock in two steps. start() sends the
 * request; TimeClient's received leads to timeReceived(), which sets the clock as UTC and then
 * calls setLocalTime() from that setter's callback. Every way out, whether failure, success or
 * cancel, goes through finish(), which shows any message, hangs up, emits finished() and schedules
 * deletion, once only. m_settingClock and m_finished decide whether cancel() may still stop the
 * run.
 */
#include "tools/sync/SynchronizeClock.h"

#include "platform/system/DialUpHangUp.h"
#include "platform/system/MessageBox.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

const QString kFailure = u"Synchronization error"_s;

} // namespace

ClockSynchronization::ClockSynchronization(const QString &host, int port, int timeoutMinutes,
                                           const QString &caption, QWidget *messageParent, SyncPlatform platform)
    : m_host(host),
      m_port(port),
      // A stored time-out of any size must not wrap round to nothing.
      m_timeoutMs(int(std::clamp<qint64>(qint64(timeoutMinutes) * kMillisecondsPerMinute, 0,
                                     std::numeric_limits<int>::max()))),
      m_caption(caption),
      m_messageParent(messageParent),
      m_platform(std::move(platform))
{
    // An empty platform falls back to the real clock and dial-up hang-up, so later code never
    // checks for them.
    if (!m_platform.clock)
        m_platform.clock = createSystemClock();
    if (!m_platform.hangUp)
        m_platform.hangUp = [] { hangUpDialUp(); };
    connect(&m_client, &TimeClient::received, this,
            &ClockSynchronization::timeReceived);
    connect(&m_client, &TimeClient::failed, this,
            [this](TimeClient::Error, const QString &) { finish(kFailure); });
}

void ClockSynchronization::start()
{
    // The port must fit in 16 bits, e.g. 70000 fails. The failure is queued, so finished() comes
    // after the caller has returned and connected to it.
    if (m_port < 0 || m_port > 0xFFFF) {
        QMetaObject::invokeMethod(this, [this] { finish(kFailure); }, Qt::QueuedConnection);
        return;
    }
    m_client.request(m_host, quint16(m_port), m_timeoutMs);
}

void ClockSynchronization::cancel()
{
    // Ignored once the clock is being set, so both settings always happen, and ignored after
    // finish().
    if (m_settingClock || m_finished)
        return;
    m_client.abort();
    // An empty failure text means the run ends with no message box.
    finish(QString());
}

void ClockSynchronization::timeReceived(quint32 seconds)
{
    // Only the UTC time of day counts, in whole seconds; the date stays the computer's own.
    constexpr quint32 kSecondsPerDay = 86400;
    // Only the remainder of the server's seconds within a day is used, e.g. 3900000000 % 86400 =
    // 76800 seconds, giving 21:20:00.
    const QTime timeOfDay = QTime(0, 0).addSecs(int(seconds % kSecondsPerDay));
    // The local date is read before any setting, because the UTC setting may move the date.
    m_localDate = m_platform.clock->localNow().date();
    m_settingClock = true;
    // The clock may answer after the run is gone; the guarded pointer turns such a late answer
    // into a no-op.
    m_platform.clock->setUtc(m_localDate, timeOfDay, [self = QPointer(this)](const QString &refusal) {
        if (!self)
            return;
        if (!refusal.isEmpty())
            return self->finish(kFailure + u"\n\n"_s + refusal);
        self->setLocalTime();
    });
}

void ClockSynchronization::setLocalTime()
{
    // Where the local and UTC dates differ, the first setting left the wrong date; the local time
    // of day it gave, on the local date read before, puts it right.
    const QTime now = m_platform.clock->localNow().time();
    // Milliseconds are dropped, so the time is set in whole seconds.
    m_platform.clock->setLocal(m_localDate, QTime(now.hour(), now.minute(), now.second()),
                               [self = QPointer(this)](const QString &refusal) {
                                   if (!self)
                                       return;
                                   self->finish(refusal.isEmpty() ? QString() : kFailure + u"\n\n"_s + refusal);
                               });
}

void ClockSynchronization::finish(const QString &failure)
{
    // Failures, the second setting's result and cancel() can all reach this; only the first call
    // counts.
    if (m_finished)
        return;
    m_finished = true;
    if (!failure.isEmpty())
        messageBox(m_caption, failure, QMessageBox::Critical, QMessageBox::Ok, m_messageParent);
    // The line is hung up whatever the outcome, including a cancel.
    m_platform.hangUp();
    emit finished();
    // Deletion is deferred so that the callers and slots still running finish with a valid object.
    deleteLater();
}

ClockSynchronization *SynchronizeClock(const QString &host, int port, int timeoutMinutes, const QString &caption,
                                       QWidget *messageParent, std::function<void()> done, SyncPlatform platform)
{
    auto *run = new ClockSynchronization(host, port, timeoutMinutes, caption, messageParent, std::move(platform));
    // Connected before start(), with the run as context, so `done` runs once and no later than the
    // run's deletion.
    if (done)
        QObject::connect(run, &ClockSynchronization::finished, run, std::move(done));
    run->start();
    return run;
}

} // namespace qb
