/*
 * Turns a contact's URL field into a browsable QUrl, or into nothing. Text with a scheme must be
 * http, https or ftp followed by "//". Text without a scheme is tried as http. Either way, the
 * result must parse strictly and have a host.
 */
#include "contacts/WebAddress.h"

#include <QRegularExpression>

namespace qb {

namespace {

bool isBrowsableScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
}

std::optional<QUrl> checked(const QUrl &url)
{
    if (!url.isValid() || !isBrowsableScheme(url.scheme()) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QUrl> webAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QRegularExpression(QStringLiteral("\\s"))))
        return std::nullopt;

    // "scheme:" at the start, unless it is "host:port".
    static const QRegularExpression schemePrefix(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.*)$"));
    static const QRegularExpression portAfterColon(QStringLiteral("^[0-9]+(/.*)?$"));
    const QRegularExpressionMatch m = schemePrefix.match(trimmed);
    if (m.hasMatch() && !portAfterColon.match(m.captured(2)).hasMatch()) {
        const QString scheme = m.captured(1).toLower();
        if (!isBrowsableScheme(scheme) || !m.captured(2).startsWith(QLatin1String("//")))
            return std::nullopt;
        return checked(QUrl(trimmed, QUrl::StrictMode));
    }

    // A bare host name: it starts with a letter or digit of the name, never a path character.
    static const QRegularExpression hostStart(QStringLiteral("^[A-Za-z0-9]"));
    if (!hostStart.match(trimmed).hasMatch())
        return std::nullopt;
    return checked(QUrl(QStringLiteral("http://") + trimmed, QUrl::StrictMode));
}

QUrl mailtoUrl(const QString &address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode stores the address as literal path text, so it is encoded as needed rather than
    // parsed for a query.
    url.setPath(address, QUrl::DecodedMode);
    return url;
}

} // namespace qb
