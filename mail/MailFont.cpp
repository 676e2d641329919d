/*
 * Loads and stores the body editor's font as eight named registry values under the settings key.
 * Reading is all or nothing: any missing or mistyped value gives no font, and the caller keeps its
 * own. Writing creates the key and reports success only when every value was written. The colour
 * is packed into one integer with red in the lowest byte.
 */
#include "mail/MailFont.h"

#include "platform/registry/RegistryKey.h"

namespace qb {

namespace {

// A stored colour is a Windows colour value, 0x00BBGGRR.
QColor colorFromStored(qint32 value)
{
    // Splits the unsigned bits, so a negative stored value still yields bytes, and the top byte is
    // dropped. For example, 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
    const auto v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 storedFromColor(const QColor &color)
{
    // Inverse of colorFromStored; alpha is not stored, so a colour reads back opaque.
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

} // namespace

QFont defaultMailFont()
{
    // Point size 8 with a sans-serif style hint, so a system lacking that family falls back to
    // some sans-serif face.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

std::optional<MailFont> readMailFont(const QString &settingsKeyPath)
{
    // No key, as on a fresh installation, means there is no stored font.
    const auto key = RegistryKey::open(settingsKeyPath);
    if (!key)
        return std::nullopt;
    // Read in this order; the first missing or mistyped value leaves the design font.
    const auto name = key->readString(QStringLiteral("MailFontName"));
    if (!name.ok())
        return std::nullopt;
    const auto charset = key->readInt(QStringLiteral("MailFontCSet"));
    if (!charset.ok())
        return std::nullopt;
    const auto size = key->readInt(QStringLiteral("MailFontSize"));
    if (!size.ok())
        return std::nullopt;
    const auto color = key->readInt(QStringLiteral("MailFontColor"));
    if (!color.ok())
        return std::nullopt;
    const auto bold = key->readInt(QStringLiteral("MailFontBold"));
    if (!bold.ok())
        return std::nullopt;
    const auto italic = key->readInt(QStringLiteral("MailFontIta"));
    if (!italic.ok())
        return std::nullopt;
    const auto underline = key->readInt(QStringLiteral("MailFontUnd"));
    if (!underline.ok())
        return std::nullopt;
    const auto strikeOut = key->readInt(QStringLiteral("MailFontSOut"));
    if (!strikeOut.ok())
        return std::nullopt;

    MailFont stored;
    stored.charset = charset.value;
    stored.color = colorFromStored(color.value);
    // The font is built from the stored family name; the charset is kept only in the struct.
    stored.font = QFont(name.value);
    // A size the font cannot take keeps the family's default rather than failing the read.
    if (size.value > 0 && size.value < 1000)
        stored.font.setPointSize(size.value);
    // Any nonzero flag counts as set; for example, a stored 2 gives bold. A stored size of 0 or
    // 1200 keeps the family's default.
    stored.font.setBold(bold.value != 0);
    stored.font.setItalic(italic.value != 0);
    stored.font.setUnderline(underline.value != 0);
    stored.font.setStrikeOut(strikeOut.value != 0);
    return stored;
}

bool writeMailFont(const QString &settingsKeyPath, const MailFont &font)
{
    auto key = RegistryKey::create(settingsKeyPath);
    if (!key)
        return false;
    // Falls back to the rounded fractional size when pointSize() is not positive.
    const int points = font.font.pointSize() > 0 ? font.font.pointSize() : qRound(font.font.pointSizeF());
    // All eight values go in one call; the charset is written back exactly as it was read.
    const QList<RegistryNamedValue> values{
        {QStringLiteral("MailFontName"), RegistryValue::fromString(font.font.family())},
        {QStringLiteral("MailFontCSet"), RegistryValue::fromDWord(quint32(font.charset))},
        {QStringLiteral("MailFontSize"), RegistryValue::fromDWord(quint32(points))},
        {QStringLiteral("MailFontColor"), RegistryValue::fromDWord(quint32(storedFromColor(font.color)))},
        {QStringLiteral("MailFontBold"), RegistryValue::fromDWord(font.font.bold() ? 1 : 0)},
        {QStringLiteral("MailFontIta"), RegistryValue::fromDWord(font.font.italic() ? 1 : 0)},
        {QStringLiteral("MailFontUnd"), RegistryValue::fromDWord(font.font.underline() ? 1 : 0)},
        {QStringLiteral("MailFontSOut"), RegistryValue::fromDWord(font.font.strikeOut() ? 1 : 0)},
    };
    // True only when writeValues reports all eight written; a partial write gives false.
    return key->writeValues(values) == values.size();
}

} // namespace qb
