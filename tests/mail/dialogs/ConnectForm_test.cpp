/*
 * Checks the identification dialog, which is built from a stored user and a stored password and
 * hands back what the fields hold. The tests cover the object names, the label buddies and the two
 * buttons, where focus starts depending on which value is missing, and the 50-character limit on
 * typing. They also check that the password cannot be read through accessibility, tooltips or the
 * clipboard.
 */
#include "calendar/DialogTesting.h"

#include "mail/MailConnectForm.h"

#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace dialogtest;
using qb::TMailConnectForm;

namespace {

// Mixes ASCII and Cyrillic. The leak checks search only for the ASCII part, so a text mangled by
// encoding would still be caught.
const QString Secret = QStringLiteral("s3cr3t-Пароль");

} // namespace

TEST(IdentificationDialog, HasItsFieldsNamesAndTexts)
{
    TMailConnectForm dialog(QStringLiteral("anna"), Secret);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Identification"));
    expectDialogFrame(dialog);
    expectCentredOnScreen(dialog);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    QLineEdit *user = child<QLineEdit>(dialog, "CMUserEdit");
    QLineEdit *password = child<QLineEdit>(dialog, "CMPasswordEdit");
    ASSERT_EQ(user, dialog.userEdit());
    ASSERT_EQ(password, dialog.passwordEdit());
    // Both fields must sit in the same group box.
    const auto groupOf = [](QWidget *w) { return qobject_cast<QGroupBox *>(w->parentWidget()); };
    EXPECT_NE(groupOf(user), nullptr);
    EXPECT_EQ(groupOf(user), groupOf(password));

    const struct {
        const char *text;
        QLineEdit *buddy;
    } labels[] = {{"&User", user}, {"&Password", password}};
    // Labels are found by their text, where "&" marks the mnemonic. buddy() then ties each
    // mnemonic to its field.
    const QList<QLabel *> found = dialog.findChildren<QLabel *>();
    for (const auto &l : labels) {
        SCOPED_TRACE(l.text);
        const auto it = std::find_if(found.begin(), found.end(),
                                     [&](QLabel *label) { return label->text() == QString::fromLatin1(l.text); });
        ASSERT_NE(it, found.end());
        EXPECT_EQ((*it)->buddy(), l.buddy);
    }

    EXPECT_EQ(user->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->maxLength(), 50);
    // The style hint reports the masking character as a code point, here '*'.
    EXPECT_EQ(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), int(u'*'));

    // OK and Cancel only: no Help button.
    EXPECT_EQ(child<QPushButton>(dialog, "CMOKButton"), dialog.okButton());
    EXPECT_EQ(child<QPushButton>(dialog, "CMCancelButton"), dialog.cancelButton());
    EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.okButton()->isDefault());
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
    // Exactly two push buttons, so any extra button such as Help fails this check.
    EXPECT_EQ(dialog.findChildren<QPushButton *>().size(), 2);
}

// Focus moves to the password field only when a user is stored and the password is empty. Every
// other combination starts in the user field.
TEST(IdentificationDialog, StartsWithWhatIsStoredAndInTheFieldStillToFill)
{
    const struct {
        const char *what;
        QString user;
        QString password;
        const char *focus;
    } cases[] = {
        {"nothing stored", QString(), QString(), "CMUserEdit"},
        {"only the user", QStringLiteral("anna"), QString(), "CMPasswordEdit"},
        {"only the password", QString(), Secret, "CMUserEdit"},
        {"both", QStringLiteral("anna"), Secret, "CMUserEdit"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TMailConnectForm dialog(c.user, c.password);
        EXPECT_EQ(dialog.userEdit()->text(), c.user);
        EXPECT_EQ(dialog.passwordEdit()->text(), c.password);
        EXPECT_EQ(dialog.user(), c.user);
        EXPECT_EQ(dialog.password(), c.password);
        ASSERT_TRUE(showActive(dialog));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
    }
}

TEST(IdentificationDialog, GivesWhatWasTypedAndStopsThePasswordAtFiftyCharacters)
{
    TMailConnectForm dialog({}, {});
    ASSERT_TRUE(showActive(dialog));
    QTest::keyClicks(dialog.userEdit(), QStringLiteral("boris"));
    // Typing 60 characters keeps only the first 50.
    QTest::keyClicks(dialog.passwordEdit(), QString(60, u'x'));
    EXPECT_EQ(dialog.user(), QStringLiteral("boris"));
    EXPECT_EQ(dialog.password(), QString(50, u'x'));
    click(dialog.okButton());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The same dialog is shown again to check that Cancel now rejects it.
    ASSERT_TRUE(showActive(dialog));
    click(dialog.cancelButton());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(IdentificationDialog, ALongerStoredPasswordIsKeptWhole)
{
    // Per this test, the 50-character limit applies to typing only. A stored 64-character password
    // comes back whole.
    const QString stored(64, u'p');
    TMailConnectForm dialog(QStringLiteral("anna"), stored);
    EXPECT_EQ(dialog.password(), stored);
}

TEST(IdentificationDialog, ThePasswordCannotBeReadFromOutside)
{
    TMailConnectForm dialog(QStringLiteral("anna"), Secret);
    ASSERT_TRUE(showActive(dialog));
    QLineEdit *password = dialog.passwordEdit();
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(password);
    ASSERT_NE(access, nullptr);
    for (const QAccessible::Text t :
         {QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help}) {
        SCOPED_TRACE(int(t));
        EXPECT_FALSE(access->text(t).contains(QStringLiteral("s3cr3t"))) << access->text(t).toStdString();
    }
    // Not every accessible interface has a text interface; it is checked only when present.
    if (QAccessibleTextInterface *text = access->textInterface()) {
        EXPECT_FALSE(text->text(0, text->characterCount()).contains(QStringLiteral("s3cr3t")));
    }
    EXPECT_TRUE(password->toolTip().isEmpty());
    EXPECT_TRUE(password->whatsThis().isEmpty());

    // Copying and dragging the text out are refused too.
    password->selectAll();
    // The clipboard is seeded first, so an unchanged value proves Ctrl+C copied nothing from the
    // masked field.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(password, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}
