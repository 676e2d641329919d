#pragma once

#include <QColor>
#include <QFont>
#include <optional>

namespace qb {

// The body editor's font as the eight values MailFontName, MailFontCSet, MailFontSize,
// MailFontColor, MailFontBold, MailFontIta, MailFontUnd and MailFontSOut of the settings key.
struct MailFont {
    QFont font;
    QColor color;
    int charset = 1;   // kept as stored; Qt picks glyphs by the text itself
};

// The stored font, when all eight values are there and of their types.
std::optional<MailFont> readMailFont(const QString &settingsKeyPath);
// Writes the eight values (creating the key); false when the key cannot be written.
bool writeMailFont(const QString &settingsKeyPath, const MailFont &font);

// The editor's font of a fresh installation.
QFont defaultMailFont();

} // namespace qb
