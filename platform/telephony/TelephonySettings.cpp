/*
 * Reads and writes the modem port value in the telephony sub-key of the settings key; reading only
 * opens that key, while writing goes through create.
 */
#include "platform/telephony/TelephonySettings.h"

#include "platform/registry/RegistryKey.h"

namespace qb {

QString configuredModemPort(const QString &settingsKeyPath)
{
    const auto key = RegistryKey::open(telephonySettingsKey(settingsKeyPath));
    if (!key)
        return QString();
    const auto port = key->readString(modemPortValueName());
    // A failed read gives an empty port, which callers take as "look for one".
    return port.ok() ? port.value.trimmed() : QString();
}

bool setConfiguredModemPort(const QString &settingsKeyPath, const QString &device)
{
    auto key = RegistryKey::create(telephonySettingsKey(settingsKeyPath));
    return key && key->writeString(modemPortValueName(), device);
}

} // namespace qb
