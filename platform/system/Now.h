#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace qb {

// The one source of "now" and "today" for every program, so that tests can move time
// (midnight reloads, "Today" buttons) without touching the machine's clock.
QDateTime currentDateTime();
QDate currentDate();

// Replaces the system clock with `source` until cleared; an empty function clears it.
void setClockSource(std::function<QDateTime()> source);
// Freezes "now" at `fixed` (local time).
void setClockOverride(const QDateTime &fixed);
void clearClockOverride();

// Freezes "now" for the life of the object and restores the previous clock afterwards.
class ScopedClockOverride
{
public:
    explicit ScopedClockOverride(const QDateTime &fixed);
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride &) = delete;
    ScopedClockOverride &operator=(const ScopedClockOverride &) = delete;

    void set(const QDateTime &fixed) { m_now = fixed; }
    void advance(qint64 msecs) { m_now = m_now.addMSecs(msecs); }
    QDateTime now() const { return m_now; }

private:
    QDateTime m_now;
    std::function<QDateTime()> m_previous;
};

// The clock source in force, empty when the system clock is used.
std::function<QDateTime()> clockSource();

} // namespace qb
