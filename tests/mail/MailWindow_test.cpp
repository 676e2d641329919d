/*
 * Checks the mail window with no server involved. It covers folder switching and the filter that
 * sets on the mail table, which commands each folder enables, and creating, editing and deleting
 * messages. It also covers the body editor's toolbar, its file and font dialogs, and the
 * attachment, header and KOI8 views. Messages are seeded with addMessages, whose first field is
 * the folder state, before startMail opens the window. Modal dialogs are answered through
 * answerDialogs or whenShown, and message boxes are recorded in boxes with a settable default
 * answer, so no test waits on user input.
 */
#include "MailFixture.h"

#include "mail/MailFont.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;
using qb::MailFolder;

namespace {

class MailWindowTest : public MailFixture {};

// These commands act on the current message. They are enabled only in a folder that shows a
// message, which in FolderRuleFollowsTheFolder is Incoming alone.
const char *const MessageCommands[] = {"MailDeleteButton", "MMDeleteMailItem", "MailClipButton", "MailHeaderButton",
                                       "MailKOIButton",    "MMClipItem",       "MMHeaderItem",   "MMKOIItem"};

} // namespace

TEST_F(MailWindowTest, OpensOnOutgoingFolderDisconnected)
{
    // State 0 is Incoming and 1 is Outcoming. The window opens on Outcoming, so its filter is
    // STATE=1 and only the second message shows.
    addMessages({{0, "in"}, {1, "out"}});
    startMail();
    EXPECT_EQ(widget<QComboBox>("MailModeComboBox")->currentText(), u"Outcoming"_s);
    EXPECT_EQ(mail().filter(), u"STATE=1"_s);
    EXPECT_EQ(column("FROM"), QStringList{u"out"_s});
    EXPECT_EQ(stateLine(), u"Mail: disconnected"_s);
    EXPECT_TRUE(widget("MailDiscImage")->isVisible());
    EXPECT_FALSE(widget("MailConImage")->isVisible());
    EXPECT_TRUE(widget("MailInactImage")->isVisible());
    EXPECT_FALSE(widget("MailActImage")->isVisible());
    EXPECT_EQ(widget("MailInactImage")->toolTip(), u"No operations"_s);
    EXPECT_TRUE(isOn("MailConnectButton"));
    EXPECT_FALSE(isOn("MailDisconnectButton"));
    EXPECT_FALSE(isOn("MailSummaryButton"));
    EXPECT_FALSE(isOn("MMMailSummaryItem"));
    EXPECT_TRUE(isOn("MMMailItem"));
    EXPECT_TRUE(action("MMMailModeItem")->isChecked());
}

TEST_F(MailWindowTest, FolderRuleFollowsTheFolder)
{
    addMessages({{0, "received"}});
    startMail();
    struct Case {
        MailFolder folder;
        bool editable;
        bool messages;
    };
    // Only Outcoming allows new messages and in-place editing. The message commands follow whether
    // the folder shows a message, and the one seeded message is in Incoming.
    for (const Case c : {Case{MailFolder::Incoming, false, true}, Case{MailFolder::Outcoming, true, false},
                         Case{MailFolder::Sended, false, false}, Case{MailFolder::Deleted, false, false}}) {
        SCOPED_TRACE(int(c.folder));
        form().changeFolder(c.folder);
        EXPECT_EQ(mail().filter(), u"STATE=%1"_s.arg(int(c.folder)));
        EXPECT_EQ(isOn("MailNewButton"), c.editable);
        EXPECT_EQ(isOn("MMCreateMailItem"), c.editable);
        EXPECT_EQ(widget<QToolBar>("MailMemoToolBar")->isVisible(), c.editable);
        EXPECT_EQ(grid()->isReadOnly(), !c.editable);
        EXPECT_EQ(grid()->canEditInPlace(), c.editable);
        for (const char *name : MessageCommands)
            EXPECT_EQ(isOn(name), c.messages) << name;
    }
}

TEST_F(MailWindowTest, IncomingFolderTakesNoNewMessageAndNoEdits)
{
    addMessages({{0, "received", "", "hello", "text"}});
    startMail();
    form().changeFolder(MailFolder::Incoming);
    grid()->setFocus();
    // In an editable folder, Shift+Insert adds a message. In Incoming it adds none, and typing
    // into the read-only memo neither changes BODY nor starts an edit.
    QTest::keyClick(grid(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(allMessages().size(), 1);
    EXPECT_TRUE(memo()->isReadOnly());
    QTest::keyClicks(memo(), u"typed"_s);
    EXPECT_EQ(mail().value(u"BODY").toString(), u"text"_s);
    EXPECT_FALSE(mail().isEditing());
}

TEST_F(MailWindowTest, NewMessageIsOutgoingFromTheSenderWithTheRecipientCellCurrent)
{
    // The configured sender fills the FROM field of each new message.
    ASSERT_TRUE(settingsKey().writeString(u"SMTPMailSender"_s, u"Ann Smith"_s));
    startMail();
    form().changeFolder(MailFolder::Sended);
    click("MailNewButton");   // disabled in "Sended": nothing
    EXPECT_TRUE(allMessages().isEmpty());
    form().changeFolder(MailFolder::Outcoming);
    click("MailNewButton");
    ASSERT_EQ(allMessages().size(), 1);
    EXPECT_EQ(allMessages()[0][u"STATE"_s].toInt(), 1);
    EXPECT_EQ(allMessages()[0][u"FROM"_s].toString(), u"Ann Smith"_s);
    // After a new message, focus goes to the grid on the TO column, where editing in place is
    // allowed.
    EXPECT_EQ(form().focusWidget(), grid());
    EXPECT_EQ(grid()->columnField(grid()->currentColumn()), u"TO"_s);
    EXPECT_TRUE(grid()->canEditInPlace());

    // Shift+Insert in the grid, and the pop-up and main-menu items, all make one more.
    QTest::keyClick(grid(), Qt::Key_Insert, Qt::ShiftModifier);
    // Three more ways to add a message, giving four outgoing messages in all.
    item("MailGridNewItem")->trigger();
    action("MMCreateMailItem")->trigger();
    EXPECT_EQ(messagesIn(MailFolder::Outcoming).size(), 4);
}

TEST_F(MailWindowTest, DeleteMovesToDeletedThenRemovesAfterAsking)
{
    addMessages({{0, "a"}, {0, "b"}});
    startMail();
    form().changeFolder(MailFolder::Incoming);
    // Outside Deleted, a delete moves the message to Deleted without asking. In Deleted it asks
    // first, and answering No leaves both messages.
    click("MailDeleteButton");
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(column("FROM"), QStringList{u"b"_s});
    EXPECT_EQ(messagesIn(MailFolder::Deleted).size(), 1);

    form().changeFolder(MailFolder::Deleted);
    boxes.setDefaultAnswer(QMessageBox::No);
    click("MailDeleteButton");
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].text, u"Delete selected message?"_s);
    EXPECT_EQ(boxes.calls()[0].caption, u"Quillbook"_s);
    EXPECT_EQ(boxes.calls()[0].icon, QMessageBox::Question);
    EXPECT_EQ(allMessages().size(), 2);

    boxes.setDefaultAnswer(QMessageBox::Yes);
    // Answering Yes removes the record for good. The folder is then empty, and Delete is disabled
    // because there is no current message.
    click("MailDeleteButton");
    EXPECT_EQ(allMessages().size(), 1);
    EXPECT_TRUE(mail().isEmpty());
    EXPECT_FALSE(isOn("MailDeleteButton"));
}

TEST_F(MailWindowTest, SeveralSelectedMessagesMoveOrGoTogether)
{
    addMessages({{2, "a"}, {2, "b"}, {2, "c"}, {2, "d"}});
    startMail();
    form().changeFolder(MailFolder::Sended);
    // Ctrl+Delete moves rows 0, 1 and 3 of a, b, c, d to Deleted, leaving c. In Deleted the order
    // is a, b, d, so removing rows 0 and 2 leaves b, and two messages remain in all.
    selectRows({0, 1, 3});
    QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(column("FROM"), QStringList{u"c"_s});
    EXPECT_EQ(messagesIn(MailFolder::Deleted).size(), 3);

    form().changeFolder(MailFolder::Deleted);
    selectRows({0, 2});
    boxes.setDefaultAnswer(QMessageBox::Yes);
    action("MMDeleteMailItem")->trigger();
    EXPECT_EQ(column("FROM"), QStringList{u"b"_s});
    EXPECT_EQ(allMessages().size(), 2);
}

TEST_F(MailWindowTest, EditsOfTheCurrentMessageArePostedWhenTheFolderChanges)
{
    startMail();
    click("MailNewButton");
    memo()->setFocus();
    QTest::keyClicks(memo(), u"Hello"_s);
    EXPECT_TRUE(mail().isEditing());
    // Changing the folder posts the pending edit before the filter changes, so the typed body is
    // saved in Outcoming.
    form().changeFolder(MailFolder::Incoming);
    EXPECT_FALSE(mail().isEditing());
    EXPECT_EQ(messagesIn(MailFolder::Outcoming).value(0)[u"BODY"_s].toString(), u"Hello"_s);
}

TEST_F(MailWindowTest, HeaderStripShowsTheCurrentMessage)
{
    addMessages({{1, "Ann", "bob@example.org", "Plans"}});
    startMail();
    EXPECT_EQ(widget<QLabel>("MailFromDBText")->text(), u"Ann"_s);
    EXPECT_EQ(widget<QLabel>("MailToDBText")->text(), u"bob@example.org"_s);
    EXPECT_EQ(widget<QLabel>("MailSubjectDBText")->text(), u"Plans"_s);
}

TEST_F(MailWindowTest, ContactsButtonsStartAnOutgoingMessage)
{
    ASSERT_TRUE(settingsKey().writeString(u"SMTPMailSender"_s, u"Me"_s));
    startMail();
    form().changeFolder(MailFolder::Incoming);
    // With std::nullopt the SUBJECT stays empty, and a given value becomes the subject. Each call
    // switches to Outcoming and uses the configured sender.
    main->startOutgoingMessage(u"bob@example.org"_s, std::nullopt);
    main->startOutgoingMessage(u"pager@example.org"_s, u"12345"_s);
    EXPECT_EQ(form().folder(), MailFolder::Outcoming);
    const QList<QVariantMap> out = messagesIn(MailFolder::Outcoming);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0][u"TO"_s].toString(), u"bob@example.org"_s);
    EXPECT_TRUE(out[0][u"SUBJECT"_s].toString().isEmpty());
    EXPECT_EQ(out[1][u"SUBJECT"_s].toString(), u"12345"_s);
    EXPECT_EQ(out[1][u"FROM"_s].toString(), u"Me"_s);
}

// --- the body -------------------------------------------------------------------------------

TEST_F(MailWindowTest, BodyToolBarClipboardAndOneLevelUndo)
{
    startMail();
    click("MailNewButton");
    // Cut, undo and redo start disabled on an empty new message. Typing enables undo, and
    // selecting text enables cut and copy.
    EXPECT_FALSE(isOn("MailMemoCutButton"));
    EXPECT_FALSE(isOn("MailMemoUndoButton"));
    EXPECT_FALSE(isOn("MailMemoRedoButton"));
    memo()->setFocus();
    QTest::keyClicks(memo(), u"abc"_s);
    EXPECT_TRUE(isOn("MailMemoUndoButton"));
    memo()->selectAll();
    EXPECT_TRUE(isOn("MailMemoCutButton"));
    EXPECT_TRUE(isOn("MailMemoCopyButton"));

    // Undo is one level deep. After one undo it turns off and redo turns on; redo brings back the
    // text and swaps the two buttons again.
    click("MailMemoUndoButton");
    EXPECT_FALSE(isOn("MailMemoUndoButton"));
    EXPECT_TRUE(isOn("MailMemoRedoButton"));
    const QString undone = memo()->toPlainText();
    click("MailMemoRedoButton");
    EXPECT_EQ(memo()->toPlainText(), u"abc"_s);
    EXPECT_NE(undone, u"abc"_s);
    EXPECT_TRUE(isOn("MailMemoUndoButton"));
    EXPECT_FALSE(isOn("MailMemoRedoButton"));
}

TEST_F(MailWindowTest, BodyOpenReplacesTheTextAndSaveWritesIt)
{
    startMail();
    click("MailNewButton");
    const QString dir = qbtest::makeScratchDir(u"texts"_s);
    const QString source = dir + u"/in.txt"_s;
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("Привет\nline two\n");
    in.close();

    // The dialogs are members of the body editor, so the test can set their selection from
    // whenShown before the button opens them.
    QFileDialog &open = form().body().openDialog();
    EXPECT_EQ(open.defaultSuffix(), u"txt"_s);
    whenShown([&open, source] {
        open.selectFile(source);
        static_cast<QDialog &>(open).accept();
    });
    click("MailMemoOpenButton");
    // Opening a file replaces the body and posts the record, so no edit is left pending.
    EXPECT_FALSE(mail().isEditing());
    EXPECT_EQ(messagesIn(MailFolder::Outcoming).value(0)[u"BODY"_s].toString(), u"Привет\nline two\n"_s);

    QFileDialog &save = form().body().saveDialog();
    const QString target = dir + u"/out.txt"_s;
    whenShown([&save, target] {
        save.selectFile(target);
        static_cast<QDialog &>(save).accept();
    });
    click("MailMemoSaveButton");
    EXPECT_EQ(qbtest::fileBytes(target), QByteArray("Привет\nline two\n"));

    // A file where the folder must be: the old-style error, nothing else changes.
    const QString blocked = source + u"/out.txt"_s;
    // source is a regular file, so a path beneath it cannot be opened for writing; the result is
    // exactly one critical box.
    whenShown([&save, blocked] {
        save.selectFile(blocked);
        save.QDialog::done(QDialog::Accepted);   // past the dialog's own check of the name
    });
    click("MailMemoSaveButton");
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].text, u"Unable to open document"_s);
    EXPECT_EQ(boxes.calls()[0].icon, QMessageBox::Critical);
}

TEST_F(MailWindowTest, FreshInstallationShowsTheDesignFont)
{
    startMail();
    // A fresh installation has no stored font values, so the memo uses defaultMailFont at 8
    // points.
    EXPECT_EQ(memo()->font().family(), qb::defaultMailFont().family());
    EXPECT_EQ(memo()->font().pointSize(), 8);
}

TEST_F(MailWindowTest, FontIsStoredEvenWhenTheDialogIsCancelledAndReadBackAtStart)
{
    startMail();
    QFontDialog &dialog = form().body().fontDialog();
    // Even a cancelled font dialog writes all eight font values, the size as 8. The second half
    // overwrites some of them and reads them back after rebuilding the window and the data store.
    whenShown([&dialog] { dialog.reject(); });
    click("MailMemoFontButton");
    for (const char16_t *name : {u"MailFontName", u"MailFontCSet", u"MailFontSize", u"MailFontColor", u"MailFontBold",
                                 u"MailFontIta", u"MailFontUnd", u"MailFontSOut"})
        EXPECT_TRUE(settingsKey().hasValue(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(settingsKey().readInt(u"MailFontSize"_s).value, 8);

    ASSERT_TRUE(settingsKey().writeString(u"MailFontName"_s, u"DejaVu Serif"_s));
    ASSERT_TRUE(settingsKey().writeInt(u"MailFontSize"_s, 14));
    ASSERT_TRUE(settingsKey().writeInt(u"MailFontBold"_s, 1));
    ASSERT_TRUE(settingsKey().writeInt(u"MailFontColor"_s, 0x0000FF));   // red, as 0x00BBGGRR
    main->close();
    main.reset();
    data.reset();
    // Calling startMail after resetting main and data builds a new window, which reads the font
    // values again.
    startMail();
    EXPECT_EQ(memo()->font().family(), u"DejaVu Serif"_s);
    EXPECT_EQ(memo()->font().pointSize(), 14);
    EXPECT_TRUE(memo()->font().bold());
    EXPECT_EQ(memo()->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(MailWindowTest, OneMissingFontValueKeepsTheDesignFont)
{
    ASSERT_TRUE(settingsKey().writeString(u"MailFontName"_s, u"DejaVu Serif"_s));
    ASSERT_TRUE(settingsKey().writeInt(u"MailFontCSet"_s, 204));
    ASSERT_TRUE(settingsKey().writeInt(u"MailFontSize"_s, 14));
    ASSERT_TRUE(settingsKey().writeInt(u"MailFontColor"_s, 0));
    ASSERT_TRUE(settingsKey().writeInt(u"MailFontBold"_s, 1));
    // MailFontIta holds a string instead of a number. One bad value makes the window ignore the
    // whole stored font, so the size stays 8 and bold stays off even though 14 and 1 are stored.
    ASSERT_TRUE(settingsKey().writeString(u"MailFontIta"_s, u"yes"_s));   // mistyped
    ASSERT_TRUE(settingsKey().writeInt(u"MailFontUnd"_s, 0));
    ASSERT_TRUE(settingsKey().writeInt(u"MailFontSOut"_s, 0));
    startMail();
    EXPECT_EQ(memo()->font().pointSize(), 8);
    EXPECT_FALSE(memo()->font().bold());
}

// --- the message dialogs --------------------------------------------------------------------

TEST_F(MailWindowTest, AttachmentsOfAnOutgoingMessageAreChosenAndStoredOnOk)
{
    addMessages({{1, "me", "you", "files"}});
    startMail();
    const QString dir = qbtest::makeScratchDir(u"files"_s);
    QStringList paths;
    for (const char16_t *name : {u"a.txt", u"b.pdf", u"c.png"}) {
        QFile f(dir + u'/' + QString::fromUtf16(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        paths << QFileInfo(f).absoluteFilePath();
    }
    // The attachment dialog's callback reads result, so the first click is cancelled and the
    // second accepted. The file button adds c.png to the two typed paths; Rejected leaves
    // ATTACHMENT empty, and Accepted stores all three paths joined by newlines.
    int result = QDialog::Accepted;
    QFileDialog &files = form().attachDialog();
    answerDialogs([&](QDialog &dialog) {
        if (&dialog == &files) {
            files.setDirectory(dir);
            files.selectFile(paths[2]);
            return int(QDialog::Accepted);
        }
        EXPECT_EQ(dialog.windowTitle(), u"Attachment"_s);
        auto *memo = dialog.findChild<QPlainTextEdit *>(u"maMemo"_s);
        memo->setPlainText(paths[0] + u'\n' + paths[1]);
        dialog.findChild<QAbstractButton *>(u"maFileButton"_s)->click();
        EXPECT_EQ(memo->toPlainText(), paths.join(u'\n'));
        return result;
    });
    result = QDialog::Rejected;
    click("MailClipButton");
    EXPECT_TRUE(mail().value(u"ATTACHMENT").toString().isEmpty());
    result = QDialog::Accepted;
    click("MailClipButton");
    EXPECT_EQ(mail().value(u"ATTACHMENT").toString(), paths.join(u'\n'));
}

TEST_F(MailWindowTest, AttachmentsOfAReceivedMessageCannotBeChanged)
{
    // The seventh field is the attachment list, one file per line.
    addMessages({{0, "sender", "", "with files", "", "", "report.doc\nreport_1.doc"}});
    startMail();
    form().changeFolder(MailFolder::Incoming);
    answerDialogs([](QDialog &dialog) {
        auto *memo = dialog.findChild<QPlainTextEdit *>(u"maMemo"_s);
        EXPECT_EQ(memo->toPlainText(), u"report.doc\nreport_1.doc"_s);
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_FALSE(dialog.findChild<QAbstractButton *>(u"maCancelButton"_s)->isEnabled());
        EXPECT_FALSE(dialog.findChild<QAbstractButton *>(u"maFileButton"_s)->isEnabled());
        // This edit in the read-only memo is discarded: accepting the dialog keeps the stored
        // list.
        memo->setPlainText(u"changed"_s);
        return int(QDialog::Accepted);
    });
    action("MMClipItem")->trigger();
    EXPECT_EQ(mail().value(u"ATTACHMENT").toString(), u"report.doc\nreport_1.doc"_s);
}

TEST_F(MailWindowTest, HeaderAndKoi8ViewsShowTheMessageAndChangeNothing)
{
    // "абв" sent in KOI8-R and read as Windows-1251 bytes C1 C2 D7: "БВЧ".
    addMessages({{0, "x", "", "s", "БВЧ 12 ab", "Received: by test\nSubject: s"}});
    startMail();
    form().changeFolder(MailFolder::Incoming);
    QStringList seen;
    // One callback answers both views. It records each dialog's title and whichever memo that
    // dialog has; neither view changes the stored body.
    answerDialogs([&seen](QDialog &dialog) {
        for (const char16_t *name : {u"mhMemo", u"mKOIMemo"})
            if (auto *memo = dialog.findChild<QPlainTextEdit *>(QString::fromUtf16(name)))
                seen << dialog.windowTitle() + u": "_s + memo->toPlainText();
        return int(QDialog::Accepted);
    });
    click("MailHeaderButton");
    click("MailKOIButton");
    EXPECT_EQ(seen, (QStringList{u"Header: Received: by test\nSubject: s"_s, u"KOI8-R message: абв 12 ab"_s}));
    EXPECT_EQ(memo()->toPlainText(), u"БВЧ 12 ab"_s);
    EXPECT_EQ(mail().value(u"BODY").toString(), u"БВЧ 12 ab"_s);
}

TEST_F(MailWindowTest, PanelHeightIsKeptInTheSettings)
{
    // MailPos holds the grid height. The checks allow 2 pixels either way, and closing the window
    // writes the height back.
    ASSERT_TRUE(settingsKey().writeInt(u"MailPos"_s, 160));
    startMail();
    EXPECT_NEAR(grid()->height(), 160, 2);
    main->close();
    EXPECT_NEAR(settingsKey().readInt(u"MailPos"_s).value, 160, 2);
}
