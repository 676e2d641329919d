/*
 * Tests the preferences dialog and the command that runs it. Direct tests build a TConfigForm from
 * a Settings object, then check that each control shows its setting and that copyTo writes every
 * control back. Command tests run runPreferencesCommand modally and answer the dialog from a
 * zero-delay timer queued just before the call. They then compare the in-memory Settings with the
 * values in the settings registry key. Taken together, the command tests cover when the command
 * writes to the store, and what it writes, on OK and on Cancel with save changes on or off.
 */
#include "platform/registry/RegistryKey.h"
#include "platform/system/HelpViewer.h"
#include "platform/system/MessageBoxRecorder.h"
#include "shell/ConfigForm.h"
#include "shell/Settings.h"
#include "shell/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using qb::Settings;
using qb::TConfigForm;

namespace {

// Finds a descendant widget by object name. If none matches, it records a non-fatal failure naming
// the object and returns null, so a test that must go on uses ASSERT first, as the tab-widget
// check does.
template <typename W>
W *child(QWidget *dialog, const char *name)
{
    W *w = dialog->findChild<W *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Runs the preferences command with `interact` applied to the dialog once it is shown.
void runWithDialog(Settings &settings, const std::function<void(TConfigForm *)> &interact)
{
    // The timer is queued before the command because the command blocks in the dialog's modal
    // loop. The zero-delay callback fires from inside that loop, when the active modal widget is
    // the dialog.
    QTimer::singleShot(0, [interact] {
        auto *dialog = qobject_cast<TConfigForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        interact(dialog);
    });
    qb::runPreferencesCommand(settings, nullptr);
}

qb::RegistryKey storeKey()
{
    // Opens the key the settings store uses, creating it if needed. Tests call this before running
    // the command so that the store can be written.
    std::optional<qb::RegistryKey> key = qb::RegistryKey::create(qb::SettingsStore::keyPath());
    EXPECT_TRUE(key);
    return *key;
}

// Only the value field of the read result is kept, so a missing value reads as whatever that field
// holds, not as a failure.
QString storedString(const char *name) { return storeKey().readString(QString::fromLatin1(name)).value; }
int storedInt(const char *name) { return storeKey().readInt(QString::fromLatin1(name)).value; }

} // namespace

TEST(ConfigForm, ShowsEverySettingOnItsPage)
{
    // These values differ from the defaults, so each check below proves the control was loaded
    // from the Settings and not left at its initial state.
    Settings s;
    s.mailUser = QStringLiteral("ann");
    s.popMailPort = 995;
    s.outPrefics = QStringLiteral("9");
    s.pulseDial = false;
    s.minimizeToTray = true;
    TConfigForm dialog(s);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
    auto *pages = child<QTabWidget>(&dialog, "cfgPageControl");
    ASSERT_TRUE(pages);
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i)
        titles << pages->tabText(i);
    EXPECT_EQ(titles, (QStringList{u"Mail - identification"_s, u"Mail - servers"_s, u"Mail - deliverance"_s, u"Phone"_s,
                                   u"General"_s}));
    // The dialog opens on the first page, the mail identification one.
    EXPECT_EQ(pages->currentIndex(), 0);

    EXPECT_EQ(child<QLineEdit>(&dialog, "MailUserEdit")->text(), QStringLiteral("ann"));
    EXPECT_EQ(child<QSpinBox>(&dialog, "MailPOPPortEdit")->value(), 995);
    EXPECT_EQ(child<QSpinBox>(&dialog, "MailSMTPPortEdit")->maximum(), 9999);
    EXPECT_EQ(child<QLineEdit>(&dialog, "cfgPrefOutEdit")->text(), QStringLiteral("9"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "cfgPrefOutEdit")->maxLength(), 3);
    EXPECT_EQ(child<QLineEdit>(&dialog, "cfgPrefCityEdit")->maxLength(), 3);
    // With pulseDial false the tone radio is the checked one, so the pair acts as a single
    // boolean.
    EXPECT_TRUE(child<QRadioButton>(&dialog, "cfgToneRadio")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&dialog, "cfgPulseRadio")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&dialog, "cfgToTrayCheckBox")->isChecked());
    EXPECT_EQ(child<QCheckBox>(&dialog, "cfgToTrayCheckBox")->text(), QStringLiteral("&Minimixe to tray"));
    EXPECT_EQ(child<QPushButton>(&dialog, "cfgOKButton")->text(), QStringLiteral("ОК"));
    EXPECT_TRUE(child<QPushButton>(&dialog, "cfgOKButton")->isDefault());

    auto *password = child<QLineEdit>(&dialog, "MailPassEdit");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // The mask character comes from the style hint, so the check asks the widget's own style
    // rather than assuming the platform default.
    EXPECT_EQ(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), int('*'));
}

TEST(ConfigForm, OkCopiesEveryControlBack)
{
    // Every control is set to a value different from what the default Settings would load, so a
    // field that copyTo skipped would fail its check.
    Settings s;
    TConfigForm dialog(s);
    child<QLineEdit>(&dialog, "MailUserEdit")->setText(QStringLiteral("bob"));
    child<QLineEdit>(&dialog, "MailPassEdit")->setText(QStringLiteral("s3cret"));
    child<QLineEdit>(&dialog, "MailPOPHostEdit")->setText(QStringLiteral("pop.example.org"));
    child<QSpinBox>(&dialog, "MailPOPPortEdit")->setValue(1110);
    child<QLineEdit>(&dialog, "MailSMTPHostEdit")->setText(QStringLiteral("smtp.example.org"));
    child<QSpinBox>(&dialog, "MailSMTPPortEdit")->setValue(2525);
    child<QLineEdit>(&dialog, "MailSMTPSenderEdit")->setText(QStringLiteral("Bob B."));
    child<QLineEdit>(&dialog, "MailSMTPAddressEdit")->setText(QStringLiteral("bob@example.org"));
    child<QCheckBox>(&dialog, "cfgMailDisconnectCheck")->setChecked(true);
    child<QCheckBox>(&dialog, "cfgMailDeleteOnReadCheck")->setChecked(false);
    child<QCheckBox>(&dialog, "cfgMailUseMAPICheck")->setChecked(true);
    child<QLineEdit>(&dialog, "cfgPrefOutEdit")->setText(QStringLiteral("0"));
    child<QLineEdit>(&dialog, "cfgPrefCityEdit")->setText(QStringLiteral("8"));
    child<QCheckBox>(&dialog, "cfgPhoneUseOutPrefCheckBox")->setChecked(true);
    child<QCheckBox>(&dialog, "cfgPhoneUseCityPrefCheckBox")->setChecked(true);
    // Checking tone is how pulseDial becomes false; there is no separate control for pulse off.
    child<QRadioButton>(&dialog, "cfgToneRadio")->setChecked(true);
    child<QCheckBox>(&dialog, "cfgSplashCheck")->setChecked(false);
    child<QCheckBox>(&dialog, "cfgToTrayCheckBox")->setChecked(true);
    child<QCheckBox>(&dialog, "cfgAutoSaveCheck")->setChecked(false);

    Settings out;
    dialog.copyTo(out);
    EXPECT_EQ(out.mailUser, QStringLiteral("bob"));
    EXPECT_EQ(out.mailPass, QStringLiteral("s3cret"));
    EXPECT_EQ(out.popMailHost, QStringLiteral("pop.example.org"));
    EXPECT_EQ(out.popMailPort, 1110);
    EXPECT_EQ(out.smtpMailHost, QStringLiteral("smtp.example.org"));
    EXPECT_EQ(out.smtpMailPort, 2525);
    EXPECT_EQ(out.smtpMailSender, QStringLiteral("Bob B."));
    EXPECT_EQ(out.smtpMailAddress, QStringLiteral("bob@example.org"));
    EXPECT_TRUE(out.mailDisconnect);
    EXPECT_FALSE(out.mailDeleteOnRead);
    EXPECT_TRUE(out.mailUseMAPI);
    EXPECT_EQ(out.outPrefics, QStringLiteral("0"));
    EXPECT_EQ(out.cityPrefics, QStringLiteral("8"));
    EXPECT_TRUE(out.useOutPrefics);
    EXPECT_TRUE(out.useCityPrefics);
    EXPECT_FALSE(out.pulseDial);
    EXPECT_FALSE(out.splash);
    EXPECT_TRUE(out.minimizeToTray);
    EXPECT_FALSE(out.autoSave);
}

TEST(PreferencesCommand, OkWithSaveChangesStoresThePreferences)
{
    // Creates the key first; without it the write fails with a registry error box, as the
    // missing-key test shows.
    storeKey();
    Settings s;
    // Default Settings leave save changes on, as the cancel tests rely on, so OK writes every
    // value to the store.
    runWithDialog(s, [](TConfigForm *d) {
        child<QLineEdit>(d, "MailUserEdit")->setText(QStringLiteral("carol"));
        child<QLineEdit>(d, "MailPassEdit")->setText(QStringLiteral("pa55"));
        child<QPushButton>(d, "cfgOKButton")->click();
    });
    EXPECT_EQ(s.mailUser, QStringLiteral("carol"));
    EXPECT_EQ(storedString("MailUser"), QStringLiteral("carol"));
    // The password is never stored as typed, and reads back the same.
    EXPECT_NE(storedString("MailPass"), QStringLiteral("pa55"));
    Settings reread;
    qb::SettingsStore::read(reread);
    EXPECT_EQ(reread.mailPass, QStringLiteral("pa55"));
}

TEST(PreferencesCommand, CancelWithSaveChangesRewritesTheUnchangedValues)
{
    // A value written behind the program's back. After Cancel it must be overwritten by the
    // in-memory value.
    storeKey().writeString(QStringLiteral("MailUser"), QStringLiteral("changed elsewhere"));
    Settings s;
    s.mailUser = QStringLiteral("in memory");
    runWithDialog(s, [](TConfigForm *d) {
        child<QLineEdit>(d, "MailUserEdit")->setText(QStringLiteral("typed then cancelled"));
        child<QPushButton>(d, "cfgCancelButton")->click();
    });
    // Cancel discards the typed text, so the running Settings keep their old value.
    EXPECT_EQ(s.mailUser, QStringLiteral("in memory"));
    // With save changes on, Cancel still writes the unchanged in-memory values over the store.
    EXPECT_EQ(storedString("MailUser"), QStringLiteral("in memory"));
}

TEST(PreferencesCommand, CancelWithoutSaveChangesWritesNothing)
{
    storeKey().writeString(QStringLiteral("MailUser"), QStringLiteral("stored"));
    Settings s;
    // With save changes off, Cancel must leave the store alone, down to not creating the AutoSave
    // value.
    s.autoSave = false;
    s.mailUser = QStringLiteral("in memory");
    runWithDialog(s, [](TConfigForm *d) { child<QPushButton>(d, "cfgCancelButton")->click(); });
    EXPECT_EQ(storedString("MailUser"), QStringLiteral("stored"));
    EXPECT_FALSE(storeKey().hasValue(QStringLiteral("AutoSave")));
}

TEST(PreferencesCommand, ClearingSaveChangesStoresOnlyThatAtOnce)
{
    storeKey().writeString(QStringLiteral("MailUser"), QStringLiteral("stored"));
    // AutoSave starts as 1 in the store, so the 0 read afterwards can only come from this run.
    storeKey().writeInt(QStringLiteral("AutoSave"), 1);
    Settings s;
    runWithDialog(s, [](TConfigForm *d) {
        child<QLineEdit>(d, "MailUserEdit")->setText(QStringLiteral("for this run only"));
        child<QCheckBox>(d, "cfgAutoSaveCheck")->setChecked(false);
        child<QPushButton>(d, "cfgOKButton")->click();
    });
    // Only the AutoSave flag reaches the store; the edited user name stays in memory for this run.
    EXPECT_EQ(storedInt("AutoSave"), 0);
    EXPECT_EQ(storedString("MailUser"), QStringLiteral("stored"));
    // The running program uses the new values.
    EXPECT_EQ(s.mailUser, QStringLiteral("for this run only"));
    EXPECT_FALSE(s.autoSave);
}

TEST(PreferencesCommand, MissingKeyWhenWritingShowsTheRegistryError)
{
    // Records the message boxes raised while it lives, so the test can count them instead of
    // waiting on them.
    qb::ScopedMessageBoxRecorder boxes;
    Settings s;   // the key was never created in this fresh settings folder
    // Cancel with save changes on still tries to write, and that write meets the missing key.
    runWithDialog(s, [](TConfigForm *d) { child<QPushButton>(d, "cfgCancelButton")->click(); });
    // Exactly one box is shown, so the error is not repeated for each setting.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Error in system registry"));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
}

TEST(ConfigForm, HelpOpensItsPage)
{
    Settings s;
    TConfigForm dialog(s);
    child<QPushButton>(&dialog, "cfgHelpButton")->click();
    // The help window is created on demand by the click.
    ASSERT_TRUE(qb::helpWindow());
    EXPECT_EQ(qb::helpWindow()->currentPage(), qb::helpPageUrl(12));
}
