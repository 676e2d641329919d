/*
 * Checks the sort order, find-as-you-type and the letter index bar of the Notes list. The fixture
 * stores six notes in folder 1 in scrambled order, so any order seen in the view comes from the
 * active index, which compares subjects without regard to case. Find and the letter bar move the
 * current record and leave the order alone.
 */
#include "NotesFixture.h"

#include "components/IndexBarButtons.h"
#include "components/TVertIndexBar.h"

#include <QLineEdit>

namespace {

// Ascending order ignores case, so Bread falls between apples and carrots.
const QStringList ascendingSubjects{"apples", "Bread", "carrots", "Cheese", "Dates", "eggs"};

// Takes the list by value and reverses that copy, leaving the caller's list untouched.
QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

} // namespace

class NotesFindAndSort : public NotesFixture {
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        writeThreeFolders();
        startNotes();
        // Stored out of order on purpose.
        addNotes({{"Dates", 1}, {"carrots", 1}, {"eggs", 1}, {"apples", 1}, {"Cheese", 1}, {"Bread", 1}});
        selectFolder(1);
    }

    void typeFind(const QString &text)
    {
        // The field is cleared first, so each call searches for the whole given text instead of
        // adding to what was typed before.
        auto *edit = widget<QLineEdit>("NotesFindEdit");
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void clickLetter(QChar letter)
    {
        auto *bar = widget<qb::TVertIndexBar>("NotesIndexBar");
        // The letter's position in the bar's index string picks its button; a letter missing from
        // the bar fails the test here.
        const int position = bar->Indexes().indexOf(letter);
        ASSERT_GE(position, 0);
        QTest::mouseClick(bar->letterButton(position), Qt::LeftButton);
    }
};

TEST_F(NotesFindAndSort, SortButtonsAndMenuItemsSwitchTheOrder)
{
    EXPECT_EQ(subjectsInView(), ascendingSubjects);
    // The button for the order already in use is disabled; only the other one can be clicked.
    EXPECT_FALSE(isOn("NotesSortAscButton"));
    click("NotesSortDescButton");
    EXPECT_EQ(form().sortIndex(), QStringLiteral("INDEX_SUBJECTDESC"));
    EXPECT_EQ(subjectsInView(), reversed(ascendingSubjects));
    EXPECT_TRUE(isOn("NotesSortAscButton"));
    EXPECT_FALSE(isOn("NotesSortDescButton"));
    EXPECT_TRUE(item("MMNSortDescItem")->isChecked());
    EXPECT_FALSE(item("MMNSortAscItem")->isChecked());

    item("MMNSortAscItem")->trigger();
    EXPECT_EQ(subjectsInView(), ascendingSubjects);
    EXPECT_TRUE(item("MMNSortAscItem")->isChecked());
    EXPECT_FALSE(isOn("NotesSortAscButton"));
}

TEST_F(NotesFindAndSort, TypingFindsTheNearestSubjectInTheCurrentOrder)
{
    typeFind(QStringLiteral("ch"));
    // Ascending: "ch" lands on Cheese, the first subject at or after it.
    EXPECT_EQ(currentSubject(), QStringLiteral("Cheese"));
    typeFind(QStringLiteral("c"));
    // With only "c", carrots comes first, ahead of Cheese.
    EXPECT_EQ(currentSubject(), QStringLiteral("carrots"));

    click("NotesSortDescButton");
    typeFind(QStringLiteral("c"));
    // Descending, the nearest key at or after "c" is the first subject not above it.
    EXPECT_EQ(currentSubject(), QStringLiteral("Bread"));
    EXPECT_EQ(form().sortIndex(), QStringLiteral("INDEX_SUBJECTDESC"));
    EXPECT_EQ(subjectsInView(), reversed(ascendingSubjects));
}

TEST_F(NotesFindAndSort, ALetterGoesToTheNearestSubjectWithoutChangingTheOrder)
{
    clickLetter(QLatin1Char('c'));
    EXPECT_EQ(currentSubject(), QStringLiteral("carrots"));
    click("NotesSortDescButton");
    clickLetter(QLatin1Char('e'));
    EXPECT_EQ(form().sortIndex(), QStringLiteral("INDEX_SUBJECTDESC"));
    // Clicking a letter while descending must not switch back to ascending.
    EXPECT_EQ(subjectsInView(), reversed(ascendingSubjects));
}
