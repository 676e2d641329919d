#pragma once

namespace qb {

// Registers the built-in resources (help pages under ":/help/"). The resources live in a
// static library, whose data the linker would drop unless something refers to it; call this
// before the first use. Calling it again does nothing.
void initResources();

} // namespace qb
