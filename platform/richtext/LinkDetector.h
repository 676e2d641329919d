#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QSyntaxHighlighter>
#include <optional>

namespace qb::richtext {

// A web address found in a paragraph's text.
struct LinkSpan {
    int start = 0;          // position within the text
    int length = 0;
    QString text;           // as written
    bool operator==(const LinkSpan &) const = default;
};

// Web addresses in one paragraph: words starting with "http://", "https://", "ftp://", "www."
// or "mailto:" (any letter case). Closing punctuation at the end of a word is not part of it.
QList<LinkSpan> findLinks(QStringView text);

// The link covering `position` (a character index), if any.
std::optional<LinkSpan> linkAt(QStringView text, int position);

// What the desktop is asked to open for a link text: the text itself, with "http://" put
// before a bare "www." address (a bare name would otherwise be taken as a local file).
QString linkTarget(const QString &linkText);

// Shows the links of a document underlined in blue. The look is laid over the text by the
// layout only, so the document's own formatting (and the RTF written from it) is untouched.
class LinkHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit LinkHighlighter(QTextDocument *document);

    static QTextCharFormat linkFormat();

protected:
    void highlightBlock(const QString &text) override;
};

} // namespace qb::richtext
