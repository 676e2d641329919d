/*
 * Tests the file and font dialogs that qb::SharedDialogs builds for an owner widget. The file
 * dialog tests cover filters, default suffix, object names and file mode. The font dialog tests
 * cover the starting font and how the last accepted font is remembered. Each test makes its own
 * owner, so no dialog state carries over between tests.
 */
#include "NotePanelFixture.h"

#include <QFontDatabase>

// The dialogs every note panel shares.

TEST(SharedDialogs, FileDialogsOfferRichTextThenTextAndAddTxt)
{
    QWidget owner;
    qb::SharedDialogs dialogs(&owner);
    // Both file dialogs must meet the same expectations, and the list comparison is ordered, so
    // rich text has to come before plain text.
    for (QFileDialog *dialog : {&dialogs.openDialog(), &dialogs.saveDialog()}) {
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{QStringLiteral("Rich Text documents (*.rtf)"), QStringLiteral("Text documents (*.txt)")}));
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("txt"));
    }
    EXPECT_EQ(dialogs.openDialog().objectName(), QStringLiteral("MainOpenDialog"));
    EXPECT_EQ(dialogs.saveDialog().objectName(), QStringLiteral("MainSaveDialog"));
    // Only the open dialog's mode is checked: it has to pick one file that already exists.
    EXPECT_EQ(dialogs.openDialog().fileMode(), QFileDialog::ExistingFile);
}

TEST(SharedDialogs, FontDialogStartsWithTenPointMsSansSerifOrItsStandIn)
{
    QWidget owner;
    qb::SharedDialogs dialogs(&owner);
    const QFont font = dialogs.fontDialog().currentFont();
    EXPECT_EQ(dialogs.fontDialog().objectName(), QStringLiteral("MainFontDialog"));
    EXPECT_EQ(font.pointSize(), 10);
    // Where the old font is missing, an installed family stands in for it.
    EXPECT_TRUE(font.family() == QStringLiteral("MS Sans Serif") || QFontDatabase::hasFamily(font.family()))
        << qPrintable(font.family());
}

TEST(SharedDialogs, TheFontChosenLastIsOfferedNextTime)
{
    QWidget owner;
    qb::SharedDialogs dialogs(&owner);
    QFontDialog &dialog = dialogs.fontDialog();
    const QFont chosen(QStringLiteral("DejaVu Sans"), 15);
    // The callback has to act on the dialog while chooseFont is waiting for an answer, so it is
    // queued before each call.
    NotePanelFixture::whenShown([&] {
        dialog.setCurrentFont(chosen);
        dialog.accept();
    });
    ASSERT_TRUE(dialogs.chooseFont().has_value());
    NotePanelFixture::whenShown([&] { dialog.reject(); });
    EXPECT_FALSE(dialogs.chooseFont().has_value());
    // The third call checks that the earlier rejection did not reset the offered font, so the
    // 15-point font accepted first is still offered.
    int offered = 0;
    NotePanelFixture::whenShown([&] {
        offered = dialog.currentFont().pointSize();
        dialog.reject();
    });
    dialogs.chooseFont();
    EXPECT_EQ(offered, 15);
}
