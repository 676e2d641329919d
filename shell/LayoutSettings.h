#pragma once

#include "shell/ModuleInfo.h"
#include "shell/Settings.h"

#include <QRect>

namespace qb {

// The stored placement of a module window.
WindowPlacement &modulePlacement(Settings &settings, Module module);
const WindowPlacement &modulePlacement(const Settings &settings, Module module);

inline QRect boundsOf(const WindowPlacement &p) { return {p.left, p.top, p.width, p.height}; }

} // namespace qb
