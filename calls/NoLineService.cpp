/*
 * Fails every call on a later event-loop turn; a newer call or closeLine bumps the counter, which
 * silences any failure still pending.
 */
#include "calls/NoLineService.h"

#include <QTimer>

namespace qb {

void NoLineService::placeCall(const QString &dialString)
{
    Q_UNUSED(dialString);
    const quint64 attempt = ++m_attempt;
    QTimer::singleShot(0, this, [this, attempt] {
        if (attempt == m_attempt)
            emit dialFailed(QStringLiteral("No line device"));
    });
}

void NoLineService::closeLine()
{
    ++m_attempt;
}

} // namespace qb
