#pragma once

#include <functional>

namespace qb::dbui {

// A refused key rings the system bell. Tests put a counter in its place.
using BeepHook = std::function<void()>;

void beep();

// Installs a replacement for the bell and returns the previous one; an empty hook restores the
// real bell.
BeepHook setBeepHook(BeepHook hook);

} // namespace qb::dbui
