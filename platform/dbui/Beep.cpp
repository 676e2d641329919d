/*
 * A function-local static holds the hook that replaces the bell; an empty hook means
 * QApplication::beep().
 */
#include "platform/dbui/Beep.h"

#include <QApplication>
#include <utility>

namespace qb::dbui {

namespace {
BeepHook &installedHook()
{
    static BeepHook hook;
    return hook;
}
} // namespace

void beep()
{
    if (const BeepHook &hook = installedHook())
        hook();
    else
        QApplication::beep();
}

BeepHook setBeepHook(BeepHook hook)
{
    return std::exchange(installedHook(), std::move(hook));
}

} // namespace qb::dbui
