/*
 * Builds the preferences dialog from a Settings value and writes the edits back. The constructor
 * asks five page builders for its tabs. Each builder creates its controls, seeds them from the
 * settings and keeps them in members, and copyTo later reads those same members field by field, so
 * it needs a constructed dialog that still exists. Small helpers create a control, give it its
 * object name and set its starting value in one expression. runPreferencesCommand joins the two:
 * it runs the dialog modally, copies back and stores the AutoSave flag on OK, and writes the
 * preferences after the dialog is gone.
 */
#include "shell/ConfigForm.h"

#include "platform/system/HelpViewer.h"
#include "shell/Settings.h"
#include "shell/SettingsStore.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qb {

namespace {

// The help topic the Help button opens through showHelp; pressing Help leaves the dialog open.
constexpr int HelpContext = 12;
// Upper bound of both port spin boxes. QSpinBox clamps a stored port above it, so a stored 10025
// shows as 9999 and copyTo writes 9999 back.
constexpr int MaxPort = 9999;
// Both line prefix fields accept at most this many characters.
constexpr int MaxPrefixLength = 3;

// The password field echoes an asterisk for every character, whatever the desktop style uses.
class AsteriskEchoStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Only the password-character hint is answered here; every other hint goes to the wrapped
    // style, so the field otherwise looks like the desktop's own.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Returns the same pointer with its static type kept, so a control can be created, named and
// assigned in one line.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The limit is set before the text, so stored text longer than maxLength is cut on entry: with a
// limit of 3, a stored "8101" shows as "810". The default of 32767 is QLineEdit's own limit.
QLineEdit *lineEdit(const char *name, const QString &text, int maxLength = 32767)
{
    auto *edit = named(new QLineEdit, name);
    edit->setMaxLength(maxLength);
    edit->setText(text);
    return edit;
}

// The range is set before the value because a new QSpinBox allows only 0 to 99. Setting 443 first
// would clamp it to 99 before the wider range applied.
QSpinBox *portEdit(const char *name, int value)
{
    auto *spin = named(new QSpinBox, name);
    spin->setRange(0, MaxPort);
    spin->setValue(value);
    return spin;
}

QCheckBox *checkBox(const char *name, const QString &caption, bool checked)
{
    // The caption's ampersand becomes the box's keyboard mnemonic.
    auto *box = named(new QCheckBox(caption), name);
    box->setChecked(checked);
    return box;
}

// A label whose mnemonic focuses its field.
void addRow(QFormLayout *form, const QString &caption, QWidget *field)
{
    auto *label = new QLabel(caption);
    label->setBuddy(field);
    form->addRow(label, field);
}

} // namespace

// The page builders run before the buttons are made and each of them fills members, so every
// control pointer copyTo uses is set by the end of the constructor.
TConfigForm::TConfigForm(const Settings &settings, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfigForm"));
    setWindowTitle(QStringLiteral("Preferences"));
    // Title and close button only, with no minimize or maximize buttons; the fixed-size hint
    // matches the layout constraint set below.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_pages = named(new QTabWidget, "cfgPageControl");
    m_pages->addTab(mailIdentificationPage(settings), QStringLiteral("Mail - identification"));
    m_pages->addTab(mailServersPage(settings), QStringLiteral("Mail - servers"));
    m_pages->addTab(mailDeliverancePage(settings), QStringLiteral("Mail - deliverance"));
    m_pages->addTab(phonePage(settings), QStringLiteral("Phone"));
    m_pages->addTab(generalPage(settings), QStringLiteral("General"));
    m_pages->setUsesScrollButtons(false);   // all five page tabs in view
    // The dialog always opens on the first mail page, whatever page was shown last time.
    m_pages->setCurrentIndex(0);

    auto *ok = named(new QPushButton(QStringLiteral("ОК")), "cfgOKButton");
    auto *cancel = named(new QPushButton(QStringLiteral("Cancel")), "cfgCancelButton");
    auto *help = named(new QPushButton(QStringLiteral("Help")), "cfgHelpButton");
    // Enter pressed in any field presses OK and accepts the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(HelpContext, this); });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    // The stretch keeps the three buttons packed at the top of their column when the pages are
    // taller than the buttons.
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget *TConfigForm::mailIdentificationPage(const Settings &s)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Each page builder both returns its page and stores its controls in the members copyTo reads.
    m_user = lineEdit("MailUserEdit", s.mailUser);
    m_password = lineEdit("MailPassEdit", s.mailPass);
    m_password->setEchoMode(QLineEdit::Password);
    // QWidget::setStyle does not take ownership, so the style is parented to the password field
    // and is deleted with it.
    auto *echoStyle = new AsteriskEchoStyle;
    echoStyle->setParent(m_password);
    m_password->setStyle(echoStyle);
    addRow(form, QStringLiteral("&User"), m_user);
    addRow(form, QStringLiteral("&Password"), m_password);
    return page;
}

QWidget *TConfigForm::mailServersPage(const Settings &s)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *incoming = new QGroupBox(QStringLiteral("Incoming mail"));
    auto *in = new QFormLayout(incoming);
    // Ports are spin boxes, so copyTo reads them with value() as integers.
    m_popHost = lineEdit("MailPOPHostEdit", s.popMailHost);
    m_popPort = portEdit("MailPOPPortEdit", s.popMailPort);
    addRow(in, QStringLiteral("&Host"), m_popHost);
    addRow(in, QStringLiteral("&Port"), m_popPort);

    auto *outgoing = new QGroupBox(QStringLiteral("Outcoming mail"));
    auto *out = new QFormLayout(outgoing);
    m_smtpHost = lineEdit("MailSMTPHostEdit", s.smtpMailHost);
    m_smtpPort = portEdit("MailSMTPPortEdit", s.smtpMailPort);
    m_smtpSender = lineEdit("MailSMTPSenderEdit", s.smtpMailSender);
    m_smtpAddress = lineEdit("MailSMTPAddressEdit", s.smtpMailAddress);
    addRow(out, QStringLiteral("H&ost"), m_smtpHost);
    addRow(out, QStringLiteral("Po&rt"), m_smtpPort);
    addRow(out, QStringLiteral("&Sender name"), m_smtpSender);
    addRow(out, QStringLiteral("Re&turn address"), m_smtpAddress);

    layout->addWidget(incoming);
    layout->addWidget(outgoing);
    layout->addStretch();
    return page;
}

QWidget *TConfigForm::mailDeliverancePage(const Settings &s)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_disconnect = checkBox("cfgMailDisconnectCheck", QStringLiteral("&Disconnect after delivery"), s.mailDisconnect);
    m_deleteOnRead = checkBox("cfgMailDeleteOnReadCheck", QStringLiteral("Delete &messages from server"),
                              s.mailDeleteOnRead);
    m_useMapi = checkBox("cfgMailUseMAPICheck", QStringLiteral("Use e&xternal mail client"), s.mailUseMAPI);
    layout->addWidget(m_disconnect);
    layout->addWidget(m_deleteOnRead);
    layout->addWidget(m_useMapi);
    layout->addStretch();
    return page;
}

QWidget *TConfigForm::phonePage(const Settings &s)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *prefixes = new QGroupBox(QStringLiteral("Line prefixes"));
    auto *grid = new QGridLayout(prefixes);
    // Prefixes are capped at MaxPrefixLength characters and shown 60 pixels wide below.
    m_outPrefix = lineEdit("cfgPrefOutEdit", s.outPrefics, MaxPrefixLength);
    m_cityPrefix = lineEdit("cfgPrefCityEdit", s.cityPrefics, MaxPrefixLength);
    m_useOutPrefix = checkBox("cfgPhoneUseOutPrefCheckBox", QStringLiteral("Use l&ocal prefix"), s.useOutPrefics);
    m_useCityPrefix = checkBox("cfgPhoneUseCityPrefCheckBox", QStringLiteral("Use lon&g-distance prefix"),
                               s.useCityPrefics);
    auto *outLabel = new QLabel(QStringLiteral("&local"));
    outLabel->setBuddy(m_outPrefix);
    auto *cityLabel = new QLabel(QStringLiteral("long-&distance"));
    cityLabel->setBuddy(m_cityPrefix);
    // Column 0 holds the label, column 1 the prefix field and column 2 its use box, one row per
    // prefix.
    grid->addWidget(outLabel, 0, 0);
    grid->addWidget(m_outPrefix, 0, 1);
    grid->addWidget(m_useOutPrefix, 0, 2);
    grid->addWidget(cityLabel, 1, 0);
    grid->addWidget(m_cityPrefix, 1, 1);
    grid->addWidget(m_useCityPrefix, 1, 2);
    m_outPrefix->setMaximumWidth(60);
    m_cityPrefix->setMaximumWidth(60);

    auto *mode = new QGroupBox(QStringLiteral("Dialing mode"));
    auto *modeLayout = new QHBoxLayout(mode);
    m_pulse = named(new QRadioButton(QStringLiteral("&Pulse")), "cfgPulseRadio");
    m_tone = named(new QRadioButton(QStringLiteral("&Tone")), "cfgToneRadio");
    // Both buttons are set explicitly so exactly one is checked. copyTo reads only m_pulse; an
    // unchecked pulse button means tone dialing.
    m_pulse->setChecked(s.pulseDial);
    m_tone->setChecked(!s.pulseDial);
    modeLayout->addWidget(m_pulse);
    modeLayout->addWidget(m_tone);
    modeLayout->addStretch();

    layout->addWidget(prefixes);
    layout->addWidget(mode);
    layout->addStretch();
    return page;
}

QWidget *TConfigForm::generalPage(const Settings &s)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_splash = checkBox("cfgSplashCheck", QStringLiteral("&Splash"), s.splash);
    m_toTray = checkBox("cfgToTrayCheckBox", QStringLiteral("&Minimixe to tray"), s.minimizeToTray);
    m_autoSave = checkBox("cfgAutoSaveCheck", QStringLiteral("&Save changes"), s.autoSave);
    layout->addWidget(m_splash);
    layout->addWidget(m_toTray);
    layout->addWidget(m_autoSave);
    layout->addStretch();
    return page;
}

// Reads every control back into the field it was seeded from. The tone button needs no field of
// its own because pulseDial false already means tone.
void TConfigForm::copyTo(Settings &s) const
{
    s.mailUser = m_user->text();
    s.mailPass = m_password->text();
    s.popMailHost = m_popHost->text();
    s.popMailPort = m_popPort->value();
    s.smtpMailHost = m_smtpHost->text();
    s.smtpMailPort = m_smtpPort->value();
    s.smtpMailSender = m_smtpSender->text();
    s.smtpMailAddress = m_smtpAddress->text();
    s.mailDisconnect = m_disconnect->isChecked();
    s.mailDeleteOnRead = m_deleteOnRead->isChecked();
    s.mailUseMAPI = m_useMapi->isChecked();
    s.outPrefics = m_outPrefix->text();
    s.cityPrefics = m_cityPrefix->text();
    s.useOutPrefics = m_useOutPrefix->isChecked();
    s.useCityPrefics = m_useCityPrefix->isChecked();
    s.pulseDial = m_pulse->isChecked();
    s.splash = m_splash->isChecked();
    s.minimizeToTray = m_toTray->isChecked();
    s.autoSave = m_autoSave->isChecked();
}

void runPreferencesCommand(Settings &settings, QWidget *parent)
{
    {
        // The inner block destroys the dialog before the preferences are written at the end.
        TConfigForm dialog(settings, parent);
        if (dialog.exec() == QDialog::Accepted) {
            dialog.copyTo(settings);
            // AutoSave is stored at once and on its own, apart from the full write below.
            SettingsStore::writeAutoSave(settings.autoSave);
        }
    }
    // After Cancel settings.autoSave still holds its earlier value, and that value decides whether
    // the unchanged preferences are written.
    if (settings.autoSave)
        SettingsStore::writePreferences(settings);
}

} // namespace qb
