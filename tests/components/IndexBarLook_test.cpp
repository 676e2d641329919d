/*
 * Checks the bar's look and its property interface. Each arrow's hint must be both stored and
 * shown as a real tooltip, and every property written by name must reach its setter. Index must
 * stay read-only, and ParentColor must follow the parent until a colour is set. A grabbed image
 * must show the outer bevel's edge colour, with only the chosen letter drawn in red.
 */
#include "IndexBarFixture.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace indexbartest;
using qb::TVertIndexBar;

namespace {

// Hint pair for one case; an empty string means the arrow should show no tooltip.
struct HintCase {
    const char *name;
    QString up;
    QString down;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const HintCase &c, std::ostream *os)
{
    *os << c.name;
}

// What a hover over `arrow` shows, or an empty text when nothing pops up.
QString shownHint(QWidget *arrow)
{
    // Hides any tooltip left from an earlier call, so a stale one is not mistaken for this
    // arrow's.
    QToolTip::hideText();
    const QPoint at = arrow->rect().center();
    // Delivers the same help event a hover would, at the arrow's centre, in both local and global
    // coordinates.
    QHelpEvent help(QEvent::ToolTip, at, arrow->mapToGlobal(at));
    QCoreApplication::sendEvent(arrow, &help);
    // An empty hint shows no tooltip, so the result is then the empty string, which matches an
    // empty expectation.
    return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class IndexBarHints : public ::testing::TestWithParam<HintCase> {};

TEST_P(IndexBarHints, EachArrowShowsItsOwnHintAtOnce)
{
    const HintCase &c = GetParam();
    TVertIndexBar bar;
    bar.show();
    // Older hints are set first, so each case also proves that a new value, including an empty
    // one, replaces them.
    bar.SetUpHint(QStringLiteral("old up"));
    bar.SetDownHint(QStringLiteral("old down"));

    bar.SetUpHint(c.up);
    bar.SetDownHint(c.down);

    EXPECT_EQ(bar.UpHint(), c.up);
    EXPECT_EQ(bar.DownHint(), c.down);
    EXPECT_EQ(bar.upButton()->toolTip(), c.up);
    EXPECT_EQ(bar.downButton()->toolTip(), c.down);
    // The tooltip must appear straight after the setter, with no further call needed.
    EXPECT_EQ(shownHint(bar.upButton()), c.up);
    EXPECT_EQ(shownHint(bar.downButton()), c.down);
}

INSTANTIATE_TEST_SUITE_P(
    , IndexBarHints,
    ::testing::Values(HintCase{"AsInQbook", QStringLiteral("Up"), QStringLiteral("Down")},
                      HintCase{"Cyrillic", QStringLiteral(u"Вверх"), QStringLiteral(u"Вниз")},
                      HintCase{"OnlyUp", QStringLiteral("Previous letters"), QString()},
                      HintCase{"Cleared", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// property is the name passed to setProperty, value is what is written, and took checks through a
// getter or the geometry that the write took effect.
struct PropertyCase {
    const char *property;
    QVariant value;
    std::function<bool(const TVertIndexBar &)> took;
};

void PrintTo(const PropertyCase &c, std::ostream *os)
{
    *os << c.property;
}

} // namespace

// Owners set the bar up by property name, as a form description would.
class IndexBarProperties : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(IndexBarProperties, WritingByNameReachesTheSetter)
{
    const PropertyCase &c = GetParam();
    // A parent makes Left and Top meaningful positions and gives ParentColor something to follow.
    QWidget holder;
    TVertIndexBar bar(&holder);
    // Three letters exist beforehand, so writing Indexes must replace existing buttons.
    bar.SetIndexes(QStringLiteral("abc"));

    // For a declared property, setProperty returns true only when the write succeeds; a name that
    // is not declared would become a dynamic property and return false.
    ASSERT_TRUE(bar.setProperty(c.property, c.value));
    EXPECT_TRUE(c.took(bar));
    // Reading back by name must return the very value that was written.
    EXPECT_EQ(bar.property(c.property), c.value);
}

// VerticalSize 85 must set the height and leave room for exactly two whole letter buttons in the
// inner panel; Color is checked by its side effect of switching ParentColor off.
INSTANTIATE_TEST_SUITE_P(
    , IndexBarProperties,
    ::testing::Values(
        PropertyCase{"BevelInner", QVariant::fromValue(TVertIndexBar::bvLowered),
                     [](const TVertIndexBar &b) { return b.BevelInner() == TVertIndexBar::bvLowered; }},
        PropertyCase{"BevelOuter", QVariant::fromValue(TVertIndexBar::bvNone),
                     [](const TVertIndexBar &b) { return b.BevelOuter() == TVertIndexBar::bvNone; }},
        PropertyCase{"Left", 7, [](const TVertIndexBar &b) { return b.x() == 7; }},
        PropertyCase{"Top", 11, [](const TVertIndexBar &b) { return b.y() == 11; }},
        PropertyCase{"Color", QColor(Qt::yellow), [](const TVertIndexBar &b) { return !b.ParentColor(); }},
        PropertyCase{"ParentColor", true, [](const TVertIndexBar &b) { return b.ParentColor(); }},
        PropertyCase{"Indexes", QStringLiteral("xyzw"), [](const TVertIndexBar &b) { return captions(b) == u"xyzw"; }},
        PropertyCase{"SelectColor", QColor(Qt::red), [](const TVertIndexBar &b) { return b.SelectColor() == Qt::red; }},
        PropertyCase{"NormalColor", QColor(Qt::gray), [](const TVertIndexBar &b) { return b.NormalColor() == Qt::gray; }},
        PropertyCase{"UpHint", QStringLiteral("Up"), [](const TVertIndexBar &b) { return b.upButton()->toolTip() == u"Up"; }},
        PropertyCase{"DownHint", QStringLiteral("Down"), [](const TVertIndexBar &b) { return b.downButton()->toolTip() == u"Down"; }},
        PropertyCase{"VerticalSize", 85, [](const TVertIndexBar &b) { return b.height() == 85 && wholeLettersInPanel(b) == 2; }}),
    [](const auto &info) { return std::string(info.param.property); });

TEST(IndexBarPropertiesReadOnly, IndexCannotBeWritten)
{
    TVertIndexBar bar;
    // Writing a declared property that has no setter fails, and the chosen index stays empty.
    EXPECT_FALSE(bar.setProperty("Index", QChar(u'x')));
    EXPECT_TRUE(bar.Index().isNull());
}

TEST(IndexBarColour, ParentColorFollowsTheParentUntilAColourIsSet)
{
    QWidget holder;
    QPalette palette = holder.palette();
    // The holder's background role gets a distinct colour, so the colour the bar follows can be
    // told apart from its own.
    palette.setColor(holder.backgroundRole(), QColor(0x12, 0x34, 0x56));
    holder.setPalette(palette);
    TVertIndexBar bar(&holder);
    const QColor own(0xab, 0xcd, 0xef);
    bar.SetColor(own);

    bar.SetParentColor(true);
    // With ParentColor on, Color() reports the parent's background, not the own colour set before.
    EXPECT_EQ(bar.Color(), QColor(0x12, 0x34, 0x56));

    // Setting a colour again turns ParentColor off.
    bar.SetColor(own);
    EXPECT_FALSE(bar.ParentColor());
    EXPECT_EQ(bar.Color(), own);
}

namespace {

struct BevelCase {
    const char *name;
    TVertIndexBar::TBevelCut outer;
    // Palette role expected at the bar's outermost pixel column.
    QPalette::ColorRole topLeft;   // QPalette::NoRole: the face colour
};

void PrintTo(const BevelCase &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace

class IndexBarPainting : public ::testing::TestWithParam<BevelCase> {};

TEST_P(IndexBarPainting, FaceBevelAndLetterColoursReachTheScreen)
{
    const BevelCase &c = GetParam();
    TVertIndexBar bar;
    // A face colour that differs from every palette role used below.
    bar.SetColor(QColor(0xe0, 0xe4, 0xea));
    bar.SetBevelOuter(c.outer);
    bar.SetSelectColor(Qt::red);
    bar.SetNormalColor(Qt::black);
    bar.SetIndexes(Alphabet);
    bar.SetVSize(300);
    // Choosing letter 2 should paint it in SelectColor, while the others stay black.
    bar.ButtonsPress(bar.letterButton(2));

    const QImage image = bar.grab().toImage();
    // grab() may return an image with a device pixel ratio above 1, so logical coordinates are
    // scaled before pixels are read.
    const qreal ratio = image.devicePixelRatio();
    auto pixel = [&](int x, int y) { return image.pixelColor(int(x * ratio), int(y * ratio)); };

    const QColor expectedEdge = c.topLeft == QPalette::NoRole ? bar.Color() : bar.palette().color(c.topLeft);
    // Column 0 carries the bevel's top-left colour: Light for raised, Mid for lowered, and the
    // face for none and space. Column 1 is already the face, so the bevel is one pixel wide.
    EXPECT_EQ(pixel(0, 10).rgb(), expectedEdge.rgb());
    EXPECT_EQ(pixel(1, 10).rgb(), bar.Color().rgb());

    // Only the chosen letter is drawn in red.
    auto hasRed = [&](int position) {
        // Button geometry is relative to the inner panel, so it is shifted by the panel's position
        // to address the bar's image.
        const QRect r = bar.letterButton(position)->geometry().translated(bar.innerPanel()->pos());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = pixel(x, y);
                // A loose threshold, so anti-aliased red pixels count while black and the grey
                // face do not.
                if (p.red() > 150 && p.green() < 100 && p.blue() < 100)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(hasRed(2));
    // Neighbours on both sides, and one letter further down, must hold no red.
    for (int i : {0, 1, 3, 11})
        EXPECT_FALSE(hasRed(i)) << i;
}

INSTANTIATE_TEST_SUITE_P(
    , IndexBarPainting,
    ::testing::Values(BevelCase{"NoOuterBevel", TVertIndexBar::bvNone, QPalette::NoRole},
                      BevelCase{"Raised", TVertIndexBar::bvRaised, QPalette::Light},
                      BevelCase{"Lowered", TVertIndexBar::bvLowered, QPalette::Mid},
                      BevelCase{"Space", TVertIndexBar::bvSpace, QPalette::NoRole}),
    [](const auto &info) { return std::string(info.param.name); });
