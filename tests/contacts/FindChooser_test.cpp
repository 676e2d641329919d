#include "ContactsFixture.h"

#include "components/IndexBarButtons.h"
#include "components/TVertIndexBar.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The search-field chooser: which field the find field searches. Sorting, finding and the letter
// index as such are checked with the other folder-and-list window in tests/shell/folderlist.

TEST_F(ContactsFixture, TheFindStartsOnTheNameAndTheChooserSaysSo)
{
    startContacts();
    EXPECT_EQ(widget<QComboBox>("ContactsFindComboBox")->currentText(), QStringLiteral("Name"));
    EXPECT_EQ(form().findIndex(), QStringLiteral("INDEX_NAME"));
}

TEST_F(ContactsFixture, TheChooserListsItsEntriesInOrder)
{
    startContacts();
    auto *chooser = widget<QComboBox>("ContactsFindComboBox");
    QStringList entries;
    for (int i = 0; i < chooser->count(); ++i)
        entries << chooser->itemText(i);
    EXPECT_EQ(entries, (QStringList{u"Name"_s, u"Company"_s, u"Home phone 1"_s, u"Home phone 2"_s, u"Business phone 1"_s,
                                    u"Business phone 2"_s, u"Pages - phone"_s, u"Pager - abonent"_s, u"Pages - e-mail"_s,
                                    u"E-mail"_s, u"URL"_s}));
}

namespace {

// Names out of order on purpose; companies sort differently from names.
const std::initializer_list<ContactsFixture::Contact> people = {
    {"Dora Ek", 1, "Alpha"},   {"anton", 1, "Zeta"},       {"Carol Ng", 1, "Gamma"},
    {"Bert Ohm", 1, "Beta"},   {"Cedric Poe", 1, "Glow"},  {"Emil Ros", 1, "Delta"},
};

const QStringList ascendingNames{u"anton"_s, u"Bert Ohm"_s, u"Carol Ng"_s, u"Cedric Poe"_s, u"Dora Ek"_s, u"Emil Ros"_s};

} // namespace

class FindChooser : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        writeTwoFolders();
        startContacts();
        addContacts(people);
        selectFolder(1);
    }

    void choose(const char *entry)
    {
        auto *chooser = widget<QComboBox>("ContactsFindComboBox");
        chooser->setCurrentIndex(chooser->findText(QString::fromLatin1(entry)));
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
        ASSERT_GE(position, 0);
        QTest::mouseClick(bar->letterButton(position), Qt::LeftButton);
    }
};

TEST_F(FindChooser, TypingNeverReordersTheListOrLeavesTheFolder)
{
    // Contacts of the other folder must never be found from this one.
    addContacts({{"Ca Other", 2, "Gamut"}});
    selectFolder(1);
    choose("Company");
    int resets = 0;
    QObject::connect(&table(), &qb::Table::viewReset, &form(), [&resets] { ++resets; });
    typeFind(QStringLiteral("Gamu")); // "Gamut" is in the other folder; here "Glow" comes next
    EXPECT_EQ(currentName(), QStringLiteral("Cedric Poe"));
    EXPECT_EQ(resets, 0); // the list was not re-read for a keystroke
    EXPECT_EQ(table().indexName(), QStringLiteral("INDEX_NAME"));
    EXPECT_EQ(table().filter(), QStringLiteral("FOLDER=1"));
    EXPECT_EQ(namesInView(), ascendingNames);
}

TEST_F(FindChooser, ChoosingSetsTheFieldSearchedWithoutSearching)
{
    table().moveTo(0);
    choose("Company");
    EXPECT_EQ(form().findIndex(), QStringLiteral("INDEX_COMPANY"));
    EXPECT_EQ(currentName(), QStringLiteral("anton"));

    typeFind(QStringLiteral("Gl"));     // first company at or after "Gl": Glow
    EXPECT_EQ(currentName(), QStringLiteral("Cedric Poe"));
    EXPECT_EQ(table().indexName(), QStringLiteral("INDEX_NAME"));
    typeFind(QStringLiteral("Ga"));
    EXPECT_EQ(currentName(), QStringLiteral("Carol Ng"));
}

TEST_F(FindChooser, ALetterSearchesByNameWhateverTheChooserSays)
{
    choose("Company");
    clickLetter(QLatin1Char('d'));
    EXPECT_EQ(currentName(), QStringLiteral("Dora Ek"));
    EXPECT_EQ(form().findIndex(), QStringLiteral("INDEX_COMPANY"));
}
