/*
 * Tests the geometry of TVertIndexBar: its fixed width of 26, the arrows above and below an inner
 * panel, and how SetVSize fits only whole 20-pixel letter rows between them. The table's cases
 * agree with these rules: the visible count is (requested − 44) / 20 rounded down, capped at the
 * letter count and never below 0, and the height is 45 + 20 × visible. For example, 300 gives 256
 * / 20, which is 12 letters and 285 pixels, and 64 gives exactly one letter and 65 pixels.
 */
#include "IndexBarFixture.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace indexbartest;
using qb::TVertIndexBar;

// A new bar is already fitted to zero letters. The down arrow sits just below the inner panel, and
// its bottom edge is 4 pixels above the bar's bottom.
TEST(IndexBarConstruction, StartsAsAnEmptyColumnBetweenTwoArrows)
{
    TVertIndexBar bar;
    EXPECT_EQ(bar.width(), 26);
    EXPECT_EQ(bar.upButton()->geometry(), QRect(3, 3, 20, 16));
    EXPECT_EQ(bar.innerPanel()->geometry().topLeft(), QPoint(0, 20));
    EXPECT_EQ(bar.innerPanel()->width(), 26);
    EXPECT_EQ(bar.downButton()->geometry(), QRect(3, bar.innerPanel()->height() + 22, 20, 16));
    EXPECT_EQ(bar.downButton()->geometry().bottom(), bar.height() - 4);   // fitted to no letters

    EXPECT_EQ(bar.LetterCount(), 0);
    EXPECT_TRUE(bar.Indexes().isEmpty());
    EXPECT_EQ(bar.selectedPosition(), -1);
    EXPECT_TRUE(bar.Index().isNull());
    EXPECT_FALSE(bar.repeatTimer()->isActive());
    EXPECT_EQ(bar.repeatTimer()->interval(), 100);
    EXPECT_FALSE(bar.repeatTimer()->isSingleShot());

    // Neither colour is set by the constructor.
    EXPECT_EQ(bar.SelectColor(), QColor(Qt::black));
    EXPECT_EQ(bar.NormalColor(), QColor(Qt::black));
    EXPECT_EQ(bar.BevelInner(), TVertIndexBar::bvNone);
    EXPECT_EQ(bar.BevelOuter(), TVertIndexBar::bvRaised);
    EXPECT_FALSE(bar.ParentColor());
}

namespace {

struct FitCase {
    const char *name;
    int letters;
    int requested;
    int visible;
    int height;
};

void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace

class IndexBarFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(IndexBarFitting, ShowsWholeLettersBetweenTheArrows)
{
    const FitCase &c = GetParam();
    // The alphabet is tripled so the 70-letter case has enough letters to take from.
    const QString letters = QString(Alphabet + Alphabet + Alphabet).left(c.letters);
    TVertIndexBar bar;
    bar.SetIndexes(letters);

    bar.SetVSize(c.requested);

    EXPECT_EQ(bar.VerticalSize(), c.height);
    EXPECT_EQ(bar.height(), c.height);
    EXPECT_EQ(bar.width(), 26);
    // The inner panel starts below the up arrow and is 4 pixels taller than its letter rows. The
    // down arrow follows 2 pixels below the panel, so for 12 letters the panel is 244 tall and the
    // arrow is at y 266.
    EXPECT_EQ(bar.innerPanel()->geometry(), QRect(0, 20, 26, c.visible * 20 + 4));
    EXPECT_EQ(bar.downButton()->geometry(), QRect(3, c.visible * 20 + 26, 20, 16));
    EXPECT_EQ(wholeLettersInPanel(bar), c.visible);
    // The first letters are the ones shown.
    for (int i = 0; i < c.visible; ++i)
        EXPECT_LT(bar.letterButton(i)->geometry().bottom(), bar.innerPanel()->height()) << i;
    // Fitting never changes the letters.
    EXPECT_EQ(captions(bar), letters);
}

INSTANTIATE_TEST_SUITE_P(
    , IndexBarFitting,
    ::testing::Values(
        FitCase{"Height45ShowsNothing", 26, 45, 0, 45},
        FitCase{"Height300ShowsTwelve", 26, 300, 12, 285},
        FitCase{"Height1000ShowsAll", 26, 1000, 26, 565},
        FitCase{"Exactly44", 26, 44, 0, 45},
        FitCase{"Below44", 26, 43, 0, 45},
        FitCase{"Zero", 26, 0, 0, 45},
        FitCase{"Negative", 26, -200, 0, 45},
        FitCase{"OnePixelShortOfOneLetter", 26, 63, 0, 45},
        FitCase{"JustOneLetter", 26, 64, 1, 65},
        FitCase{"OneLetterAndSpare", 26, 83, 1, 65},
        FitCase{"TwoLetters", 26, 84, 2, 85},
        FitCase{"OnePixelShortOfAll", 26, 563, 25, 545},
        FitCase{"ExactlyAll", 26, 564, 26, 565},
        FitCase{"NoLettersStaysClosed", 0, 1000, 0, 45},
        FitCase{"FewLetters", 3, 1000, 3, 105},
        FitCase{"OneLetter", 1, 30, 0, 45},
        FitCase{"SeventyLetters", 70, 5000, 70, 1445}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IndexBarFittingAgain, ShrinkingAndGrowingFollowTheLastHeight)
{
    TVertIndexBar bar;
    bar.SetIndexes(Alphabet);
    // Each SetVSize refits from the value just given, whether larger or smaller, and the down
    // arrow always sits at height − 19.
    for (const auto &[requested, height] : {std::pair{1000, 565}, {300, 285}, {45, 45}, {400, 385}}) {
        bar.SetVSize(requested);
        EXPECT_EQ(bar.height(), height) << requested;
        EXPECT_EQ(bar.VerticalSize(), height) << requested;
        EXPECT_EQ(bar.downButton()->y(), height - 19) << requested;
    }
}

TEST(IndexBarFittingAgain, ClippedLetterUnderTheFrameCannotBeClicked)
{
    TVertIndexBar bar;
    bar.SetIndexes(Alphabet);
    bar.SetVSize(300);
    bar.show();
    int changes = 0;
    bar.SetOnIndexChange([&](QObject *) { ++changes; });

    // The first hidden button reaches one pixel row into the panel, under its frame.
    qb::TIndexLetterButton *hidden = bar.letterButton(12);
    ASSERT_LT(hidden->y(), bar.innerPanel()->height());
    QTest::mouseClick(hidden, Qt::LeftButton, {}, QPoint(10, 0));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bar.selectedPosition(), -1);

    // The last visible one answers anywhere on its face.
    QTest::mouseClick(bar.letterButton(11), Qt::LeftButton, {}, QPoint(10, 17));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar.Index(), QChar(u'l'));
}
