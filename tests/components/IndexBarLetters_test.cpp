/*
 * Checks how the vertical index bar turns a string into letter buttons: one flat button per
 * character inside the inner panel, stacked 20 pixels apart, with at most 70 kept. It also covers
 * what happens to buttons, highlight and rotation when the letters are replaced, even from inside
 * the bar's own click callback, and when there are no letters at all.
 */
#include "IndexBarFixture.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace indexbartest;
using qb::TVertIndexBar;

namespace {

// One parameter set: name becomes the test's suffix, text is what SetIndexes receives, and
// expected is what Indexes() must return afterwards.
struct LettersCase {
    const char *name;
    QString text;
    QString expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LettersCase &c, std::ostream *os)
{
    *os << c.name;
}

// Repeats the alphabet until it is at least length characters long, then cuts it there; e.g. 70
// gives two full alphabets plus a to r (26 + 26 + 18).
QString repeatedAlphabet(int length)
{
    QString s;
    while (s.size() < length)
        s += Alphabet;
    return s.left(length);
}

} // namespace

class IndexBarLetters : public ::testing::TestWithParam<LettersCase> {};

TEST_P(IndexBarLetters, MakesOneFlatButtonPerLetterInTheInnerPanel)
{
    const LettersCase &c = GetParam();
    TVertIndexBar bar;
    // Set before the letters, so the check below shows that new buttons take the normal colour
    // when they are created.
    bar.SetNormalColor(Qt::darkGreen);

    bar.SetIndexes(c.text);

    EXPECT_EQ(bar.Indexes(), c.expected);
    ASSERT_EQ(bar.LetterCount(), c.expected.size());
    for (int i = 0; i < bar.LetterCount(); ++i) {
        SCOPED_TRACE(i);
        const qb::TIndexLetterButton *button = bar.letterButton(i);
        EXPECT_EQ(button->parentWidget(), bar.innerPanel());
        // Buttons start 3 pixels into the panel and step 20 pixels down; e.g. button 2 sits at y =
        // 2 * 20 + 3 = 43.
        EXPECT_EQ(button->geometry(), QRect(3, i * 20 + 3, 20, 20));
        EXPECT_EQ(button->text(), QString(c.expected.at(i)));
        EXPECT_EQ(button->Tag(), i);
        EXPECT_EQ(button->letterColor(), QColor(Qt::darkGreen));
        EXPECT_EQ(button->font().pointSize(), 8);
    }
    // Positions outside 0 to LetterCount() - 1 give no button rather than failing.
    EXPECT_EQ(bar.letterButton(bar.LetterCount()), nullptr);
    EXPECT_EQ(bar.letterButton(-1), nullptr);
}

// The last three cases pin the cap: 70 letters are kept whole, and a 71st letter or anything
// beyond is dropped from the end.
INSTANTIATE_TEST_SUITE_P(
    , IndexBarLetters,
    ::testing::Values(
        LettersCase{"Alphabet", Alphabet, Alphabet},
        LettersCase{"Empty", QString(), QString()},
        LettersCase{"OneLetter", QStringLiteral("q"), QStringLiteral("q")},
        LettersCase{"RepeatsAndSymbols", QStringLiteral("aa#1 "), QStringLiteral("aa#1 ")},
        LettersCase{"Cyrillic", QStringLiteral(u"абвгд"), QStringLiteral(u"абвгд")},
        LettersCase{"Seventy", repeatedAlphabet(70), repeatedAlphabet(70)},
        LettersCase{"SeventyOneIsCut", repeatedAlphabet(71), repeatedAlphabet(70)},
        LettersCase{"FarTooManyIsCut", repeatedAlphabet(500), repeatedAlphabet(70)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IndexBarLettersReplaced, OldButtonsGoAndTheHighlightWithThem)
{
    TVertIndexBar bar;
    bar.SetSelectColor(Qt::red);
    bar.SetNormalColor(Qt::blue);
    bar.SetIndexes(Alphabet);
    bar.SetVSize(1000);
    // Pressing the last letter highlights position 25 and makes z the chosen index.
    bar.ButtonsPress(bar.letterButton(25));
    ASSERT_EQ(bar.selectedPosition(), 25);
    QPointer<qb::TIndexLetterButton> old = bar.letterButton(0);

    bar.SetIndexes(QStringLiteral("xyz"));

    EXPECT_EQ(bar.LetterCount(), 3);
    EXPECT_EQ(captions(bar), QStringLiteral("xyz"));
    EXPECT_EQ(colours(bar), QStringLiteral("nnn"));
    // The new buttons carry no highlight even though the old selection was position 25, while
    // Index() keeps the last chosen letter.
    EXPECT_EQ(bar.selectedPosition(), -1);
    EXPECT_EQ(bar.Index(), QChar(u'z'));   // the last choice stays known to the owner
    // The old buttons need only be gone once deferred deletions have run, so the test flushes them
    // before checking the guarded pointer and the panel's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(bar.innerPanel()->findChildren<qb::TIndexLetterButton *>().size(), 3);

    // Rotating must neither touch a vanished button nor invent a highlight.
    bar.UpButtonsPress();
    // Up, then down twice, is one net step down: xyz becomes yzx.
    bar.DownButtonsPress();
    bar.DownButtonsPress();
    EXPECT_EQ(captions(bar), QStringLiteral("yzx"));
    EXPECT_EQ(colours(bar), QStringLiteral("nnn"));
}

TEST(IndexBarLettersReplaced, OwnerMayReplaceTheLettersWhileHandlingAClick)
{
    TVertIndexBar bar;
    bar.SetIndexes(Alphabet);
    bar.SetVSize(1000);
    bar.show();
    // The callback replaces all letters while the clicked button is still handling its click; the
    // test passes only if that works and the click still reports d.
    bar.SetOnIndexChange([&](QObject *) { bar.SetIndexes(QStringLiteral("xyz")); });

    QTest::mouseClick(bar.letterButton(3), Qt::LeftButton);

    EXPECT_EQ(bar.Index(), QChar(u'd'));
    EXPECT_EQ(captions(bar), QStringLiteral("xyz"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar.innerPanel()->findChildren<qb::TIndexLetterButton *>().size(), 3);
}

TEST(IndexBarLettersReplaced, ArrowsOnAnEmptyBarDoNothing)
{
    TVertIndexBar bar;
    bar.SetIndexes(QString());
    // With zero letters, the arrows and a timer tick must neither rotate nor select anything.
    bar.UpButtonsPress();
    bar.DownButtonsPress();
    bar.TimerDing();
    EXPECT_EQ(bar.LetterCount(), 0);
    EXPECT_EQ(bar.selectedPosition(), -1);
}
