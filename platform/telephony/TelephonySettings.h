#pragma once

#include <QString>

namespace qb {

// The telephony settings live in a sub-key of the program's settings key, so the program's own
// key keeps exactly its documented values:
//   <settings key>\Telephony   "ModemPort" (text): the serial device of a Hayes modem, such as
//                              "/dev/ttyACM0"; empty or missing means "look for one".
inline QString telephonySettingsKey(const QString &settingsKeyPath)
{
    return settingsKeyPath + QStringLiteral("\\Telephony");
}
inline QString modemPortValueName() { return QStringLiteral("ModemPort"); }

// The configured modem device, trimmed; empty when none is set, when the value is not text or
// when the settings cannot be read.
QString configuredModemPort(const QString &settingsKeyPath);

// Stores the modem device (empty: look for one); false when it could not be written.
bool setConfiguredModemPort(const QString &settingsKeyPath, const QString &device);

} // namespace qb
