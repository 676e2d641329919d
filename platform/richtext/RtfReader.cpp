#include "platform/richtext/RtfReader.h"

#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfLimits.h"
#include "platform/richtext/RtfPictures.h"
#include "platform/richtext/RtfUnits.h"

#include <QTextListFormat>

#include <utility>

namespace qb::rtf {

namespace {

// Raw characters gathered for one font name; room for some that are dropped before the cut.
constexpr qsizetype kMaxFontNameGathered = 4 * kMaxFontNameLength;

// Indents and line spacing may be negative, so they are clamped to ±kMaxTwips instead of to zero.
int clampTwips(int value) { return qBound(-kMaxTwips, value, kMaxTwips); }

// A toggle word without a parameter turns its property on; a parameter of 0 turns it off and any
// other value on, so \b and \b1 give bold and \b0 ends it.
bool switchValue(bool hasValue, int value) { return !hasValue || value != 0; }

// Maps a \levelnfc number to a Qt list style as the cases list; a number not listed gives decimal,
// and 255 gives ListStyleUndefined, which listMembership treats as no list at all.
QTextListFormat::Style styleForLevelFormat(int nfc)
{
    switch (nfc) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 23: return QTextListFormat::ListDisc;
    case 255: return QTextListFormat::ListStyleUndefined;
    default: return QTextListFormat::ListDecimal;
    }
}

// Characters that would break the document structure if inserted as text.
void sanitize(QString &text)
{
    // The first pass only looks, so text with nothing to change is left as it is without building
    // a copy.
    bool clean = true;
    for (QChar ch : std::as_const(text)) {
        const char16_t u = ch.unicode();
        if ((u < 0x20 && u != '\t') || u == 0x2029 || u == 0xfffc || ch.isSurrogate()) {
            clean = false;
            break;
        }
    }
    if (clean)
        return;
    QString out;
    out.reserve(text.size());
    // Valid surrogate pairs are copied whole, lone surrogates and U+FFFC (QTextDocument's mark for
    // an embedded object) become U+FFFD, line feeds, carriage returns and U+2029 become line
    // separators so they cannot split a block, and other control characters except tab are
    // dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(ch);
            out.append(text.at(++i));
        } else if (ch.isSurrogate() || u == 0xfffc) {
            out.append(QChar::ReplacementCharacter);
        } else if (u == '\n' || u == '\r' || u == 0x2029) {
            out.append(QChar::LineSeparator);
        } else if (u >= 0x20 || u == '\t') {
            out.append(ch);
        }
    }
    text = std::move(out);
}

} // namespace

RtfReader::RtfReader(QByteArrayView input, RtfDocumentBuilder &builder)
    : m_tokenizer(input), m_builder(builder)
{
    // The bottom entry is the document-level state; it is never popped, so top() always has an
    // entry.
    m_stack.reserve(64);
    m_stack.emplace_back();
}

void RtfReader::run()
{
    // Set once any group has been opened, so the loop stops when the first top-level group closes
    // and ignores whatever follows it.
    bool entered = false;
    for (;;) {
        const RtfToken token = m_tokenizer.next();
        if (token.kind == RtfToken::End)
            break;
        handleToken(token);
        if (m_stack.size() > 1)
            entered = true;
        else if (entered && m_excessDepth == 0)
            break; // the document's outermost group is closed; anything after it is not RTF
    }
    // A truncated file: close what is still open so pictures and tables are completed.
    while (m_stack.size() > 1)
        popGroup();
    // Text still in the run belongs to the last paragraph and must reach the builder before finish
    // applies that paragraph's format.
    flushRun();
    // A last paragraph with text keeps the state recorded when that text arrived, not the state
    // left after the closing groups were popped; without text the current state is used.
    const ParaState &para = m_paragraphHasContent ? m_lastContentPara : top().para;
    m_builder.finish(blockFormat(para), listMembership(para));
}

void RtfReader::handleToken(const RtfToken &token)
{
    if (m_skipCount > 0) {
        switch (token.kind) {
        case RtfToken::GroupStart:
        case RtfToken::GroupEnd:
            m_skipCount = 0;
            break;
        case RtfToken::Text:
            if (token.text.size() <= m_skipCount) {
                m_skipCount -= int(token.text.size());
                return;
            } else {
                const QByteArrayView rest = token.text.sliced(m_skipCount);
                m_skipCount = 0;
                handleText(rest);
                return;
            }
        default:
            --m_skipCount;
            return;
        }
    }

    switch (token.kind) {
    case RtfToken::GroupStart:
        pushGroup();
        break;
    case RtfToken::GroupEnd:
        // Braces beyond kMaxDepth were counted rather than pushed; closing braces are matched
        // against that count first, so the stack stays in step with the input.
        if (m_excessDepth > 0)
            --m_excessDepth;
        else if (m_stack.size() > 1)
            popGroup();
        break;
    case RtfToken::ControlWord:
        handleControlWord(token.word, token.hasValue, token.value);
        break;
    case RtfToken::ControlSymbol:
        handleSymbol(token.symbol);
        break;
    case RtfToken::HexByte:
        // For a hex token the byte arrives in token.value.
        handleByte(static_cast<unsigned char>(token.value));
        break;
    case RtfToken::Text:
        handleText(token.text);
        break;
    case RtfToken::Binary:
        handleBinary(token.text);
        break;
    case RtfToken::End:
        break;
    }
    // \* marks only the control word right after it; any other token clears the mark.
    if (token.kind != RtfToken::ControlSymbol || token.symbol != '*')
        m_ignorableNext = false;
}

void RtfReader::pushGroup()
{
    // Depth is capped at kMaxDepth; deeper groups are only counted, so their changes land in the
    // deepest group that was pushed.
    if (m_stack.size() >= size_t(kMaxDepth)) {
        ++m_excessDepth;
        return;
    }
    // A new group starts as a copy of its parent, so formatting set inside it is undone when
    // popGroup drops the copy.
    m_stack.push_back(m_stack.back());
}

void RtfReader::popGroup()
{
    // The popped destination and m_oldListStyle are taken before the pop, because the cases below
    // compare the group that closed with the one it returns to.
    const Destination popped = top().destination;
    const int oldListStyle = m_oldListStyle;
    m_stack.pop_back();
    const Destination now = top().destination;
    switch (popped) {
    case Destination::FontTable:
        // Each font table entry may sit in its own group; leaving any font table group completes
        // the entry gathered so far.
        finishFontEntry();
        break;
    case Destination::Picture:
        // Groups nested in \pict inherit its destination; the picture is finished only when the
        // last of them closes, and the state is reset for the next picture.
        if (now != Destination::Picture)
            finishPicture(std::exchange(m_picture, PictureState()));
        break;
    case Destination::List:
        // A \list definition is kept only when it closes straight back into \listtable.
        if (now == Destination::ListTable)
            m_listDefinitions.append(std::exchange(m_currentList, ListDefinition()));
        break;
    case Destination::ListOverride:
        // An override is recorded only when it closes into \listoverridetable with a positive \ls
        // number; the scratch numbers are reset either way.
        if (now == Destination::ListOverrideTable && m_overrideNumber > 0)
            m_listOverrides.insert(m_overrideNumber, m_overrideListId);
        m_overrideNumber = m_overrideListId = 0;
        break;
    case Destination::OldList:
        if (now != Destination::OldList)
            top().para.oldListStyle = oldListStyle;
        break;
    default:
        break;
    }
}

bool RtfReader::startDestination(QByteArrayView word)
{
    // Returns true when the word opens a destination and sets the current group's destination;
    // false leaves the word for handleControlWord's own cases.
    const Keyword keyword = keywordFor(word);
    GroupState &state = top();
    const Destination current = state.destination;
    // A destination is entered only from its expected parent, and from anywhere else the whole
    // group is skipped. Example: \fonttbl met in document text gives FontTable, but met inside
    // \pict gives Skip.
    auto enter = [&](Destination allowedFrom, Destination target) {
        state.destination = current == allowedFrom ? target : Destination::Skip;
        return true;
    };
    switch (keyword) {
    case Keyword::FontTable:
        return enter(Destination::Text, Destination::FontTable);
    case Keyword::ColorTable:
        // Only a color table opened from document text replaces the colors; a skipped one leaves
        // the current table untouched.
        if (current == Destination::Text)
            m_colors.clear();
        return enter(Destination::Text, Destination::ColorTable);
    case Keyword::Picture:
        if (current == Destination::Text)
            m_picture = PictureState();
        return enter(Destination::Text, Destination::Picture);
    case Keyword::ListTable:
        return enter(Destination::Text, Destination::ListTable);
    case Keyword::List:
        m_currentList = ListDefinition();
        return enter(Destination::ListTable, Destination::List);
    case Keyword::ListLevel:
        // Each \listlevel adds a slot, preset to 0 (decimal), that its \levelnfc then fills; a
        // slot's index is its list level.
        if (current == Destination::List)
            m_currentList.levelFormats.append(0);
        return enter(Destination::List, Destination::ListLevel);
    case Keyword::ListOverrideTable:
        return enter(Destination::Text, Destination::ListOverrideTable);
    case Keyword::ListOverride:
        m_overrideNumber = m_overrideListId = 0;
        return enter(Destination::ListOverrideTable, Destination::ListOverride);
    case Keyword::OldList:
        // \pn starts with no style, so a \pn group without a style word leaves the paragraph
        // outside any list.
        m_oldListStyle = 0;
        return enter(Destination::Text, Destination::OldList);
    case Keyword::ShapePicture:
        // Word's picture wrapper: the picture inside is the one to show.
        if (current != Destination::Text)
            state.destination = Destination::Skip;
        return true;
    case Keyword::SkippedDestination:
        state.destination = Destination::Skip;
        return true;
    default:
        return false;
    }
}

void RtfReader::handleControlWord(QByteArrayView word, bool hasValue, int value)
{
    // The \* flag is taken and cleared first, so it covers this word only, even when the word is
    // then ignored.
    const bool ignorable = std::exchange(m_ignorableNext, false);
    GroupState &state = top();
    // Inside a skipped destination no word is acted on, not even a destination word, so nothing in
    // it reaches tables or text.
    if (state.destination == Destination::Skip)
        return;
    if (startDestination(word))
        return;
    // An unrecognised word after \* names a destination this reader does not handle, so its whole
    // group is skipped; known destination words after \* were already taken above.
    if (ignorable) {
        top().destination = Destination::Skip;
        return;
    }

    const Keyword keyword = keywordFor(word);
    // Inside tables, pictures and lists only their own words count and formatting words are
    // dropped; only Text falls through to the character and paragraph cases below.
    switch (state.destination) {
    case Destination::FontTable:
        switch (keyword) {
        case Keyword::Font:
            finishFontEntry();
            m_fontEntryNumber = value;
            break;
        case Keyword::FontCharset:
            m_fontEntryCharset = value;
            break;
        case Keyword::Unicode:
            if (value < 0 || value >= 0x20)
                appendFontNameChar(QChar(char16_t(value)));
            m_skipCount = state.unicodeSkip;
            break;
        case Keyword::UnicodeSkip:
            state.unicodeSkip = qBound(0, value, 16);
            break;
        default:
            break;
        }
        return;
    case Destination::ColorTable:
        switch (keyword) {
        // Components are clamped to 0..255 and held until the ';' that handleText turns into an
        // entry.
        case Keyword::Red: m_red = qBound(0, value, 255); break;
        case Keyword::Green: m_green = qBound(0, value, 255); break;
        case Keyword::Blue: m_blue = qBound(0, value, 255); break;
        default: break;
        }
        return;
    case Destination::Picture:
        switch (keyword) {
        case Keyword::PngBlip: m_picture.kind = PictureState::Png; break;
        case Keyword::JpegBlip: m_picture.kind = PictureState::Jpeg; break;
        case Keyword::OtherBlip: m_picture.kind = PictureState::Unsupported; break;
        // \picw and \pich are pixels, \picwgoal and \pichgoal twips, and \picscalex and \picscaley
        // percent kept at least 1; finishPicture decides which of them sets the shown size.
        case Keyword::PictureWidth: m_picture.widthPixels = qBound(0, value, 32767); break;
        case Keyword::PictureHeight: m_picture.heightPixels = qBound(0, value, 32767); break;
        case Keyword::PictureGoalWidth: m_picture.goalWidth = qBound(0, value, kMaxTwips); break;
        case Keyword::PictureGoalHeight: m_picture.goalHeight = qBound(0, value, kMaxTwips); break;
        case Keyword::PictureScaleX: m_picture.scaleX = qBound(1, value, 1000); break;
        case Keyword::PictureScaleY: m_picture.scaleY = qBound(1, value, 1000); break;
        default: break;
        }
        return;
    case Destination::List:
        if (keyword == Keyword::ListId)
            m_currentList.id = value;
        return;
    case Destination::ListLevel:
        // \levelnfc fills the slot opened by the last \listlevel; with no slot it is ignored.
        if ((keyword == Keyword::LevelFormat || keyword == Keyword::LevelFormatN)
            && !m_currentList.levelFormats.isEmpty()) {
            m_currentList.levelFormats.last() = value;
        }
        return;
    case Destination::ListOverride:
        if (keyword == Keyword::ListId)
            m_overrideListId = value;
        else if (keyword == Keyword::ListNumber)
            m_overrideNumber = value;
        return;
    case Destination::OldList:
        switch (keyword) {
        // \pnlvlbody and \pnlvl ask for numbering: they turn no style or a bullet into decimal but
        // keep a letter or roman style already set, so \pnucrm keeps upper roman whichever comes
        // first. \pnlvlcont gives 0, meaning no list.
        case Keyword::OldListBullet: m_oldListStyle = QTextListFormat::ListDisc; break;
        case Keyword::OldListBody:
        case Keyword::OldListLevel:
            if (m_oldListStyle == 0 || m_oldListStyle == QTextListFormat::ListDisc)
                m_oldListStyle = QTextListFormat::ListDecimal;
            break;
        case Keyword::OldListContinue: m_oldListStyle = 0; break;
        case Keyword::OldListDecimal: m_oldListStyle = QTextListFormat::ListDecimal; break;
        case Keyword::OldListUpperLetter: m_oldListStyle = QTextListFormat::ListUpperAlpha; break;
        case Keyword::OldListLowerLetter: m_oldListStyle = QTextListFormat::ListLowerAlpha; break;
        case Keyword::OldListUpperRoman: m_oldListStyle = QTextListFormat::ListUpperRoman; break;
        case Keyword::OldListLowerRoman: m_oldListStyle = QTextListFormat::ListLowerRoman; break;
        default: break;
        }
        return;
    case Destination::Text:
        break;
    default:
        return;
    }

    CharState &chars = state.chars;
    ParaState &para = state.para;
    switch (keyword) {
    // \ansi, \mac, \pc and \pca set the document's code page; \ansicpg replaces it with any value
    // from 1 to 65001 and ignores others.
    case Keyword::Ansi: m_documentCodePage = 1252; break;
    case Keyword::Mac: m_documentCodePage = 10000; break;
    case Keyword::Pc: m_documentCodePage = 437; break;
    case Keyword::Pca: m_documentCodePage = 850; break;
    case Keyword::AnsiCodePage:
        if (value > 0 && value <= 65001)
            m_documentCodePage = value;
        break;
    case Keyword::DefaultFont: m_defaultFont = value; break;
    case Keyword::UnicodeSkip: state.unicodeSkip = qBound(0, value, 16); break;
    case Keyword::Unicode: handleUnicode(value); break;

    // \plain returns every character property to its default but leaves the paragraph state alone.
    case Keyword::Plain: chars = CharState(); break;
    case Keyword::Font: chars.font = value; break;
    case Keyword::FontSize:
        // Sizes are half points, so \fs20 gives 10 pt; a missing or non-positive value gives 24,
        // that is 12 pt, and larger values stop at kMaxHalfPoints.
        chars.halfPoints = hasValue && value > 0 ? qMin(value, kMaxHalfPoints) : 24;
        break;
    case Keyword::Bold: chars.bold = switchValue(hasValue, value); break;
    case Keyword::Italic: chars.italic = switchValue(hasValue, value); break;
    case Keyword::Strike:
    case Keyword::StrikeDouble: chars.strike = switchValue(hasValue, value); break;
    case Keyword::Hidden: chars.hidden = switchValue(hasValue, value); break;
    case Keyword::Underline:
    case Keyword::UnderlineDouble:
        chars.underline = switchValue(hasValue, value) ? QTextCharFormat::SingleUnderline : 0;
        break;
    case Keyword::UnderlineDotted: chars.underline = QTextCharFormat::DotLine; break;
    case Keyword::UnderlineDash: chars.underline = QTextCharFormat::DashUnderline; break;
    case Keyword::UnderlineDashDot: chars.underline = QTextCharFormat::DashDotLine; break;
    case Keyword::UnderlineDashDotDot: chars.underline = QTextCharFormat::DashDotDotLine; break;
    case Keyword::UnderlineWave: chars.underline = QTextCharFormat::WaveUnderline; break;
    case Keyword::UnderlineNone: chars.underline = 0; break;
    case Keyword::Foreground: chars.foreground = value; break;
    case Keyword::Background: chars.background = value; break;
    // vertical is 1 for superscript, 2 for subscript and 0 for neither; \sub0 clears even a
    // superscript set earlier.
    case Keyword::Super: chars.vertical = switchValue(hasValue, value) ? 1 : 0; break;
    case Keyword::Sub: chars.vertical = switchValue(hasValue, value) ? 2 : 0; break;
    case Keyword::NoSuperSub: chars.vertical = 0; break;

    // \pard resets all paragraph state, including list membership and tab stops.
    case Keyword::Pard: para = ParaState(); break;
    case Keyword::Par: endParagraph(); break;
    case Keyword::AlignLeft: para.alignment = 0; break;
    case Keyword::AlignRight: para.alignment = 1; break;
    case Keyword::AlignCenter: para.alignment = 2; break;
    case Keyword::AlignJustify: para.alignment = 3; break;
    case Keyword::FirstIndent: para.firstIndent = clampTwips(value); break;
    case Keyword::LeftIndent: para.leftIndent = clampTwips(value); break;
    case Keyword::RightIndent: para.rightIndent = clampTwips(value); break;
    // Space before and after cannot be negative, unlike indents and line spacing.
    case Keyword::SpaceBefore: para.spaceBefore = qBound(0, value, kMaxTwips); break;
    case Keyword::SpaceAfter: para.spaceAfter = qBound(0, value, kMaxTwips); break;
    case Keyword::LineSpacing: para.lineSpacing = clampTwips(value); break;
    // \slmult1 makes \sl a multiple of single spacing and \slmult0 makes it a length; blockFormat
    // reads the pair together.
    case Keyword::LineMultiple: para.lineMultiple = switchValue(hasValue, value); break;
    // \ls and \ilvl are bounded so that listMembership can pack them into one key.
    case Keyword::ListNumber: para.listOverride = qBound(0, value, 32767); break;
    case Keyword::ListIndentLevel: para.listLevel = qBound(0, value, 8); break;
    // A tab kind word describes only the next \tx, which takes it and returns to left tabs.
    // Example: \tqr\tx2880\tx4320 gives a right tab and then a left tab. Bar tabs become plain
    // left tabs.
    case Keyword::TabRight: para.pendingTabType = QTextOption::RightTab; break;
    case Keyword::TabCenter: para.pendingTabType = QTextOption::CenterTab; break;
    case Keyword::TabDecimal: para.pendingTabType = QTextOption::DelimiterTab; break;
    case Keyword::TabBar: para.pendingTabType = QTextOption::LeftTab; break;
    case Keyword::TabPosition:
        // At most 64 tabs per paragraph; further \tx words still reset the pending kind. Decimal
        // tabs align on '.'.
        if (para.tabs.size() < 64) {
            QTextOption::Tab tab(twipsToPixels(qBound(0, value, kMaxTwips)), para.pendingTabType,
                                 para.pendingTabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
            para.tabs.append(tab);
        }
        para.pendingTabType = QTextOption::LeftTab;
        break;

    case Keyword::Tab:
    // Table cells become tabs, and rows end paragraphs, so table text stays readable as plain
    // paragraphs.
    case Keyword::Cell: appendChar(u'\t'); break;
    case Keyword::Line: appendChar(QChar::LineSeparator); break;
    case Keyword::Section:
    case Keyword::Row: endParagraph(); break;
    case Keyword::Page:
        // A page break ends only a paragraph that has content, so a break right after \par adds no
        // empty paragraph.
        if (m_paragraphHasContent)
            endParagraph();
        break;
    case Keyword::EmDash: appendChar(u'\u2014'); break;
    case Keyword::EnDash: appendChar(u'\u2013'); break;
    case Keyword::Bullet: appendChar(u'\u2022'); break;
    case Keyword::LeftQuote: appendChar(u'\u2018'); break;
    case Keyword::RightQuote: appendChar(u'\u2019'); break;
    case Keyword::LeftDoubleQuote: appendChar(u'\u201c'); break;
    case Keyword::RightDoubleQuote: appendChar(u'\u201d'); break;
    case Keyword::EmSpace: appendChar(u'\u2003'); break;
    case Keyword::EnSpace: appendChar(u'\u2002'); break;
    case Keyword::QuarterSpace: appendChar(u'\u2005'); break;
    case Keyword::ZeroWidthJoiner: appendChar(u'\u200d'); break;
    case Keyword::ZeroWidthNonJoiner: appendChar(u'\u200c'); break;
    case Keyword::ZeroWidthBreak: appendChar(u'\u200b'); break;
    case Keyword::LtrMark: appendChar(u'\u200e'); break;
    case Keyword::RtlMark: appendChar(u'\u200f'); break;
    default:
        break;
    }
}

void RtfReader::handleSymbol(char symbol)
{
    if (symbol == '*') {
        m_ignorableNext = true;
        return;
    }
    const Destination destination = top().destination;
    if (destination == Destination::FontTable) {
        // In a font name, escaped braces and backslash are literal name bytes, while ~, - and _
        // give a no-break space, a soft hyphen and a non-breaking hyphen.
        if (symbol == '\\' || symbol == '{' || symbol == '}') {
            appendFontNameBytes(QByteArrayView(&symbol, 1));
        } else if (symbol == '~' || symbol == '-' || symbol == '_') {
            appendFontNameChar(symbol == '~' ? QChar(0xa0) : symbol == '-' ? QChar(0xad) : QChar(0x2011));
        }
        return;
    }
    if (destination != Destination::Text)
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        appendChar(char16_t(symbol));
        break;
    case '~': appendChar(u'\u00a0'); break;
    case '-': appendChar(u'\u00ad'); break;
    case '_': appendChar(u'\u2011'); break;
    // A backslash followed by a line end ends the paragraph, as \par does.
    case '\n': endParagraph(); break;
    default: break;
    }
}

void RtfReader::handleText(QByteArrayView bytes)
{
    switch (top().destination) {
    case Destination::Text: {
        // Hidden (\v) text is dropped entirely.
        if (top().chars.hidden)
            return;
        beginRun();
        // Raw control characters other than tab are not text in RTF.
        qsizetype start = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x20) {
                m_runBytes.append(bytes.sliced(start, i - start));
                if (b == '\t')
                    m_runBytes.append('\t');
                start = i + 1;
            }
        }
        // Bytes stay undecoded in the run until flushBytes decodes them with the run's code page,
        // so text bytes and \'hh bytes of one run decode together, e.g. the two halves of a
        // double-byte character.
        m_runBytes.append(bytes.sliced(start));
        break;
    }
    case Destination::FontTable:
        appendFontNameBytes(bytes);
        break;
    case Destination::ColorTable:
        for (char c : bytes) {
            // Each ';' closes one entry. With all three components still -1 (they go back to -1
            // after each entry) the entry is stored as an invalid colour, which charFormat does
            // not apply, so positions stay aligned with \cf and \cb numbers.
            if (c == ';') {
                if (m_red < 0 && m_green < 0 && m_blue < 0)
                    m_colors.append(QColor()); // "auto"
                else
                    m_colors.append(QColor(qMax(m_red, 0), qMax(m_green, 0), qMax(m_blue, 0)));
                m_red = m_green = m_blue = -1;
            }
        }
        break;
    case Destination::Picture:
        // Bytes of unsupported picture formats are not gathered at all.
        if (m_picture.kind == PictureState::Unsupported)
            break;
        // Hex digits pair into bytes, high nibble first; other characters such as line breaks are
        // ignored, and an unpaired digit waits in pendingNibble for the next token.
        for (char c : bytes) {
            int v = -1;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            if (v < 0)
                continue;
            if (m_picture.pendingNibble < 0) {
                m_picture.pendingNibble = v;
            } else {
                m_picture.data.append(char(m_picture.pendingNibble * 16 + v));
                m_picture.pendingNibble = -1;
            }
        }
        break;
    default:
        break;
    }
}

void RtfReader::handleByte(unsigned char byte)
{
    const Destination destination = top().destination;
    // A \'hh byte inside a font name is a raw byte of the name, decoded later with the entry's
    // charset.
    if (destination == Destination::FontTable) {
        const char c = char(byte);
        appendFontNameBytes(QByteArrayView(&c, 1));
        return;
    }
    if (destination != Destination::Text || top().chars.hidden)
        return;
    // A control byte given as \'hh is dropped like a raw one, except tab.
    if (byte < 0x20) {
        if (byte == '\t')
            appendChar(u'\t');
        return;
    }
    beginRun();
    m_runBytes.append(char(byte));
}

void RtfReader::handleUnicode(int value)
{
    // The fallback is skipped even when the value itself is then rejected.
    m_skipCount = top().unicodeSkip;
    // The parameter is a signed 16-bit number; larger ones are damage.
    if (value < 0)
        value += 65536;
    if (value < 0 || value > 0xffff)
        return;
    switch (value) {
    case '\t': appendChar(u'\t'); return;
    case '\n':
    case '\r':
    case 0x2029: appendChar(QChar::LineSeparator); return;
    default:
        if (value < 0x20)
            return;
        appendChar(char16_t(value));
    }
}

void RtfReader::handleBinary(QByteArrayView bytes)
{
    // \bin data is raw picture bytes, appended without hex decoding.
    if (top().destination == Destination::Picture && m_picture.kind != PictureState::Unsupported)
        m_picture.data.append(bytes);
}

void RtfReader::appendChar(char16_t ch)
{
    if (top().chars.hidden)
        return;
    beginRun();
    // Pending raw bytes are decoded first so the text keeps its order: "ab\emdash c" keeps the
    // dash between b and c.
    flushBytes();
    m_runText.append(QChar(ch));
}

void RtfReader::beginRun()
{
    const GroupState &state = top();
    // A run holds text of one CharState; a change of state flushes the old run as its own
    // appendText with its own format.
    if (!m_runOpen || !(m_runState == state.chars)) {
        flushRun();
        m_runState = state.chars;
        m_runOpen = true;
    }
    // The last paragraph of a file may lack its mark; it keeps the format its text had.
    m_lastContentPara = state.para;
    m_paragraphHasContent = true;
}

void RtfReader::flushBytes()
{
    if (m_runBytes.isEmpty())
        return;
    // The run's own state, not the current group's, chooses the code page, because the bytes
    // belong to the run they were gathered in.
    m_decoder.decodeAppend(codePageOf(m_runState), m_runBytes, m_runText);
    m_runBytes.clear();
}

void RtfReader::flushRun()
{
    flushBytes();
    if (!m_runText.isEmpty()) {
        // Sanitised once per run after decoding, since decoded bytes can also yield line breaks or
        // U+FFFC.
        sanitize(m_runText);
        m_builder.appendText(m_runText, charFormat(m_runState));
        m_runText.clear();
    }
    m_runOpen = false;
}

void RtfReader::endParagraph()
{
    // The run must reach the builder before the paragraph mark, or its text would land in the next
    // block.
    flushRun();
    const ParaState &para = top().para;
    m_builder.endParagraph(blockFormat(para), listMembership(para));
    m_paragraphHasContent = false;
}

void RtfReader::finishPicture(const PictureState &picture)
{
    if (picture.kind == PictureState::Unsupported || picture.data.isEmpty())
        return;
    // A picture that closes into something other than document text, or into hidden text, is
    // dropped.
    if (top().destination != Destination::Text || top().chars.hidden)
        return;
    const QByteArray format = picture.kind == PictureState::Png ? "png" : "jpeg";
    // The header is read to confirm the bytes are really the declared format; when it cannot be
    // read the picture is dropped.
    const QSize natural = pictureSize(picture.data, format);
    if (!natural.isValid())
        return; // not a picture after all: nothing to show
    // The shown size is the goal size in twips when given, else \picw or \pich pixels, else the
    // picture's own size, then scaled by percent. Example: \picw200 with \picscalex50 and no goal
    // width gives a width of 100.
    qreal width = picture.goalWidth > 0 ? twipsToPixels(picture.goalWidth)
                  : picture.widthPixels > 0 ? picture.widthPixels : natural.width();
    qreal height = picture.goalHeight > 0 ? twipsToPixels(picture.goalHeight)
                   : picture.heightPixels > 0 ? picture.heightPixels : natural.height();
    width = width * picture.scaleX / 100.0;
    height = height * picture.scaleY / 100.0;

    // Text before the picture is flushed first, so the image lands after it.
    flushRun();
    QTextImageFormat image;
    // The encoded bytes become a document resource under a fresh name; the image format only
    // refers to that name.
    image.setName(addPictureResource(m_builder.document(), picture.data, format));
    image.setWidth(width);
    image.setHeight(height);
    m_builder.appendImage(image);
    // A paragraph holding only a picture still counts as having content, so finish applies its
    // paragraph state.
    if (!m_paragraphHasContent) {
        m_lastContentPara = top().para;
        m_paragraphHasContent = true;
    }
}

void RtfReader::decodeFontNameBytes()
{
    if (m_fontNameBytes.isEmpty())
        return;
    // The entry's \fcharset picks the code page; when that gives 0, the document code page is
    // used.
    const int cp = codePageForCharset(m_fontEntryCharset);
    m_decoder.decodeAppend(cp ? cp : m_documentCodePage, m_fontNameBytes, m_fontName);
    m_fontNameBytes.clear();
}

bool RtfReader::fontNameHasRoom() const
{
    // Undecoded bytes and decoded characters both count against kMaxFontNameGathered (4 × 256 =
    // 1024), so a damaged table cannot grow a name without bound; storableFontName later cuts it
    // to its final length.
    return m_fontNameBytes.size() + m_fontName.size() < kMaxFontNameGathered;
}

void RtfReader::appendFontNameChar(QChar ch)
{
    decodeFontNameBytes(); // the bytes so far come first
    if (fontNameHasRoom())
        m_fontName.append(ch);
}

void RtfReader::appendFontNameBytes(QByteArrayView bytes)
{
    for (char c : bytes) {
        // A ';' ends the entry even in the middle of a text token; later name text belongs to no
        // entry until the next \f.
        if (c == ';') {
            finishFontEntry();
            continue;
        }
        // Control characters are no part of a name.
        if (static_cast<unsigned char>(c) >= 0x20 && fontNameHasRoom())
            m_fontNameBytes.append(c);
    }
}

void RtfReader::finishFontEntry()
{
    decodeFontNameBytes();
    // Name text with no \f number before it is discarded.
    if (m_fontEntryNumber >= 0) {
        FontEntry entry;
        // Cut as the writer cuts, so a name read back from our own file is the name written.
        entry.name = storableFontName(m_fontName);
        entry.charset = m_fontEntryCharset;
        // An empty name never replaces an entry already read for that number, so a duplicate blank
        // entry keeps the earlier name.
        if (!entry.name.isEmpty() || !m_fonts.contains(m_fontEntryNumber))
            m_fonts.insert(m_fontEntryNumber, entry);
    }
    m_fontEntryNumber = -1;
    m_fontEntryCharset = -1;
    m_fontName.clear();
    m_fontNameBytes.clear();
}

int RtfReader::codePageOf(const CharState &chars) const
{
    // The run's \f, or \deff when no \f was given, picks the font; its charset's code page wins
    // over the document's.
    const auto found = m_fonts.constFind(chars.font >= 0 ? chars.font : m_defaultFont);
    if (found != m_fonts.cend()) {
        const int cp = codePageForCharset(found->charset);
        if (cp != 0)
            return cp;
    }
    return m_documentCodePage;
}

QColor RtfReader::colorAt(int index) const
{
    // Indices outside the table give an invalid colour, which charFormat does not apply.
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : QColor();
}

QTextCharFormat RtfReader::charFormat(const CharState &chars)
{
    // One-entry cache: consecutive runs with an equal CharState reuse the last format built.
    if (m_formatCacheValid && m_formatCacheState == chars)
        return m_formatCache;
    QTextCharFormat format;
    const auto font = m_fonts.constFind(chars.font >= 0 ? chars.font : m_defaultFont);
    if (font != m_fonts.cend()) {
        if (!font->name.isEmpty())
            format.setFontFamilies(QStringList{font->name});
        if (font->charset >= 0)
            format.setProperty(FontCharsetProperty, font->charset);
    }
    // Half points to points: 24 gives 12.
    format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.strike)
        format.setFontStrikeOut(true);
    if (chars.underline)
        format.setUnderlineStyle(QTextCharFormat::UnderlineStyle(chars.underline));
    if (chars.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chars.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const QColor c = colorAt(chars.foreground); c.isValid())
        format.setForeground(c);
    if (const QColor c = colorAt(chars.background); c.isValid())
        format.setBackground(c);
    m_formatCacheState = chars;
    m_formatCache = format;
    m_formatCacheValid = true;
    return format;
}

QTextBlockFormat RtfReader::blockFormat(const ParaState &para) const
{
    QTextBlockFormat format;
    // Alignment 0 (left) sets nothing and keeps the default.
    switch (para.alignment) {
    case 1: format.setAlignment(Qt::AlignRight); break;
    case 2: format.setAlignment(Qt::AlignHCenter); break;
    case 3: format.setAlignment(Qt::AlignJustify); break;
    default: break;
    }
    // Only non-zero values are set, so an unformatted paragraph gets an empty block format.
    if (para.firstIndent)
        format.setTextIndent(twipsToPixels(para.firstIndent));
    if (para.leftIndent)
        format.setLeftMargin(twipsToPixels(para.leftIndent));
    if (para.rightIndent)
        format.setRightMargin(twipsToPixels(para.rightIndent));
    if (para.spaceBefore)
        format.setTopMargin(twipsToPixels(para.spaceBefore));
    if (para.spaceAfter)
        format.setBottomMargin(twipsToPixels(para.spaceAfter));
    // A negative \sl is an exact height; a positive one with \slmult1 counts in 240ths of single
    // spacing, so \sl360 gives 150%; otherwise it is a minimum height.
    if (para.lineSpacing != 0) {
        if (para.lineSpacing < 0)
            format.setLineHeight(twipsToPixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
        else if (para.lineMultiple)
            format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else
            format.setLineHeight(twipsToPixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
    }
    if (!para.tabs.isEmpty())
        format.setTabPositions(para.tabs);
    return format;
}

ListMembership RtfReader::listMembership(const ParaState &para) const
{
    ListMembership membership;
    // For \ls paragraphs the style is found through \listoverride, then \listid, then that \list's
    // format for \ilvl, or its first level when that level is missing; with no definition found,
    // the \pn style or a bullet is used.
    if (para.listOverride > 0) {
        auto style = QTextListFormat::Style(para.oldListStyle ? para.oldListStyle : QTextListFormat::ListDisc);
        const auto override = m_listOverrides.constFind(para.listOverride);
        if (override != m_listOverrides.cend()) {
            for (const ListDefinition &list : m_listDefinitions) {
                if (list.id == *override && !list.levelFormats.isEmpty()) {
                    style = styleForLevelFormat(list.levelFormats.value(para.listLevel, list.levelFormats.first()));
                    break;
                }
            }
        }
        // A level format of 255 maps to undefined, and such a paragraph is not a list item.
        if (style == QTextListFormat::ListStyleUndefined)
            return membership;
        // The key packs override and level so each level of a list gets its own QTextList:
        // \ls2\ilvl1 gives (2 << 4) | 1 = 33. \ilvl is at most 8, so it fits in the four low bits.
        membership.key = (qint64(para.listOverride) << 4) | para.listLevel;
        membership.style = style;
    } else if (para.oldListStyle != 0) {
        // The builder continues a list with a negative key only from the paragraph directly before
        // it.
        membership.key = para.oldListStyle; // negative: old-style lists have no identity
        membership.style = QTextListFormat::Style(para.oldListStyle);
    }
    return membership;
}

} // namespace qb::rtf
