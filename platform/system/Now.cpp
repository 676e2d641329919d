/*
 * Every read of "now" goes through currentDateTime, which calls the installed clock function if
 * there is one and the system clock otherwise; currentDate is derived from it. ScopedClockOverride
 * installs a lambda that returns its own m_now, so set and advance move time for every caller
 * until the destructor restores the earlier source.
 */
#include "platform/system/Now.h"

namespace qb {

namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> installed;
    return installed;
}
} // namespace

QDateTime currentDateTime()
{
    if (const auto &clock = source())
        return clock();
    return QDateTime::currentDateTime();
}

QDate currentDate()
{
    return currentDateTime().date();
}

void setClockSource(std::function<QDateTime()> newSource)
{
    source() = std::move(newSource);
}

void setClockOverride(const QDateTime &fixed)
{
    setClockSource([fixed] { return fixed; });
}

void clearClockOverride()
{
    setClockSource({});
}

std::function<QDateTime()> clockSource()
{
    return source();
}

ScopedClockOverride::ScopedClockOverride(const QDateTime &fixed)
    : m_now(fixed), m_previous(clockSource())
{
    setClockSource([this] { return m_now; });
}

ScopedClockOverride::~ScopedClockOverride()
{
    setClockSource(std::move(m_previous));
}

} // namespace qb
