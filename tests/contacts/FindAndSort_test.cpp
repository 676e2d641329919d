/*
 * Drives the contacts window through its sort buttons and menu items, the find field, the
 * search-field chooser and the letter bar. It checks which contact becomes current and that the
 * list keeps its sorted order. The fixture puts six people in folder 1 whose name order differs
 * from their company order, so a search by one field can be told from a search by the other.
 * typeFind clears the find field before typing, so each string is searched from scratch.
 */
#include "ContactsFixture.h"

#include "components/IndexBarButtons.h"
#include "components/TVertIndexBar.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Names out of order on purpose; companies sort differently from names.
const std::initializer_list<ContactsFixture::Contact> people = {
    {"Dora Ek", 1, "Alpha"},   {"anton", 1, "Zeta"},       {"Carol Ng", 1, "Gamma"},
    {"Bert Ohm", 1, "Beta"},   {"Cedric Poe", 1, "Glow"},  {"Emil Ros", 1, "Delta"},
};

// Takes the list by value and returns it reversed, giving the expected descending view without
// changing ascendingNames.
QStringList descending(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

// Lowercase "anton" comes first, so the tests expect the name order to ignore case.
const QStringList ascendingNames{"anton", "Bert Ohm", "Carol Ng", "Cedric Poe", "Dora Ek", "Emil Ros"};

} // namespace

class FindAndSort : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        writeTwoFolders();
        startContacts();
        addContacts(people);
        selectFolder(1);
    }

    void typeFind(const QString &text)
    {
        auto *edit = widget<QLineEdit>("ContactsFindEdit");
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void clickLetter(QChar letter)
    {
        auto *bar = widget<qb::TVertIndexBar>("ContactsIndexBar");
        const int position = bar->Indexes().indexOf(letter);
        QTest::mouseClick(bar->letterButton(position), Qt::LeftButton);
    }
};

TEST_F(FindAndSort, SortButtonsAndMenuItemsSwitchTheOrder)
{
    EXPECT_EQ(namesInView(), ascendingNames);
    click("ContactsSortDescButton");
    EXPECT_EQ(namesInView(), descending(ascendingNames));
    EXPECT_TRUE(item("MMCSortDescItem")->isChecked());
    EXPECT_FALSE(item("MMCSortAscItem")->isChecked());
    // After switching to descending, the button for the order already in force is off and the
    // other one is on, while the menu items show the order by their check marks.
    EXPECT_FALSE(isOn("ContactsSortDescButton"));
    EXPECT_TRUE(isOn("ContactsSortAscButton"));

    item("MMCSortAscItem")->trigger();
    EXPECT_EQ(namesInView(), ascendingNames);
    EXPECT_TRUE(item("MMCSortAscItem")->isChecked());
    EXPECT_FALSE(isOn("ContactsSortAscButton"));
    EXPECT_TRUE(isOn("ContactsSortDescButton"));
}

namespace {

struct FindCase {
    const char *typed;
    const char *found;
};

// Each typed text should lead to the first name at or after it in ascending name order, whichever
// order is shown. "Bz" falls between Bert Ohm and Carol Ng, so Carol Ng is found. "zz" is past
// every name, so the last one, Emil Ros, is found. "ce" finds Cedric Poe despite the case.
const FindCase nameFinds[] = {
    {"C", "Carol Ng"}, {"ce", "Cedric Poe"}, {"Bz", "Carol Ng"}, {"zz", "Emil Ros"}, {"a", "anton"},
};

} // namespace

TEST_F(FindAndSort, TypingFindsTheNearestNameInEitherOrder)
{
    for (const bool desc : {false, true}) {
        if (desc)
            click("ContactsSortDescButton");
        for (const FindCase &c : nameFinds) {
            SCOPED_TRACE(std::string(c.typed) + (desc ? " descending" : " ascending"));
            typeFind(QString::fromLatin1(c.typed));
            EXPECT_EQ(currentName(), QString::fromLatin1(c.found));
            // Descending order uses its own index, INDEX_NAMEDESC, yet the find still lands on the
            // same contact.
            EXPECT_EQ(table().indexName(), desc ? QStringLiteral("INDEX_NAMEDESC") : QStringLiteral("INDEX_NAME"));
            EXPECT_EQ(namesInView(), desc ? descending(ascendingNames) : ascendingNames);
        }
    }
}

TEST_F(FindAndSort, TypingNeverReordersTheListOrLeavesTheFolder)
{
    // Contacts of the other folder must never be found from this one.
    addContacts({{"Ca Other", 2, "Gamut"}});
    selectFolder(1);
    auto *chooser = widget<QComboBox>("ContactsFindComboBox");
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Company")));
    int resets = 0;
    // Counts view resets while typing; a find that re-read the list would raise the count.
    QObject::connect(&table(), &qb::Table::viewReset, &form(), [&resets] { ++resets; });
    typeFind(QStringLiteral("Gamu")); // "Gamut" is in the other folder; here "Glow" comes next
    EXPECT_EQ(currentName(), QStringLiteral("Cedric Poe"));
    EXPECT_EQ(resets, 0); // the list was not re-read for a keystroke
    EXPECT_EQ(table().indexName(), QStringLiteral("INDEX_NAME"));
    EXPECT_EQ(table().filter(), QStringLiteral("FOLDER=1"));
    EXPECT_EQ(namesInView(), ascendingNames);
}

TEST_F(FindAndSort, TheChooserSetsTheFieldSearchedWithoutSearching)
{
    table().moveTo(0);
    auto *chooser = widget<QComboBox>("ContactsFindComboBox");
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Company")));
    EXPECT_EQ(form().findIndex(), QStringLiteral("INDEX_COMPANY"));
    EXPECT_EQ(currentName(), QStringLiteral("anton"));

    typeFind(QStringLiteral("Gl"));     // first company at or after "Gl": Glow
    EXPECT_EQ(currentName(), QStringLiteral("Cedric Poe"));
    EXPECT_EQ(table().indexName(), QStringLiteral("INDEX_NAME"));
    typeFind(QStringLiteral("Ga"));
    EXPECT_EQ(currentName(), QStringLiteral("Carol Ng"));
}

TEST_F(FindAndSort, ALetterGoesToTheFirstNameWithItInEitherOrder)
{
    for (const bool desc : {false, true}) {
        if (desc)
            click("ContactsSortDescButton");
        // The letters are lowercase yet land on capitalised names. In descending order 'c' still
        // gives Carol Ng rather than Cedric Poe, because Carol Ng is the first of the two in
        // ascending order.
        for (const auto &[letter, found] : {std::pair{'c', "Carol Ng"}, std::pair{'a', "anton"},
                                            std::pair{'e', "Emil Ros"}, std::pair{'b', "Bert Ohm"}}) {
            SCOPED_TRACE(std::string(1, letter) + (desc ? " descending" : " ascending"));
            clickLetter(QChar::fromLatin1(letter));
            EXPECT_EQ(currentName(), QString::fromLatin1(found));
            EXPECT_EQ(namesInView(), desc ? descending(ascendingNames) : ascendingNames);
        }
    }
}

TEST_F(FindAndSort, ALetterSearchesByNameWhateverTheChooserSays)
{
    auto *chooser = widget<QComboBox>("ContactsFindComboBox");
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Company")));
    // By company, 'd' would reach Delta, which is Emil Ros's company. Reaching Dora Ek shows the
    // letter searched the names, while the find field keeps INDEX_COMPANY.
    clickLetter(QLatin1Char('d'));
    EXPECT_EQ(currentName(), QStringLiteral("Dora Ek"));
    EXPECT_EQ(form().findIndex(), QStringLiteral("INDEX_COMPANY"));
}
