#pragma once

class QPrinter;

namespace qb {

// The printer every print command of the program uses; "Printer setup" changes it.
QPrinter &currentPrinter();

} // namespace qb
