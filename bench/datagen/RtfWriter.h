#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qb::bench {

// Writes an RTF document as the note editors store it: \rtf1 header with a Cyrillic code page,
// a font table (0 Arial, 1 Times New Roman, 2 Courier New) and a colour table (1 red), then
// paragraphs. Cyrillic letters become \'hh of Windows-1251, other non-ASCII characters \uN
// with a "?" fallback.
class RtfBuilder {
public:
    RtfBuilder();

    void beginParagraph(int font = 0, bool red = false);
    void setBold(bool on);
    void setItalic(bool on);
    void appendText(const QString &text);
    void appendEscaped(QByteArrayView rtf);          // text already passed through escaped()
    void endParagraph();
    QByteArray finish();                             // closes the document

    int size() const { return int(m_out.size()); }
    static QByteArray escaped(const QString &text);

private:
    void control(const char *word);
    QByteArray m_out;
    int m_font = 0;
    bool m_red = false, m_bold = false, m_italic = false;
};

} // namespace qb::bench
