#include "calls/DialString.h"

#include "shell/Settings.h"

namespace qb {

QString dialString(const Settings &settings, const QString &number)
{
    QString dial = settings.pulseDial ? QStringLiteral("P") : QStringLiteral("T");
    // The local (outside-line) prefix always comes before the long-distance one.
    if (settings.useOutPrefics)
        dial += settings.outPrefics + QLatin1Char('W');
    if (settings.useCityPrefics)
        dial += settings.cityPrefics + QLatin1Char('W');
    return dial + number;
}

} // namespace qb
