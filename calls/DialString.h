#pragma once

#include <QString>

namespace qb {

struct Settings;

// What the line dials for `number`, from the settings as they are now: "P" (pulse) or "T"
// (tone), the local prefix and "W" when it is on, the long-distance prefix and "W" when it is on,
// then the number exactly as typed. A prefix that is on but empty still waits for the tone.
QString dialString(const Settings &settings, const QString &number);

} // namespace qb
