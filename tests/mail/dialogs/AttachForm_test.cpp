/*
 * Checks the attachments dialog, which is built from a newline-separated list of paths, a flag
 * saying whether the message is outgoing, and a callable that returns chosen files. Only an
 * outgoing message gets an editable list, an enabled Cancel button and an enabled Attach...
 * button. The tests cover the widget names, the texts and the default button, how chosen files are
 * appended as new lines, the OK, Cancel and Return outcomes, and that Help leaves the dialog open.
 */
#include "calendar/DialogTesting.h"

#include "mail/MailAttachForm.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace dialogtest;
using qb::TmattachForm;

namespace {

// Two paths with no final line break; several cases below append to it.
const QString Saved = QStringLiteral("/home/anna/Attach/report.pdf\n/home/anna/Attach/photo.jpg");

// Passed as the chooser where it must never run; if it is called, the test fails instead of
// returning files.
QStringList noFiles()
{
    ADD_FAILURE() << "files chosen while Attach... is disabled";
    return {};
}

} // namespace

TEST(AttachmentsDialog, ShowsTheListWithItsNamesAndTexts)
{
    TmattachForm dialog(Saved, true, noFiles);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Attachment"));
    expectDialogFrame(dialog);
    expectCentredOnScreen(dialog);
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    QPlainTextEdit *memo = child<QPlainTextEdit>(dialog, "maMemo");
    ASSERT_EQ(memo, dialog.memo());
    EXPECT_EQ(memo->toPlainText(), Saved);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(dialog.text(), Saved);

    const struct {
        const char *name;
        const char *text;
        QPushButton *button;
    } buttons[] = {
        {"maOKButton", "OK", dialog.okButton()},
        {"maCancelButton", "Cancel", dialog.cancelButton()},
        {"maHelpButton", "Help", dialog.helpButton()},
        {"maFileButton", "Attach...", dialog.fileButton()},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        ASSERT_EQ(child<QPushButton>(dialog, b.name), b.button);
        EXPECT_EQ(b.button->text(), QString::fromLatin1(b.text));
        // Only OK is the default button, so Return accepts.
        EXPECT_EQ(b.button->isDefault(), b.button == dialog.okButton());
    }
}

TEST(AttachmentsDialog, OnlyAMessageBeingWrittenCanHaveItsListChanged)
{
    // Runs the same checks once for a received message and once for an outgoing one.
    for (const bool outgoing : {false, true}) {
        SCOPED_TRACE(outgoing ? "outgoing" : "received");
        TmattachForm dialog(Saved, outgoing, [] { return QStringList{QStringLiteral("/tmp/x")}; });
        ASSERT_TRUE(showActive(dialog));
        EXPECT_EQ(dialog.memo()->isReadOnly(), !outgoing);
        EXPECT_EQ(dialog.cancelButton()->isEnabled(), outgoing);
        EXPECT_EQ(dialog.fileButton()->isEnabled(), outgoing);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        EXPECT_TRUE(dialog.helpButton()->isEnabled());

        dialog.memo()->setFocus();
        dialog.memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog.memo(), QStringLiteral("!"));
        // Typing "!" at the end changes the text only when the list is editable.
        EXPECT_EQ(dialog.text(), outgoing ? Saved + QStringLiteral("!") : Saved);
    }
}

TEST(AttachmentsDialog, AttachAddsEachChosenFileOnALineOfItsOwn)
{
    const QStringList chosen{QStringLiteral("/home/anna/a.txt"), QStringLiteral("/home/anna/b c.odt"),
                             QStringLiteral("/media/usb/Фото/d.png")};
    const QString lines = chosen.join(u'\n');
    // A break is inserted before the new lines only when the existing text lacks one, and an empty
    // list gets none. For example, Saved + "\n" and Saved both end up as Saved + "\n" + lines.
    const struct {
        const char *what;
        QString before;
        QString after;
    } cases[] = {
        {"empty list", QString(), lines},
        {"list without a final line break", Saved, Saved + u'\n' + lines},
        {"list with a final line break", Saved + u'\n', Saved + u'\n' + lines},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        TmattachForm dialog(c.before, true, [&] {
            ++asked;
            return chosen;
        });
        ASSERT_TRUE(showActive(dialog));
        click(dialog.fileButton());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dialog.text(), c.after);
        // The block count equals the number of breaks plus one, so no empty line is left behind.
        // Three files added to an empty list give two breaks and three blocks.
        EXPECT_EQ(dialog.memo()->document()->blockCount(), int(c.after.count(u'\n')) + 1);
    }
}

// An empty result from the chooser must leave the existing text untouched.
TEST(AttachmentsDialog, ChoosingNothingChangesNothing)
{
    int asked = 0;
    TmattachForm dialog(Saved, true, [&] {
        ++asked;
        return QStringList();
    });
    ASSERT_TRUE(showActive(dialog));
    click(dialog.fileButton());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.text(), Saved);
}

TEST(AttachmentsDialog, OkAcceptsAndCancelRejects)
{
    {
        TmattachForm dialog(Saved, true, [] { return QStringList{QStringLiteral("/tmp/new")}; });
        ASSERT_TRUE(showActive(dialog));
        click(dialog.fileButton());
        click(dialog.okButton());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.text(), Saved + QStringLiteral("\n/tmp/new"));
    }
    {
        // An empty function as the chooser disables Attach... even for an outgoing message.
        TmattachForm dialog(Saved, true, {});
        EXPECT_FALSE(dialog.fileButton()->isEnabled()); // nothing to choose files with
        ASSERT_TRUE(showActive(dialog));
        click(dialog.cancelButton());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        TmattachForm dialog(Saved, false, noFiles);
        ASSERT_TRUE(showActive(dialog));
        // Read-only dialog: Return still reaches the default OK button and accepts.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST(AttachmentsDialog, HelpOpensTheAttachmentsPage)
{
    TmattachForm dialog(Saved, false, noFiles);
    ASSERT_TRUE(showActive(dialog));
    expectHelpOpens(dialog.helpButton(), 20);
    // Opening help must not close the dialog.
    EXPECT_TRUE(dialog.isVisible());
}
