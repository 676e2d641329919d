/*
 * Checks the record and folder commands of the contacts window: inserting, posting, deleting one
 * or several contacts, moving them between folders, and creating and deleting folders. Tests build
 * folders from writeTwoFolders or a folder file and add contacts with folder numbers. They then
 * select a folder and act through buttons, menu items or keys. Message boxes are answered through
 * boxes, and the folder-move dialog is replaced by a runner that picks a folder and accepts.
 */
#include "ContactsFixture.h"

#include "platform/dbui/DBEdit.h"
#include "shell/FolderMoveForm.h"

#include <QApplication>

TEST_F(ContactsFixture, NewContactOpensTheContactPageAndInsertsARecord)
{
    writeTwoFolders();
    qb::TContactsForm &f = startContacts();
    selectFolder(2);
    ASSERT_TRUE(isOn("ContactsNewContactButton"));
    click("ContactsNewContactButton");

    EXPECT_EQ(currentPage(), QStringLiteral("Contact"));
    EXPECT_EQ(main->focusWidget(), widget("ContactsNameDBEdit"));
    EXPECT_EQ(table().state(), qb::TableState::Insert);
    // The contact being typed is not a record until it is posted.
    EXPECT_EQ(stateLine(), QStringLiteral("Contacts: 0 rec."));
    EXPECT_EQ(table().recordCount(), 0);
    // While a new contact is being typed, the pages and the delete, bookmark and print commands
    // are on, even though no record exists yet.
    for (const char *name : {"ContactsPage", "ContactsDeleteContactButton", "MMDeleteContactItem",
                             "ContactsCreateBookmarkButton", "MMCCreateBookmarkItem", "ContactsReportButton",
                             "MMPrintContactItem", "ContactsGridDeleteItem"})
        EXPECT_TRUE(isOn(name)) << name;

    QTest::keyClicks(widget("ContactsNameDBEdit"), QStringLiteral("Zoe"));
    // currentName already reads the name of the record being inserted.
    EXPECT_EQ(currentName(), QStringLiteral("Zoe"));
    (void)f;
}

TEST_F(ContactsFixture, APostedContactGoesIntoTheSelectedFolderButNotUnderTheRoot)
{
    writeTwoFolders();
    startContacts();
    // "Loose" is given no folder, so its FOLDER field is null.
    addContacts({{"Kept", 1}, {"Loose"}});

    // Typed while Work is selected: the new record lands in Work.
    selectFolder(2);
    click("ContactsNewContactButton");
    QTest::keyClicks(widget("ContactsNameDBEdit"), QStringLiteral("Newcomer"));
    selectFolder(0);              // selecting posts the pending record
    ASSERT_EQ(table().state(), qb::TableState::Browse);
    table().findNearest(QStringLiteral("Newcomer"));
    EXPECT_EQ(currentName(), QStringLiteral("Newcomer"));
    EXPECT_EQ(table().value(u"FOLDER").toInt(), 2);

    // Edited with the root selected: the folders stay as they were.
    for (const char *name : {"Kept", "Loose"}) {
        // Each contact is edited and posted while the root is selected, which must leave its
        // folder as it was.
        table().findNearest(QString::fromLatin1(name));
        table().edit();
        table().setValue(u"COMPANY", QStringLiteral("Edited"));
        table().post();
    }
    table().findNearest(QStringLiteral("Kept"));
    EXPECT_EQ(table().value(u"FOLDER").toInt(), 1);
    table().findNearest(QStringLiteral("Loose"));
    // A contact without a folder keeps a null FOLDER rather than gaining a number.
    EXPECT_TRUE(table().value(u"FOLDER").isNull());
}

TEST_F(ContactsFixture, CtrlDeleteDoesNothingWhileDeleteIsDisabled)
{
    writeTwoFolders();
    startContacts();
    addContacts({{"Anna", 1}});
    selectFolder(2);              // empty folder: Delete contact is off
    ASSERT_FALSE(isOn("ContactsDeleteContactButton"));
    QTest::keyClick(form().grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(boxes.isEmpty());

    selectFolder(1);
    boxes.setDefaultAnswer(QMessageBox::No);
    // Delete is now on, so Ctrl+Delete asks once, and the default answer No keeps the one contact.
    QTest::keyClick(form().grid(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Delete selected contact?"));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Question);
    EXPECT_EQ(table().recordCount(), 1);
}

TEST_F(ContactsFixture, CtrlInsertAddsAContactOnlyWhileNewContactIsEnabled)
{
    writeTwoFolders();
    startContacts();
    QTest::keyClick(form().grid(), Qt::Key_Insert, Qt::ControlModifier);   // root: off
    EXPECT_EQ(table().state(), qb::TableState::Browse);
    selectFolder(1);
    QTest::keyClick(form().grid(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(table().state(), qb::TableState::Insert);
}

namespace {

// selectedRows are grid rows in folder 1's name order (Anna 0, Bert 1, Cleo 2, Dora 3), and
// remaining is the expected view after the answer.
struct DeleteCase {
    const char *what;
    std::vector<int> selectedRows;
    QMessageBox::StandardButton answer;
    QStringList remaining;
};

class DeleteContact : public ContactsFixture, public ::testing::WithParamInterface<DeleteCase> {};

} // namespace

TEST_P(DeleteContact, RemovesTheCurrentOrEverySelectedContact)
{
    const DeleteCase &c = GetParam();
    writeTwoFolders();
    startContacts();
    addContacts({{"Anna", 1}, {"Bert", 1}, {"Cleo", 1}, {"Dora", 1}, {"Other", 2}});
    selectFolder(1);
    table().moveTo(1);            // Bert is current
    form().grid()->clearSelection();
    for (int row : c.selectedRows)
        form().grid()->selectionModel()->select(form().grid()->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Bert is made current again once the selection is built, so the case with only row 1 selected
    // deletes the current contact.
    table().moveTo(1);
    boxes.queueAnswer(c.answer);
    click("ContactsDeleteContactButton");

    // With rows {0, 2, 3} selected, Anna, Cleo and Dora go and Bert stays. The state line count
    // follows the remaining contacts, and folder 2's contact is untouched in every case.
    EXPECT_EQ(namesInView(), c.remaining);
    EXPECT_EQ(stateLine(), QStringLiteral("Contacts: %1 rec.").arg(c.remaining.size()));
    selectFolder(2);
    EXPECT_EQ(namesInView(), QStringList{"Other"});
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, DeleteContact,
    ::testing::Values(DeleteCase{"NoAnswerKeepsAll", {0, 2}, QMessageBox::No, {"Anna", "Bert", "Cleo", "Dora"}},
                      DeleteCase{"OneSelectedDeletesCurrent", {1}, QMessageBox::Yes, {"Anna", "Cleo", "Dora"}},
                      DeleteCase{"SeveralSelected", {0, 2, 3}, QMessageBox::Yes, {"Bert"}},
                      DeleteCase{"AllSelected", {0, 1, 2, 3}, QMessageBox::Yes, {}}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(ContactsFixture, DeletingTheLastContactDisablesTheRecordCommands)
{
    writeTwoFolders();
    startContacts();
    selectFolder(1);
    click("ContactsNewContactButton");
    QTest::keyClicks(widget("ContactsNameDBEdit"), QStringLiteral("Solo"));
    table().post();
    // A bookmark is set first so that deleting the last contact is seen to turn Go to bookmark off
    // as well.
    click("ContactsCreateBookmarkButton");
    ASSERT_TRUE(isOn("ContactsGotoBookmarkButton"));
    boxes.queueAnswer(QMessageBox::Yes);
    click("ContactsDeleteContactButton");
    EXPECT_TRUE(table().isEmpty());
    for (const char *name : {"ContactsDeleteContactButton", "ContactsGridDeleteItem", "MMDeleteContactItem",
                             "MMCCreateBookmarkItem", "MMCGotoBookmarkItem", "ContactsCreateBookmarkButton",
                             "ContactsGotoBookmarkButton", "ContactsReportButton", "MMPrintContactItem"})
        EXPECT_FALSE(isOn(name)) << name;
    EXPECT_EQ(stateLine(), QStringLiteral("Contacts: 0 rec."));
}

TEST_F(ContactsFixture, MoveTakesTheSelectedContactsToTheChosenFolder)
{
    writeTwoFolders();
    startContacts();
    addContacts({{"Anna", 1}, {"Bert", 1}, {"Cleo", 1}, {"Stays", 1}, {"Wilma", 2}});
    selectFolder(1);
    selectRows({0, 1, 2});
    QStringList offered;
    // The runner stands in for the modal dialog: it records the folders offered and accepts with
    // folder 2, Work, chosen.
    form().folders().setMoveDialogRunner([&](qb::TFolderMoveForm &dialog) {
        offered = dialog.model()->tree().captions();
        dialog.selectFolder(2);
        return int(QDialog::Accepted);
    });
    click("ContMoveContButton");

    // Rows 0 to 2 in folder 1 are Anna, Bert and Cleo, so only Stays remains and Work gains them
    // beside Wilma.
    EXPECT_EQ(offered, (QStringList{"All", "Family", "Work"}));
    EXPECT_EQ(namesInView(), QStringList{"Stays"});
    selectFolder(2);
    EXPECT_EQ(namesInView(), (QStringList{"Anna", "Bert", "Cleo", "Wilma"}));
}

TEST_F(ContactsFixture, TheMenuItemsRunTheWindowsFolderCommands)
{
    writeTwoFolders();
    startContacts();
    item("MMContNewFolderItem")->trigger();
    // The new folder is appended as "New folder" and becomes folder 3, which the move and delete
    // below use.
    EXPECT_EQ(form().folders().tree().captions(), (QStringList{"All", "Family", "Work", "New folder"}));

    addContacts({{"Anna", 1}});
    selectFolder(1);
    bool asked = false;
    form().folders().setMoveDialogRunner([&](qb::TFolderMoveForm &dialog) {
        asked = true;
        dialog.selectFolder(3);
        return int(QDialog::Accepted);
    });
    item("MMMoveContItem")->trigger();
    EXPECT_TRUE(asked);
    // Anna was folder 1's only contact, so after her move to folder 3 the view of folder 1 is
    // empty.
    EXPECT_TRUE(table().isEmpty());

    selectFolder(3);
    boxes.queueAnswer(QMessageBox::Yes);
    item("MMContDeleteFolderItem")->trigger();
    EXPECT_EQ(boxes.last().text, QStringLiteral("Delete folder within all contacts in it?"));
    EXPECT_EQ(form().folders().tree().captions(), (QStringList{"All", "Family", "Work"}));
}

namespace {

class DeleteFolder : public ContactsFixture, public ::testing::WithParamInterface<QMessageBox::StandardButton> {};

} // namespace

TEST_P(DeleteFolder, TakesItsContactsAlongAndLeavesLaterFoldersTheirs)
{
    const bool yes = GetParam() == QMessageBox::Yes;
    // Each tab-indented line below "All" is a folder, numbered from 1 in file order: Family is 1,
    // Work 2 and Club 3.
    writeFolderFile("All\r\n\tFamily\r\n\tWork\r\n\tClub\r\n");
    startContacts();
    addContacts({{"F1", 1}, {"F2", 1}, {"F3", 1}, {"F4", 1}, {"F5", 1}, {"W1", 2}, {"C1", 3}, {"C2", 3}});
    selectFolder(1);
    boxes.queueAnswer(GetParam());
    click("ContDeleteFolderButton");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Delete folder within all contacts in it?"));

    // restart reads everything back, so the checks see what was stored and not only what the
    // window held.
    qb::TContactsForm &f = restart();
    const QStringList folders = yes ? QStringList{"All", "Work", "Club"} : QStringList{"All", "Family", "Work", "Club"};
    EXPECT_EQ(f.folders().tree().captions(), folders);
    // Yes removes Family with its five contacts, leaving W1, C1 and C2, which is 3 of 8, while No
    // keeps all eight. After a Yes, Club is found at position 2 instead of 3 and still holds C1
    // and C2.
    EXPECT_EQ(table().recordCount(), yes ? 3 : 8);
    selectFolder(folders.indexOf(QStringLiteral("Club")));
    EXPECT_EQ(namesInView(), (QStringList{"C1", "C2"}));
    selectFolder(folders.indexOf(QStringLiteral("Work")));
    EXPECT_EQ(namesInView(), QStringList{"W1"});
}

// Names each instance Yes or No after the answer given.
INSTANTIATE_TEST_SUITE_P(Contacts, DeleteFolder, ::testing::Values(QMessageBox::Yes, QMessageBox::No),
                         [](const auto &info) { return info.param == QMessageBox::Yes ? "Yes" : "No"; });
