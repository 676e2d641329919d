/*
 * Tests how TVertIndexBar chooses a letter by click and rotates its letters with the arrow
 * buttons, with the highlight following the chosen letter. A table of click scripts runs on a
 * six-letter bar. Each run compares the captions, the colour string, the selected position, Index,
 * and the letters reported by both indexChanged and the OnIndexChange callback. Further tests use
 * the full Alphabet, buttons that are not letters of the bar, and a bar without a callback.
 */
#include "IndexBarFixture.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

using namespace indexbartest;
using qb::TVertIndexBar;

namespace {

// A bar of six letters, all visible, with three distinct colours so every colour change shows,
// recording what the signal and the callback report.
struct ChoosingBar {
    TVertIndexBar bar;
    QString signalled;
    QString called;

    ChoosingBar()
    {
        bar.SetSelectColor(Qt::red);
        bar.SetNormalColor(Qt::blue);
        bar.SetIndexes(QStringLiteral("abcdef"));
        bar.SetVSize(1000);
        bar.show();
        QObject::connect(&bar, &TVertIndexBar::indexChanged, [this](QChar letter) { signalled += letter; });
        // The callback also checks that the sender is the bar. It appends Index(), so `called`
        // must match `signalled` letter for letter.
        bar.SetOnIndexChange([this](QObject *sender) {
            EXPECT_EQ(sender, &bar);
            called += bar.Index();
        });
    }

    // "c<n>" clicks the letter button at position n, "u" and "d" click the arrows.
    void run(const char *steps)
    {
        // Steps are separated by spaces. Anything other than "u" or "d" is read as "c" followed by
        // a position, which mid(1) and toInt extract.
        for (const QString &step : QString::fromLatin1(steps).split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"u")
                QTest::mouseClick(bar.upButton(), Qt::LeftButton);
            else if (step == u"d")
                QTest::mouseClick(bar.downButton(), Qt::LeftButton);
            else
                QTest::mouseClick(bar.letterButton(step.mid(1).toInt()), Qt::LeftButton);
        }
    }
};

struct ChoosingCase {
    const char *name;
    const char *steps;
    const char *captions;
    const char *colours;
    int selected;
    char index;          // 0: none chosen
    const char *events;  // letters reported, in order
};

void PrintTo(const ChoosingCase &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace

class IndexBarChoosing : public ::testing::TestWithParam<ChoosingCase> {};

TEST_P(IndexBarChoosing, HighlightTravelsWithItsLetter)
{
    const ChoosingCase &c = GetParam();
    ChoosingBar b;

    b.run(c.steps);

    EXPECT_EQ(captions(b.bar), QString::fromLatin1(c.captions));
    EXPECT_EQ(colours(b.bar), QString::fromLatin1(c.colours));
    EXPECT_EQ(b.bar.selectedPosition(), c.selected);
    // An index of 0 becomes the null QChar, which is what Index() returns when nothing is chosen.
    EXPECT_EQ(b.bar.Index(), QChar::fromLatin1(c.index));
    EXPECT_EQ(b.signalled, QString::fromLatin1(c.events));
    EXPECT_EQ(b.called, QString::fromLatin1(c.events));
    // Whenever something is chosen, the button at the selected position must show that letter and
    // be marked.
    if (c.selected >= 0) {
        EXPECT_EQ(b.bar.letterButton(c.selected)->text(), QString(b.bar.Index()));
        EXPECT_TRUE(b.bar.letterButton(c.selected)->isMarked());
    }
}

// Example "c2 u": clicking position 2 chooses c. Up turns abcdef into fabcde, so c moves to
// position 3 and the selection follows it, with no new event. "c5 u" wraps f to position 0. Down
// rotates the other way, so "c2 d" gives bcdefa with c at 1. "u c0" clicks whatever position 0
// shows after the turn, here f.
INSTANTIATE_TEST_SUITE_P(
    , IndexBarChoosing,
    ::testing::Values(
        ChoosingCase{"ClickChooses", "c2", "abcdef", "kkskkk", 2, 'c', "c"},
        ChoosingCase{"SameLetterAgainRaisesNothing", "c2 c2", "abcdef", "kkskkk", 2, 'c', "c"},
        ChoosingCase{"AnotherLetter", "c2 c4", "abcdef", "kkkksk", 4, 'e', "ce"},
        ChoosingCase{"BackToTheFirst", "c2 c4 c2", "abcdef", "kkskkk", 2, 'c', "cec"},
        ChoosingCase{"UpMovesTheHighlightDown", "c2 u", "fabcde", "kknskk", 3, 'c', "c"},
        ChoosingCase{"UpFromTheLastWrapsToTheFirst", "c5 u", "fabcde", "skkkkn", 0, 'f', "f"},
        ChoosingCase{"DownMovesTheHighlightUp", "c2 d", "bcdefa", "ksnkkk", 1, 'c', "c"},
        ChoosingCase{"DownFromTheFirstWrapsToTheLast", "c0 d", "bcdefa", "nkkkks", 5, 'a', "a"},
        ChoosingCase{"UpThenDownRestores", "c2 u d", "abcdef", "kksnkk", 2, 'c', "c"},
        ChoosingCase{"FullTurnUp", "c1 u u u u u u", "abcdef", "nsnnnn", 1, 'b', "b"},
        ChoosingCase{"FullTurnDown", "c1 d d d d d d", "abcdef", "nsnnnn", 1, 'b', "b"},
        ChoosingCase{"RotationRaisesNothing", "c2 u u d d d", "bcdefa", "ksnnnk", 1, 'c', "c"},
        ChoosingCase{"RotatingWithoutAChoice", "u u", "efabcd", "nnnnnn", -1, 0, ""},
        ChoosingCase{"ClickTakesTheLetterShown", "u c0", "fabcde", "skkkkk", 0, 'f', "f"},
        ChoosingCase{"SameLetterAtItsNewPlace", "c2 u c3", "fabcde", "kkkskk", 3, 'c', "c"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IndexBarChoosingAlphabet, ClickedCStaysHighlightedAfterOneUp)
{
    TVertIndexBar bar;
    bar.SetIndexes(Alphabet);
    bar.SetSelectColor(Qt::red);
    bar.SetNormalColor(Qt::black);
    bar.SetVSize(300);
    bar.show();
    QTest::mouseClick(bar.letterButton(2), Qt::LeftButton);
    ASSERT_EQ(bar.Index(), QChar(u'c'));

    // One up on the full alphabet brings z to position 0 and moves c to 3. The red highlight moves
    // with c, and position 2 goes back to the normal colour.
    QTest::mouseClick(bar.upButton(), Qt::LeftButton);

    EXPECT_EQ(bar.letterButton(3)->text(), QStringLiteral("c"));
    EXPECT_EQ(bar.selectedPosition(), 3);
    EXPECT_EQ(bar.letterButton(3)->letterColor(), QColor(Qt::red));
    EXPECT_EQ(bar.letterButton(2)->letterColor(), QColor(Qt::black));
    EXPECT_EQ(bar.letterButton(0)->text(), QStringLiteral("z"));
    EXPECT_EQ(bar.Index(), QChar(u'c'));
}

TEST(IndexBarChoosingAlphabet, HiddenLettersRotateIntoView)
{
    TVertIndexBar bar;
    bar.SetIndexes(Alphabet);
    bar.SetVSize(300);   // twelve visible
    // Three downs bring d to o into the twelve visible places. One up then leaves a net turn of
    // two.
    for (int i = 0; i < 3; ++i)
        bar.DownButtonsPress();
    EXPECT_EQ(captions(bar).left(12), QStringLiteral("defghijklmno"));
    bar.UpButtonsPress();
    EXPECT_EQ(captions(bar), rotated(Alphabet, 2));
}

TEST(IndexBarChoosingAlphabet, ForeignOrMissingButtonsAreIgnored)
{
    TVertIndexBar bar;
    TVertIndexBar other;
    bar.SetIndexes(QStringLiteral("abc"));
    other.SetIndexes(QStringLiteral("xyz"));
    int changes = 0;
    bar.SetOnIndexChange([&](QObject *) { ++changes; });

    // A button of another bar, a null pointer and the bar's own up arrow are all ignored by
    // ButtonsPress. There is no callback, no selection and no Index.
    bar.ButtonsPress(other.letterButton(1));
    bar.ButtonsPress(nullptr);
    bar.ButtonsPress(bar.upButton());

    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bar.selectedPosition(), -1);
    EXPECT_TRUE(bar.Index().isNull());
}

TEST(IndexBarChoosingAlphabet, WorksWithoutACallback)
{
    TVertIndexBar bar;
    bar.SetIndexes(QStringLiteral("abc"));
    QString seen;
    QObject::connect(&bar, &TVertIndexBar::indexChanged, [&](QChar letter) { seen += letter; });
    // With no callback set, choosing still emits indexChanged, and Index can be read through the
    // Qt property system.
    bar.ButtonsPress(bar.letterButton(1));
    EXPECT_EQ(seen, QStringLiteral("b"));
    EXPECT_EQ(bar.property("Index").value<QChar>(), QChar(u'b'));
}
