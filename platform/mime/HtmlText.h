#pragma once

#include <QString>

namespace qb::mime {

// The readable text of an HTML body: tags, comments, scripts and styles gone, paragraphs and
// line breaks as line ends, the common character references resolved.
QString htmlToPlainText(const QString &html);

} // namespace qb::mime
