/*
 * Tests sorting and searching in each folder-list window. The sort buttons and menu items switch
 * the table between the window's ascending and descending indexes. Typing in the find field or
 * clicking a letter of the index bar moves to the nearest key, and the index, the folder filter
 * and the listed keys stay as they were. After every search, expectListKept checks that only the
 * current record changed.
 */
#include "FolderListFixture.h"

#include "components/IndexBarButtons.h"
#include "components/TVertIndexBar.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

// Sorting, the find field and the letter index.

namespace {

// The expected order ignores case, so "Bread" sorts between "apples" and "carrots".
const QStringList ascendingKeys{u"apples"_s, u"Bread"_s, u"carrots"_s, u"Cheese"_s, u"Dates"_s, u"eggs"_s};

QStringList reversed(QStringList list)
{
    // The list is taken by value, so reversing it leaves the caller's list, such as ascendingKeys,
    // untouched.
    std::reverse(list.begin(), list.end());
    return list;
}

class FolderListFindAndSort : public FolderListTest {
protected:
    void SetUp() override
    {
        FolderListTest::SetUp();
        writeThreeFolders();
        startWindow();
        // Stored out of order on purpose.
        addRecords({{"Dates", 1}, {"carrots", 1}, {"eggs", 1}, {"apples", 1}, {"Cheese", 1}, {"Bread", 1}});
        selectFolder(1);
    }

    void typeFind(const QString &text)
    {
        auto *edit = widget<QLineEdit>(w.findEdit);
        // The field is cleared first, so each search starts from empty text instead of adding to
        // the previous one.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void clickLetter(QChar letter)
    {
        auto *bar = widget<qb::TVertIndexBar>(w.indexBar);
        // Finds the letter's position among the bar's Indexes and clicks the button at that
        // position. A letter the bar lacks fails the test here instead of clicking a wrong button.
        const int position = bar->Indexes().indexOf(letter);
        ASSERT_GE(position, 0);
        QTest::mouseClick(bar->letterButton(position), Qt::LeftButton);
    }

    // After a search the list is the folder's, in the order chosen.
    void expectListKept(bool descending)
    {
        EXPECT_EQ(table().indexName(), QString::fromLatin1(descending ? w.descIndex : w.ascIndex));
        EXPECT_EQ(table().filter(), QStringLiteral("FOLDER=1"));
        EXPECT_EQ(keysInView(), descending ? reversed(ascendingKeys) : ascendingKeys);
    }
};

// What a search finds: in ascending order, and in descending order for a window that searches in
// the sort order (one searching its key's ascending index finds the same in both orders).
struct SearchCase {
    const char *text;
    const char *ascending;
    const char *descending;
};

// Each search lands on the first key that follows the text in the current order, or on the last
// key when none follows. Descending order is eggs, Dates, Cheese, carrots, Bread, apples. There
// "C" falls after carrots, so the search lands on Bread, and "a" falls after apples at the end, so
// it stays on apples.
const SearchCase finds[] = {
    {"C", "carrots", "Bread"},      // the first with a letter, whatever its case
    {"ch", "Cheese", "carrots"},    // a second letter decides
    {"Bz", "carrots", "Bread"},     // between two keys
    {"zz", "eggs", "eggs"},         // after the last key
    {"a", "apples", "apples"},      // lower case first
};

// The same rule for single letters: descending, "e" falls just after eggs, so the search lands on
// Dates, and "b" falls just after Bread, so it lands on apples.
const SearchCase letters[] = {
    {"c", "carrots", "Bread"},
    {"a", "apples", "apples"},
    {"e", "eggs", "Dates"},
    {"b", "Bread", "apples"},
};

} // namespace

TEST_P(FolderListFindAndSort, SortButtonsAndMenuItemsSwitchTheOrder)
{
    EXPECT_EQ(keysInView(), ascendingKeys);
    // At the start the ascending index is in use, and the button for the order already in use is
    // disabled.
    EXPECT_FALSE(isOn(w.sortAscButton));
    click(w.sortDescButton);
    EXPECT_EQ(table().indexName(), QString::fromLatin1(w.descIndex));
    EXPECT_EQ(keysInView(), reversed(ascendingKeys));
    EXPECT_TRUE(isOn(w.sortAscButton));
    EXPECT_FALSE(isOn(w.sortDescButton));
    EXPECT_TRUE(item(w.sortDescMenuItem)->isChecked());
    EXPECT_FALSE(item(w.sortAscMenuItem)->isChecked());

    item(w.sortAscMenuItem)->trigger();
    EXPECT_EQ(table().indexName(), QString::fromLatin1(w.ascIndex));
    EXPECT_EQ(keysInView(), ascendingKeys);
    EXPECT_TRUE(item(w.sortAscMenuItem)->isChecked());
    EXPECT_FALSE(item(w.sortDescMenuItem)->isChecked());
    EXPECT_FALSE(isOn(w.sortAscButton));
    EXPECT_TRUE(isOn(w.sortDescButton));

    item(w.sortDescMenuItem)->trigger();
    EXPECT_EQ(keysInView(), reversed(ascendingKeys));
    click(w.sortAscButton);
    EXPECT_EQ(keysInView(), ascendingKeys);
}

TEST_P(FolderListFindAndSort, TypingFindsTheNearestKeyWithoutChangingTheOrder)
{
    for (const bool desc : {false, true}) {
        if (desc)
            click(w.sortDescButton);
        for (const SearchCase &c : finds) {
            SCOPED_TRACE(std::string(c.text) + (desc ? " descending" : " ascending"));
            typeFind(QString::fromLatin1(c.text));
            // A window without searchesInSortOrder searches its key's ascending index even while
            // showing descending order, so it expects the ascending column.
            const bool inSortOrder = desc && w.searchesInSortOrder;
            EXPECT_EQ(currentKey(), QString::fromLatin1(inSortOrder ? c.descending : c.ascending));
            expectListKept(desc);
        }
    }
}

TEST_P(FolderListFindAndSort, TypingNeverLeavesTheFolder)
{
    // Keys in Work that would match "Bz" and "Ca " more closely than any key in Home; the search
    // must still stay in Home and land on carrots.
    addRecords({{"Ca Other", 2}, {"Bz Other", 2}});
    selectFolder(1);
    typeFind(QStringLiteral("Bz"));
    EXPECT_EQ(currentKey(), QStringLiteral("carrots"));
    typeFind(QStringLiteral("Ca "));
    EXPECT_EQ(currentKey(), QStringLiteral("carrots"));
    expectListKept(false);
    EXPECT_EQ(selectedFolder(), 1);
}

TEST_P(FolderListFindAndSort, ALetterGoesToTheNearestKeyWithoutChangingTheOrder)
{
    for (const bool desc : {false, true}) {
        if (desc)
            click(w.sortDescButton);
        for (const SearchCase &c : letters) {
            SCOPED_TRACE(std::string(c.text) + (desc ? " descending" : " ascending"));
            clickLetter(QLatin1Char(c.text[0]));
            const bool inSortOrder = desc && w.searchesInSortOrder;
            EXPECT_EQ(currentKey(), QString::fromLatin1(inSortOrder ? c.descending : c.ascending));
            expectListKept(desc);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Window, FolderListFindAndSort, ::testing::ValuesIn(folderListWindows()), WindowName());
