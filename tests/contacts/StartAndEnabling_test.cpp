/*
 * Checks how the contacts window starts and which commands are on for each folder selection. An
 * empty table with the root selected starts with record commands and pages off, ascending name
 * order and the Name search field. The splitter widths come from settings and are written back
 * when the main window closes.
 */
#include "ContactsFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QSplitter>

namespace {

// These commands need a current record; ContactsPage, the page tabs, is among them.
const char *const recordCommands[] = {"ContactsDeleteContactButton", "ContactsGridDeleteItem", "MMDeleteContactItem",
                                      "MMCCreateBookmarkItem", "ContactsCreateBookmarkButton",
                                      "ContactsGotoBookmarkButton", "MMCGotoBookmarkItem", "ContactsReportButton",
                                      "MMPrintContactItem", "ContactsPage"};

} // namespace

TEST_F(ContactsFixture, AnEmptyTableStartsWithTheRecordCommandsAndPagesDisabled)
{
    writeTwoFolders();
    qb::TContactsForm &f = startContacts();
    for (const char *name : recordCommands)
        EXPECT_FALSE(isOn(name)) << name;
    // The root is selected: no new contact, no folder to delete.
    EXPECT_EQ(f.folders().selectedFolder(), 0);
    EXPECT_FALSE(isOn("ContactsNewContactButton"));
    EXPECT_FALSE(isOn("MMCreateContactItem"));
    EXPECT_FALSE(isOn("ContDeleteFolderButton"));
    // Ascending order is in force, so its button is off, the descending one is on, and the
    // ascending menu item is checked.
    EXPECT_FALSE(isOn("ContactsSortAscButton"));
    EXPECT_TRUE(isOn("ContactsSortDescButton"));
    EXPECT_TRUE(item("MMCSortAscItem")->isChecked());
    EXPECT_EQ(widget<QComboBox>("ContactsFindComboBox")->currentText(), QStringLiteral("Name"));
    EXPECT_EQ(f.findIndex(), QStringLiteral("INDEX_NAME"));
    EXPECT_EQ(table().indexName(), QStringLiteral("INDEX_NAME"));
    EXPECT_EQ(stateLine(), QStringLiteral("Contacts: 0 rec."));
    EXPECT_TRUE(menu("MMContactsItem")->menuAction()->isEnabled());
}

TEST_F(ContactsFixture, TheChooserListsItsEntriesInOrder)
{
    startContacts();
    auto *chooser = widget<QComboBox>("ContactsFindComboBox");
    QStringList entries;
    for (int i = 0; i < chooser->count(); ++i)
        entries << chooser->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Name", "Company", "Home phone 1", "Home phone 2", "Business phone 1",
                                    "Business phone 2", "Pages - phone", "Pager - abonent", "Pages - e-mail",
                                    "E-mail", "URL"}));
}

namespace {

// page, add and recordCommands are the expected enabled states for the given folder, and stateLine
// is the expected record count text.
struct SelectionCase {
    const char *what;
    int folder;
    bool page;              // ContactsPage
    bool add;               // ContactsGridAddItem
    bool recordCommands;    // delete, bookmark and move commands
    const char *stateLine;
};

class TreeSelectionEnabling : public ContactsFixture, public ::testing::WithParamInterface<SelectionCase> {};

} // namespace

TEST_P(TreeSelectionEnabling, FollowsTheFolderAndItsRecords)
{
    const SelectionCase &c = GetParam();
    writeFolderFile("All\r\n\tFamily\r\n\tWork\r\n\tEmpty\r\n");
    startContacts();
    addContacts({{"Anna", 1}, {"Bert", 1}, {"Cleo", 2}});
    selectFolder(3);              // start from a different selection
    selectFolder(c.folder);

    EXPECT_EQ(isOn("ContactsPage"), c.page);
    EXPECT_EQ(isOn("ContactsGridAddItem"), c.add);
    for (const char *name : {"ContactsDeleteContactButton", "ContactsGridDeleteItem", "MMDeleteContactItem",
                             "MMCCreateBookmarkItem", "MMCGotoBookmarkItem", "ContactsCreateBookmarkButton",
                             "ContMoveContButton", "MMMoveContItem"})
        EXPECT_EQ(isOn(name), c.recordCommands) << name;
    // New contact and Delete folder depend only on whether a folder rather than the root is
    // selected, not on how many records it holds.
    const bool folder = c.folder != 0;
    EXPECT_EQ(isOn("ContactsNewContactButton"), folder);
    EXPECT_EQ(isOn("MMCreateContactItem"), folder);
    EXPECT_EQ(isOn("ContDeleteFolderButton"), folder);
    EXPECT_EQ(isOn("MMContDeleteFolderItem"), folder);
    EXPECT_EQ(stateLine(), QString::fromLatin1(c.stateLine));
}

// The root lists all three contacts and keeps the record commands on, but its pages and the grid's
// Add are off. An empty folder allows Add but nothing that needs a record.
INSTANTIATE_TEST_SUITE_P(
    Contacts, TreeSelectionEnabling,
    ::testing::Values(SelectionCase{"folder with records", 1, true, true, true, "Contacts: 2 rec."},
                      SelectionCase{"other folder", 2, true, true, true, "Contacts: 1 rec."},
                      SelectionCase{"empty folder", 3, false, true, false, "Contacts: 0 rec."},
                      SelectionCase{"root shows all, edits none", 0, false, false, true, "Contacts: 3 rec."}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.what);
        // Test names may hold only letters, digits and underscores, so spaces and the comma are
        // stripped; "root shows all, edits none" becomes "rootshowsalleditsnone".
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]")), QString());
        return name.toStdString();
    });

TEST_F(ContactsFixture, PanelWidthsComeFromTheSettingsAndGoBackAtShutdown)
{
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("ContactsPos"), 260));
    ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("OverviewPos"), 140));
    qb::TContactsForm &f = startContacts();
    // Processing events lets the layout apply the stored widths before they are measured.
    QApplication::processEvents();
    EXPECT_EQ(widget("ContLeftPanel")->width(), 260);
    EXPECT_EQ(widget("COverviewLPanel")->width(), 140);

    // The user drags both splitters.
    auto *splitter = widget<QSplitter>("ContactsSplitter");
    const QList<int> sizes = splitter->sizes();
    // Moving 30 pixels from the left panel to the list makes the left panel 260 - 30 = 230 wide,
    // the value expected back in ContactsPos.
    splitter->setSizes({sizes[0] - 30, sizes[1] + 30});
    // setSizes does not emit splitterMoved, so the signal is emitted by hand as a drag would emit
    // it, letting the window see the new width.
    emit splitter->splitterMoved(sizes[0] - 30, 1);
    f.widget()->findChild<QSplitter *>(QStringLiteral("ContactsOverviewSplitter"))->setSizes({155, 300});
    emit f.widget()->findChild<QSplitter *>(QStringLiteral("ContactsOverviewSplitter"))->splitterMoved(155, 1);

    // Closing the main window writes both widths back under the same keys.
    main->close();
    EXPECT_EQ(settingsKey().readInt(QStringLiteral("ContactsPos")).value, 230);
    EXPECT_EQ(settingsKey().readInt(QStringLiteral("OverviewPos")).value, 155);
}
