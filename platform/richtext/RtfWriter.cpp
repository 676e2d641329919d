/*
 * Serialises a character range of a QTextDocument as RTF in two passes. write() first runs
 * collectTables(), which walks the same runs through forEachRun() to number every font, colour and
 * list; only after that can writeHeader() emit those tables and the block writers refer to their
 * entries by index. Character formatting is written as differences: switchTo() compares each run's
 * CharOut with m_current, emits only the changed words and tracks the code page used for fallback
 * bytes. word(), symbol() and literal() share m_needSpace, which decides whether a space must
 * separate a control word from the text after it.
 */
#include "platform/richtext/RtfWriter.h"

#include "platform/richtext/RtfLimits.h"
#include "platform/richtext/RtfPictures.h"
#include "platform/richtext/RtfUnits.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace qb::rtf {

namespace {

// Lower-case hex digits indexed by a nibble, used for \'hh escapes and picture data.
const char kHex[] = "0123456789abcdef";

bool isBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
           || style == QTextListFormat::ListSquare;
}

// Maps a list style to the \levelnfc number written in the list table. The bullet styles and any
// other style fall to 23, the value writeListTables tests to choose its level text.
int levelFormatFor(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
    }
}

// Chooses the old-style \pn numbering word; styles without a case, decimal included, get pndec.
const char *oldListWordFor(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman: return "pnucrm";
    case QTextListFormat::ListLowerRoman: return "pnlcrm";
    case QTextListFormat::ListUpperAlpha: return "pnucltr";
    case QTextListFormat::ListLowerAlpha: return "pnlcltr";
    default: return "pndec";
    }
}

int twips(qreal pixels) { return pixelsToTwips(pixels); }

// A goal of 0 means "none" to readers, ours included, and longer goals are cut on reading:
// either way the picture would come back another size.
int pictureGoal(qreal pixels) { return qBound(1, twips(pixels), kMaxTwips); }

} // namespace

// A negative to means the end of the document, and both bounds are clamped to it. Colour index 0
// is reserved as an invalid QColor, matching the empty first entry of the written colour table and
// colorIndex's answer for no brush. A font sized in pixels reports a point size of -1, so 12
// points is used instead.
RtfWriter::RtfWriter(const QTextDocument &document, int from, int to)
    : m_document(document), m_from(qMax(0, from)),
      m_to(to < 0 ? document.characterCount() : qMin(to, document.characterCount()))
{
    const QFont font = document.defaultFont();
    m_defaultFamily = storableFontName(font.families().value(0, font.family()));
    m_defaultPointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    m_colors.append(QColor());
}

void RtfWriter::forEachRun(const RunVisitor &visit) const
{
    for (QTextBlock block = m_document.findBlock(m_from); block.isValid() && block.position() < m_to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = qMax(fragment.position(), m_from);
            const int end = qMin(fragment.position() + fragment.length(), m_to);
            if (start >= end)
                continue;
            QString text = fragment.text();
            // Fragments crossing the range's edges are cut to the part inside it: a fragment at 10
            // of length 8 with m_from 14 keeps its last 4 characters.
            if (start != fragment.position() || end != fragment.position() + fragment.length())
                text = text.mid(start - fragment.position(), end - start);
            visit(block, text, fragment.charFormat());
        }
        // An empty block has no fragments, so its paragraph mark is visited on its own with the
        // block's char format; this lets collectTables register that format's font and colours.
        if (block.length() == 1)
            visit(block, QString(), block.charFormat()); // the mark of an empty paragraph
    }
}

RtfWriter::FontKey RtfWriter::fontKeyOf(const QTextCharFormat &format) const
{
    FontKey key;
    key.family = storableFontName(format.fontFamilies().toStringList().value(0));
    if (key.family.isEmpty())
        key.family = m_defaultFamily;
    const QVariant charset = format.property(FontCharsetProperty);
    // Without FontCharsetProperty the charset is 0, and other values are clamped to 0..255.
    key.charset = charset.isValid() ? qBound(0, charset.toInt(), 255) : 0;
    return key;
}

// Fonts are numbered in order of first use, and formats with an equal family and charset share one
// index.
int RtfWriter::fontIndex(const QTextCharFormat &format)
{
    const FontKey key = fontKeyOf(format);
    const auto found = m_fontIndex.constFind(key);
    if (found != m_fontIndex.cend())
        return *found;
    const int index = int(m_fonts.size());
    m_fonts.append(key);
    m_fontIndex.insert(key, index);
    return index;
}

int RtfWriter::colorIndex(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return 0;
    // Colours are keyed by their RGB value, so brushes of one colour share an entry; new entries
    // are numbered from 1, after the reserved slot.
    const QRgb rgb = brush.color().rgb();
    const auto found = m_colorIndex.constFind(rgb);
    if (found != m_colorIndex.cend())
        return *found;
    const int index = int(m_colors.size());
    m_colors.append(QColor(rgb));
    m_colorIndex.insert(rgb, index);
    return index;
}

void RtfWriter::collectTables()
{
    // The document's default font is \f0, so text without a font of its own keeps it.
    fontIndex(QTextCharFormat());
    forEachRun([this](const QTextBlock &block, const QString &, const QTextCharFormat &format) {
        if (!format.isImageFormat()) {
            fontIndex(format);
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                colorIndex(format.foreground());
            if (format.hasProperty(QTextFormat::BackgroundBrush))
                colorIndex(format.background());
        }
        if (const QTextList *list = block.textList(); list && !m_lists.contains(list)) {
            m_lists.append(list);
            // The symbol font is added once, when the first bullet list is met, with charset 2 so
            // that writeHeader writes it as \ftech. writeListMarks relies on m_symbolFont being
            // set whenever a bullet list is written.
            if (m_symbolFont < 0 && isBulletStyle(list->format().style())) {
                FontKey symbol{QStringLiteral("Symbol"), 2};
                m_symbolFont = int(m_fonts.size());
                m_fonts.append(symbol);
                m_fontIndex.insert(symbol, m_symbolFont);
            }
        }
    });
}

RtfWriter::CharOut RtfWriter::charOutFor(const QTextCharFormat &format)
{
    CharOut out;
    out.font = fontIndex(format);
    const qreal points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                         : m_defaultPointSize;
    // Half-points are the point size doubled and rounded, so 10.5 points give 21, kept within
    // 1..kMaxHalfPoints.
    out.halfPoints = qBound(1, int(std::lround(points * 2)), kMaxHalfPoints);
    out.bold = format.fontWeight() >= QFont::DemiBold;
    out.italic = format.fontItalic();
    out.strike = format.fontStrikeOut();
    // An explicit underline style wins over the plain font underline flag; spell-check underlines
    // are not written and become 0.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        out.underline = format.underlineStyle();
    else if (format.fontUnderline())
        out.underline = QTextCharFormat::SingleUnderline;
    if (out.underline == QTextCharFormat::SpellCheckUnderline)
        out.underline = 0;
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: out.vertical = 1; break;
    case QTextCharFormat::AlignSubScript: out.vertical = 2; break;
    default: break;
    }
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        out.foreground = colorIndex(format.foreground());
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        out.background = colorIndex(format.background());
    return out;
}

QByteArray RtfWriter::write()
{
    collectTables();
    // The reserve is only an estimate: about two bytes per character plus room for the header.
    m_out.reserve(m_document.characterCount() * 2 + 1024);
    writeHeader();
    for (QTextBlock block = m_document.findBlock(m_from); block.isValid() && block.position() < m_to;
         block = block.next()) {
        // The flag is set for a block whose end lies past m_to, so the last block of a partial
        // selection gets no \par.
        writeBlock(block, block.position() + block.length() > m_to);
    }
    m_out.append("}\r\n");
    return std::move(m_out);
}

void RtfWriter::writeHeader()
{
    // The document is declared with code page 1252 and \f0 as its default, which is the font
    // collectTables numbered first.
    m_out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033");
    m_out.append("{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        const FontKey &font = m_fonts.at(i);
        m_out.append("{");
        word("f", i);
        word(font.charset == 2 ? "ftech" : "fnil");
        word("fcharset", font.charset);
        // Each name follows its \fcharsetN and is encoded for that charset's code page, or 1252
        // when codePageForCharset gives 0. The closing semicolon is appended directly, so
        // m_needSpace is cleared after it.
        m_needSpace = true;
        const int cp = codePageForCharset(font.charset);
        writeText(font.family, cp ? cp : 1252);
        m_out.append(";}");
        m_needSpace = false;
    }
    m_out.append("}\r\n{\\colortbl ;");
    // Entry 0 is the bare semicolon written above, so colours start at index 1, as colorIndex
    // numbered them.
    for (int i = 1; i < m_colors.size(); ++i) {
        const QColor &c = m_colors.at(i);
        m_out.append("\\red").append(QByteArray::number(c.red()));
        m_out.append("\\green").append(QByteArray::number(c.green()));
        m_out.append("\\blue").append(QByteArray::number(c.blue())).append(';');
    }
    m_out.append("}\r\n");
    writeListTables();
    m_out.append("\\viewkind4\\uc1");
    m_needSpace = true;
}

void RtfWriter::writeListTables()
{
    if (m_lists.isEmpty())
        return;
    m_out.append("{\\*\\listtable");
    // Each distinct QTextList becomes a single-level list with \listid i+1 and an override with
    // \ls i+1; writeParagraphFormat finds the same number through m_lists.indexOf(list) + 1.
    for (int i = 0; i < m_lists.size(); ++i) {
        const QTextListFormat::Style style = m_lists.at(i)->format().style();
        const int nfc = levelFormatFor(style);
        m_out.append("\r\n{\\list\\listtemplateid").append(QByteArray::number(i + 1));
        m_out.append("\\listsimple1{\\listlevel\\levelnfc").append(QByteArray::number(nfc));
        m_out.append("\\levelnfcn").append(QByteArray::number(nfc));
        m_out.append("\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0");
        if (nfc == 23)
            m_out.append("{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}}");
        else
            m_out.append("{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}");
        m_out.append("{\\listname ;}\\listid").append(QByteArray::number(i + 1)).append('}');
    }
    m_out.append("}\r\n{\\*\\listoverridetable");
    for (int i = 0; i < m_lists.size(); ++i) {
        m_out.append("{\\listoverride\\listid").append(QByteArray::number(i + 1));
        m_out.append("\\listoverridecount0\\ls").append(QByteArray::number(i + 1)).append('}');
    }
    m_out.append("}\r\n");
}

void RtfWriter::writeBlock(const QTextBlock &block, bool lastInRange)
{
    writeParagraphFormat(block);
    const int start = qMax(block.position(), m_from);
    // end stops before the paragraph separator, which is written as \par instead of as text.
    const int end = qMin(block.position() + block.length() - 1, m_to);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int fs = qMax(fragment.position(), start);
        const int fe = qMin(fragment.position() + fragment.length(), end);
        if (fs >= fe)
            continue;
        QString text = fragment.text();
        if (fs != fragment.position() || fe != fragment.position() + fragment.length())
            text = text.mid(fs - fragment.position(), fe - fs);
        writeRun(text, fragment.charFormat());
    }
    if (lastInRange)
        return; // a selection that ends inside the paragraph does not take its mark
    // An empty paragraph has no runs, so switching to the block's char format here makes the mark
    // carry its font and size.
    if (block.length() == 1)
        switchTo(charOutFor(block.charFormat()));
    // The line end after \par delimits the word, so no space is owed to the next output.
    m_out.append("\\par\r\n");
    m_needSpace = false;
}

void RtfWriter::writeParagraphFormat(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    // \pard resets paragraph properties, so only values that differ from the defaults are written
    // after it.
    word("pard");
    const QTextList *list = block.textList();
    if (list) {
        word("ls", m_lists.indexOf(list) + 1);
        word("ilvl", 0);
    }
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Justify is tested first; left alignment writes nothing because it is the default after
    // \pard.
    if (align & Qt::AlignJustify)
        word("qj");
    else if (align & Qt::AlignHCenter)
        word("qc");
    else if (align & Qt::AlignRight)
        word("qr");
    if (const int fi = twips(format.textIndent()); fi != 0)
        word("fi", fi);
    // The left indent includes block and list indentation steps, since RTF has no separate step
    // count.
    if (const int li = twips(effectiveLeftIndent(block)); li != 0)
        word("li", li);
    if (const int ri = twips(format.rightMargin()); ri != 0)
        word("ri", ri);
    if (const int sb = twips(format.topMargin()); sb > 0)
        word("sb", sb);
    if (const int sa = twips(format.bottomMargin()); sa > 0)
        word("sa", sa);
    switch (format.lineHeightType()) {
    // Proportional height is a percentage, and \sl with \slmult1 counts 240 as single spacing, so
    // 150 becomes 360.
    case QTextBlockFormat::ProportionalHeight:
        word("sl", std::lround(format.lineHeight() * 2.4));
        word("slmult", 1);
        break;
    case QTextBlockFormat::MinimumHeight:
        word("sl", twips(format.lineHeight()));
        word("slmult", 0);
        break;
    // A negative \sl with \slmult0 asks for exactly that height rather than a minimum.
    case QTextBlockFormat::FixedHeight:
        word("sl", -twips(format.lineHeight()));
        word("slmult", 0);
        break;
    default:
        break;
    }
    // The tab type word must precede its \tx; left tabs are the default and write only \tx.
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            word("tqr");
        else if (tab.type == QTextOption::CenterTab)
            word("tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            word("tqdec");
        word("tx", twips(tab.position));
    }
    // Old-style marks go only on blocks that start inside the range, so a selection beginning
    // mid-paragraph puts no number in front of the cut text.
    if (list && block.position() >= m_from)
        writeListMarks(block, list);
}

void RtfWriter::writeListMarks(const QTextBlock &block, const QTextList *list)
{
    // The old form, which WordPad reads; Word and LibreOffice take \ls from the list table.
    const QTextListFormat::Style style = list->format().style();
    if (isBulletStyle(style)) {
        m_out.append("{\\pntext\\f").append(QByteArray::number(m_symbolFont));
        m_out.append("\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf").append(QByteArray::number(m_symbolFont));
        m_out.append("\\pnindent0{\\pntxtb\\'b7}}");
    } else {
        // For a decimal list the third item gives "3."; the period is chopped here and written
        // again as literal text after the number.
        QString number = list->itemText(block);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
        // The number uses the font already in effect, m_current.font, and is encoded for code page
        // 1252.
        m_out.append("{\\pntext\\f").append(QByteArray::number(m_current.font));
        m_needSpace = true;
        writeText(number, 1252);
        m_out.append(".\\tab}{\\*\\pn\\pnlvlbody\\pnf").append(QByteArray::number(m_current.font));
        m_out.append("\\pnindent0\\pnstart1\\").append(oldListWordFor(style)).append("{\\pntxta.}}");
    }
    m_needSpace = false;
}

void RtfWriter::writeRun(const QString &text, const QTextCharFormat &format)
{
    if (format.isImageFormat()) {
        // Each object replacement character in an image fragment stands for one image, so a
        // fragment of two such characters writes the picture twice.
        for (QChar ch : text) {
            if (ch == QChar::ObjectReplacementCharacter)
                writeImage(format.toImageFormat());
        }
        return;
    }
    switchTo(charOutFor(format));
    writeText(text, m_currentCodePage);
}

void RtfWriter::writeImage(const QTextImageFormat &format)
{
    const EmbeddablePicture picture = embeddablePicture(m_document, format.name());
    if (picture.data.isEmpty())
        return;
    qreal width = format.width();
    qreal height = format.height();
    const QSize natural = picture.size;
    // When only one dimension is set, the other follows the natural aspect ratio: a 200 by 100
    // picture given height 50 gets width 100. With no natural size, the set value is used for
    // both.
    if (width <= 0 && height <= 0) {
        width = natural.width();
        height = natural.height();
    } else if (width <= 0) {
        width = natural.height() > 0 ? height * natural.width() / natural.height() : height;
    } else if (height <= 0) {
        height = natural.width() > 0 ? width * natural.height() / natural.width() : width;
    }
    m_out.append("{\\pict");
    m_out.append(picture.jpeg ? "\\jpegblip" : "\\pngblip");
    // \picw and \pich give the natural size in pixels; the goals give the displayed size in twips.
    m_out.append("\\picw").append(QByteArray::number(natural.width()));
    m_out.append("\\pich").append(QByteArray::number(natural.height()));
    m_out.append("\\picwgoal").append(QByteArray::number(pictureGoal(width)));
    m_out.append("\\pichgoal").append(QByteArray::number(pictureGoal(height)));
    m_out.append("\r\n");
    const qsizetype start = m_out.size();
    // The buffer grows to two hex digits per byte plus a line break after every 64 bytes, then is
    // cut to what was written; 130 bytes need 260 digits and 2 breaks.
    m_out.resize(start + picture.data.size() * 2 + picture.data.size() / 64 * 2);
    char *out = m_out.data() + start;
    for (qsizetype i = 0; i < picture.data.size(); ++i) {
        const auto b = static_cast<unsigned char>(picture.data[i]);
        *out++ = kHex[b >> 4];
        *out++ = kHex[b & 15];
        if (i % 64 == 63) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    m_out.resize(out - m_out.data());
    m_out.append("}");
    m_needSpace = false;
}

void RtfWriter::switchTo(const CharOut &next)
{
    CharOut &cur = m_current;
    // Each field is compared with m_current, so a run formatted like the previous one writes
    // nothing. A font change also switches the code page used for fallback bytes.
    if (next.font != cur.font) {
        word("f", next.font);
        const int cp = codePageForCharset(m_fonts.value(next.font).charset);
        m_currentCodePage = cp ? cp : 1252;
    }
    if (next.halfPoints != cur.halfPoints)
        word("fs", next.halfPoints);
    // Turning a toggle off is written as the word with parameter 0, as in \b0.
    if (next.bold != cur.bold)
        next.bold ? word("b") : word("b", 0);
    if (next.italic != cur.italic)
        next.italic ? word("i") : word("i", 0);
    if (next.strike != cur.strike)
        next.strike ? word("strike") : word("strike", 0);
    if (next.underline != cur.underline) {
        switch (next.underline) {
        case 0: word("ulnone"); break;
        case QTextCharFormat::DotLine: word("uld"); break;
        case QTextCharFormat::DashUnderline: word("uldash"); break;
        case QTextCharFormat::DashDotLine: word("uldashd"); break;
        case QTextCharFormat::DashDotDotLine: word("uldashdd"); break;
        case QTextCharFormat::WaveUnderline: word("ulwave"); break;
        default: word("ul"); break;
        }
    }
    if (next.vertical != cur.vertical)
        word(next.vertical == 1 ? "super" : next.vertical == 2 ? "sub" : "nosupersub");
    if (next.foreground != cur.foreground)
        word("cf", next.foreground);
    if (next.background != cur.background) {
        // RichEdit and LibreOffice read \highlight, older readers \cb.
        word("cb", next.background);
        word("highlight", next.background);
    }
    cur = next;
}

void RtfWriter::writeText(QStringView text, int codePage)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Printable ASCII is written as itself, except the three characters RTF reserves, which
        // get a backslash.
        if (u >= 0x20 && u < 0x7f) {
            if (u == '\\' || u == '{' || u == '}') {
                const char escaped[3] = {'\\', char(u), 0};
                symbol(escaped);
            } else {
                literal(char(u));
            }
            continue;
        }
        switch (u) {
        case '\t': word("tab"); continue;
        case 0x2028: word("line"); continue;
        case 0x00a0: symbol("\\~"); continue;
        case 0x00ad: symbol("\\-"); continue;
        case 0x2011: symbol("\\_"); continue;
        default: break;
        }
        // DEL is written as a hex escape rather than as a raw byte.
        if (u == 0x7f) {
            symbol("\\'7f");
            continue;
        }
        // Other control characters and the object replacement character are dropped.
        if (u < 0x20 || u == 0xfffc)
            continue;
        word("u", qint16(u));
        // A fallback of 0, which every surrogate gets, is written as '?'.
        const unsigned char fallback = ch.isSurrogate() ? 0 : m_encoder.byteFor(codePage, u);
        if (fallback) {
            const char escaped[5] = {'\\', '\'', kHex[fallback >> 4], kHex[fallback & 15], 0};
            symbol(escaped);
        } else {
            symbol("?"); // the fallback is one character; no delimiter is needed before it
        }
    }
}

// Control words set m_needSpace, so literal() puts a space before the next plain character: \b
// followed by x becomes "\b x", and \fs21 followed by a digit keeps the number separate.
void RtfWriter::word(const char *w)
{
    m_out.append('\\').append(w);
    m_needSpace = true;
}

void RtfWriter::word(const char *w, qint64 value)
{
    m_out.append('\\').append(w).append(QByteArray::number(value));
    m_needSpace = true;
}

// Symbols and escapes end themselves, so nothing needs to separate them from the text after them.
void RtfWriter::symbol(const char *s)
{
    m_out.append(s);
    m_needSpace = false;
}

void RtfWriter::literal(char c)
{
    if (m_needSpace) {
        m_out.append(' ');
        m_needSpace = false;
    }
    m_out.append(c);
}

} // namespace qb::rtf
