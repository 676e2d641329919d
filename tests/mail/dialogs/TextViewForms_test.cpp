/*
 * Checks the two read-only text dialogs, one for a message header and one for a message body
 * re-read as KOI8-R, through a shared table of cases. Each case builds a fresh dialog and names
 * its caption, the object names of its memo and buttons, the help context and the exact text the
 * memo must show. Both tests loop over the same cases, so any new text dialog needs only another
 * table entry.
 */
#include "calendar/DialogTesting.h"

#include "mail/MailHeaderForm.h"
#include "mail/MailKoiForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>

#include <memory>

using namespace dialogtest;

namespace {

// Lines are separated by bare LF, and the header case expects the memo to show this exact string,
// unchanged.
const QString Head = QStringLiteral("Return-Path: <anna@example.org>\n"
                                    "Received: from mx.example.org by pop.example.net with ESMTP id 42; "
                                    "Tue, 2 Mar 2021 10:00:00 +0300\n"
                                    "From: Anna <anna@example.org>\nSubject: Hello");

// "Привет, Anna" in KOI8-R, as the reader stored it: read as Windows-1251.
QString koiBody()
{
    // A stateless decoder carries nothing over between calls, so every call decodes the bytes from
    // a clean start.
    QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4, Anna\r\n"));
}

// One entry per dialog: make builds a new dialog for each use, so every loop pass starts from a
// dialog that has never been shown or closed.
struct ViewCase {
    const char *what;
    std::function<std::unique_ptr<QDialog>()> make;
    const char *caption;
    const char *memo;
    const char *close;
    const char *help;
    int helpContext;
    QString shown;
};

std::vector<ViewCase> viewCases()
{
    return {
        {"header", [] { return std::make_unique<qb::TmheaderForm>(Head); }, "Header", "mhMemo", "mhOKButton",
         "mhHelpButton", 24, Head},
        {"KOI8-R", [] { return std::make_unique<qb::TmKOIForm>(koiBody()); }, "KOI8-R message", "mKOIMemo",
         "mKOIOKButton", "mKOIHelpButton", 24, QStringLiteral(u"Привет, Anna\n")},
    };
}

} // namespace

TEST(MessageTextDialogs, ShowTheTextReadOnlyWithTheirNamesAndTexts)
{
    for (const ViewCase &c : viewCases()) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.caption));
        expectDialogFrame(*dialog);
        expectCentredOnScreen(*dialog);
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

        QPlainTextEdit *memo = child<QPlainTextEdit>(*dialog, c.memo);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->toPlainText(), c.shown);
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        QPushButton *close = child<QPushButton>(*dialog, c.close);
        QPushButton *help = child<QPushButton>(*dialog, c.help);
        ASSERT_TRUE(close && help);
        EXPECT_EQ(close->text(), QStringLiteral("Close"));
        EXPECT_TRUE(close->isDefault());
        EXPECT_EQ(help->text(), QStringLiteral("Help"));
        // Exactly two push buttons exist, Close and Help.
        EXPECT_EQ(dialog->findChildren<QPushButton *>().size(), 2);

        // Typing changes nothing; the text can still be selected and copied.
        ASSERT_TRUE(showActive(*dialog));
        memo->setFocus();
        // Typing into the read-only memo must leave its text unchanged.
        QTest::keyClicks(memo, QStringLiteral("xyz"));
        EXPECT_EQ(memo->toPlainText(), c.shown);
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        // QTextCursor::selectedText returns line breaks as U+2029 paragraph separators, so the
        // expected text has its newlines swapped before the comparison.
        EXPECT_EQ(memo->textCursor().selectedText(), QString(c.shown).replace(u'\n', QChar::ParagraphSeparator));
    }
}

TEST(MessageTextDialogs, CloseAndHelp)
{
    for (const ViewCase &c : viewCases()) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QDialog> dialog = c.make();
        ASSERT_TRUE(showActive(*dialog));
        expectHelpOpens(child<QPushButton>(*dialog, c.help), c.helpContext);
        // Opening help must not close the dialog.
        EXPECT_TRUE(dialog->isVisible());
        click(child<QPushButton>(*dialog, c.close));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);

        // Enter closes it too, from the text as well.
        ASSERT_TRUE(showActive(*dialog));
        child<QPlainTextEdit>(*dialog, c.memo)->setFocus();
        // The key goes to whichever widget really has the focus, so this checks that Return typed
        // in the memo reaches the default Close button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    }
}
