/*
 * Translates RTF control words into the Keyword values the reader switches on, through a hash
 * table built on the first lookup. Many RTF words share one keyword where the reader treats them
 * alike: the underline variants fold into a few underline keywords, several picture formats into
 * OtherBlip, and nested cells and rows into Cell and Row. Destinations whose content is never text
 * all map to SkippedDestination, so the reader can skip their groups without a case for each one.
 * Words not in the table give Unknown, which the reader ignores or, after \*, skips together with
 * its group.
 */
#include "platform/richtext/RtfKeywords.h"

#include <string_view>
#include <unordered_map>

namespace qb::rtf {

namespace {

using Map = std::unordered_map<std::string_view, Keyword>;

// Keys are views of string literals, which live for the whole program, so the table owns no
// strings of its own.
Map buildMap()
{
    using K = Keyword;
    // Matching is exact and case-sensitive, and the parameter is not part of the key: \fs24 looks
    // up "fs". Some entries are aliases the reader does not tell apart, e.g. \highlight and
    // \chcbpat both set the background, \qd justifies like \qj, and \lin and \rin act as \li and
    // \ri.
    Map m{
        {"rtf", K::Rtf}, {"ansi", K::Ansi}, {"mac", K::Mac}, {"pc", K::Pc}, {"pca", K::Pca},
        {"ansicpg", K::AnsiCodePage}, {"deff", K::DefaultFont}, {"uc", K::UnicodeSkip},
        {"u", K::Unicode},
        {"fonttbl", K::FontTable}, {"colortbl", K::ColorTable}, {"pict", K::Picture},
        {"listtable", K::ListTable}, {"list", K::List}, {"listlevel", K::ListLevel},
        {"listoverridetable", K::ListOverrideTable}, {"listoverride", K::ListOverride},
        {"pn", K::OldList}, {"shppict", K::ShapePicture},
        {"fcharset", K::FontCharset}, {"red", K::Red}, {"green", K::Green}, {"blue", K::Blue},
        {"listid", K::ListId}, {"levelnfc", K::LevelFormat}, {"levelnfcn", K::LevelFormatN},
        {"pngblip", K::PngBlip}, {"jpegblip", K::JpegBlip}, {"emfblip", K::OtherBlip},
        {"wmetafile", K::OtherBlip}, {"dibitmap", K::OtherBlip}, {"wbitmap", K::OtherBlip},
        {"macpict", K::OtherBlip}, {"pmmetafile", K::OtherBlip},
        {"picw", K::PictureWidth}, {"pich", K::PictureHeight}, {"picwgoal", K::PictureGoalWidth},
        {"pichgoal", K::PictureGoalHeight}, {"picscalex", K::PictureScaleX},
        {"picscaley", K::PictureScaleY},
        {"pnlvlblt", K::OldListBullet}, {"pnlvlbody", K::OldListBody},
        {"pnlvlcont", K::OldListContinue}, {"pnlvl", K::OldListLevel}, {"pndec", K::OldListDecimal},
        {"pnucltr", K::OldListUpperLetter}, {"pnlcltr", K::OldListLowerLetter},
        {"pnucrm", K::OldListUpperRoman}, {"pnlcrm", K::OldListLowerRoman},
        {"plain", K::Plain}, {"f", K::Font}, {"fs", K::FontSize}, {"b", K::Bold}, {"i", K::Italic},
        {"strike", K::Strike}, {"striked", K::StrikeDouble}, {"v", K::Hidden},
        {"ul", K::Underline}, {"ulw", K::Underline}, {"ulth", K::Underline},
        {"uldb", K::UnderlineDouble}, {"uld", K::UnderlineDotted}, {"ulthd", K::UnderlineDotted},
        {"uldash", K::UnderlineDash}, {"ulldash", K::UnderlineDash}, {"ulthdash", K::UnderlineDash},
        {"ulthldash", K::UnderlineDash}, {"uldashd", K::UnderlineDashDot},
        {"ulthdashd", K::UnderlineDashDot}, {"uldashdd", K::UnderlineDashDotDot},
        {"ulthdashdd", K::UnderlineDashDotDot}, {"ulwave", K::UnderlineWave},
        {"ulhwave", K::UnderlineWave}, {"ululdbwave", K::UnderlineWave}, {"ulnone", K::UnderlineNone},
        {"cf", K::Foreground}, {"cb", K::Background}, {"highlight", K::Background},
        {"chcbpat", K::Background}, {"super", K::Super}, {"sub", K::Sub},
        {"nosupersub", K::NoSuperSub},
        {"pard", K::Pard}, {"par", K::Par}, {"ql", K::AlignLeft}, {"qr", K::AlignRight},
        {"qc", K::AlignCenter}, {"qj", K::AlignJustify}, {"qd", K::AlignJustify},
        {"fi", K::FirstIndent}, {"li", K::LeftIndent}, {"lin", K::LeftIndent},
        {"ri", K::RightIndent}, {"rin", K::RightIndent}, {"sb", K::SpaceBefore},
        {"sa", K::SpaceAfter}, {"sl", K::LineSpacing}, {"slmult", K::LineMultiple},
        {"ls", K::ListNumber}, {"ilvl", K::ListIndentLevel}, {"tx", K::TabPosition},
        {"tqr", K::TabRight}, {"tqc", K::TabCenter}, {"tqdec", K::TabDecimal}, {"tb", K::TabBar},
        {"tab", K::Tab}, {"line", K::Line}, {"sect", K::Section}, {"page", K::Page},
        {"cell", K::Cell}, {"nestcell", K::Cell}, {"row", K::Row}, {"nestrow", K::Row},
        {"emdash", K::EmDash}, {"endash", K::EnDash}, {"bullet", K::Bullet},
        {"lquote", K::LeftQuote}, {"rquote", K::RightQuote}, {"ldblquote", K::LeftDoubleQuote},
        {"rdblquote", K::RightDoubleQuote}, {"emspace", K::EmSpace}, {"enspace", K::EnSpace},
        {"qmspace", K::QuarterSpace}, {"zwj", K::ZeroWidthJoiner}, {"zwnj", K::ZeroWidthNonJoiner},
        {"zwbo", K::ZeroWidthBreak}, {"ltrmark", K::LtrMark}, {"rtlmark", K::RtlMark},
    };
    // Destinations whose content is never document text.
    for (const char *word : {"stylesheet", "info", "header", "headerl", "headerr", "headerf",
                             "footer", "footerl", "footerr", "footerf", "footnote", "annotation",
                             "atnid", "atnauthor", "atrfstart", "atrfend", "fldinst", "xe", "tc",
                             "txe", "bkmkstart", "bkmkend", "pntext", "listtext", "pntxta", "pntxtb",
                             "nonshppict", "leveltext", "levelnumbers", "listname", "objdata",
                             "shpinst", "themedata", "colorschememapping", "datastore",
                             "latentstyles", "generator", "xmlnstbl", "rsidtbl", "mmathPr",
                             "revtbl", "filetbl", "docvar", "template", "userprops", "private",
                             "pgdsctbl", "falt", "panose", "fname", "keywords", "comment",
                             "listpicture", "pnseclvl", "do", "field_code", "ftnsep",
                             "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "wgrffmtfilter"}) {
        // emplace leaves an existing key alone, so a word listed here that already had an entry
        // above would keep that keyword.
        m.emplace(word, K::SkippedDestination);
    }
    return m;
}

} // namespace

Keyword keywordFor(QByteArrayView word)
{
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe; later calls only read the table.
    static const Map map = buildMap();
    // The view wraps the bytes without copying; no terminating zero is needed because string_view
    // carries its length.
    const auto found = map.find(std::string_view(word.data(), size_t(word.size())));
    // Any word the table lacks gives Unknown.
    return found == map.end() ? Keyword::Unknown : found->second;
}

} // namespace qb::rtf
