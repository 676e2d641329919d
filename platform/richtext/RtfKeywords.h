#pragma once

#include <QByteArrayView>

namespace qb::rtf {

// Control words the reader acts on. Everything else is ignored (or, after \*, skipped with
// its group).
enum class Keyword {
    Unknown,
    // document
    Rtf, Ansi, Mac, Pc, Pca, AnsiCodePage, DefaultFont, UnicodeSkip, Unicode,
    // destinations
    FontTable, ColorTable, Picture, ListTable, List, ListLevel, ListOverrideTable, ListOverride,
    OldList, ShapePicture, SkippedDestination,
    // tables inside destinations
    FontCharset, Red, Green, Blue, ListId, LevelFormat, LevelFormatN,
    PngBlip, JpegBlip, OtherBlip, PictureWidth, PictureHeight, PictureGoalWidth, PictureGoalHeight,
    PictureScaleX, PictureScaleY,
    OldListBullet, OldListBody, OldListContinue, OldListLevel, OldListDecimal, OldListUpperLetter,
    OldListLowerLetter, OldListUpperRoman, OldListLowerRoman,
    // character formatting
    Plain, Font, FontSize, Bold, Italic, Strike, StrikeDouble, Hidden, Underline, UnderlineDouble,
    UnderlineDotted, UnderlineDash, UnderlineDashDot, UnderlineDashDotDot, UnderlineWave,
    UnderlineNone, Foreground, Background, Super, Sub, NoSuperSub,
    // paragraph formatting
    Pard, Par, AlignLeft, AlignRight, AlignCenter, AlignJustify, FirstIndent, LeftIndent,
    RightIndent, SpaceBefore, SpaceAfter, LineSpacing, LineMultiple, ListNumber, ListIndentLevel,
    TabPosition, TabRight, TabCenter, TabDecimal, TabBar,
    // special characters and breaks
    Tab, Line, Section, Page, Cell, Row, EmDash, EnDash, Bullet, LeftQuote, RightQuote,
    LeftDoubleQuote, RightDoubleQuote, EmSpace, EnSpace, QuarterSpace, ZeroWidthJoiner,
    ZeroWidthNonJoiner, ZeroWidthBreak, LtrMark, RtlMark,
};

Keyword keywordFor(QByteArrayView word);

} // namespace qb::rtf
