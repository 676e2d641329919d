/*
 * Records every setting, applies it to m_now in the test's zone unless it is refused, and reports
 * to `done` on a later turn of the event loop.
 */
#include "support/FakeSystemClock.h"

#include <QCoreApplication>
#include <QTimer>

namespace qbtest {

void FakeSystemClock::setTo(const QDateTime &moment, Done done)
{
    m_settings << Setting{moment, moment.timeSpec() == Qt::UTC};
    QString refusal;
    // With refuseAfter(2, r) settings 1 and 2 apply and the third is refused; refuse() alone
    // refuses from the first.
    if (!m_refusal.isEmpty() && m_settings.size() > m_refuseAfter)
        refusal = m_refusal;
    else
        m_now = moment.toTimeZone(m_zone);
    // `done` receives an empty string on success and runs only after setTo() has returned.
    QTimer::singleShot(0, qApp, [done = std::move(done), refusal] { done(refusal); });
}

} // namespace qbtest
