/*
 * A modal dialog that collects a time server, a port and a time-out, and on Start launches one
 * ClockSynchronization while the dialog stays open. m_run tracks that run: Start does nothing
 * while it is set, the Start button is disabled until the run's finished() clears it, and leaving
 * the dialog cancels a run still waiting for the server. Whichever way the dialog ends, done()
 * saves the host to the settings.
 */
#include "tools/sync/SyncForm.h"

#include "platform/system/HelpViewer.h"
#include "shell/DialogPlacement.h"
#include "shell/SettingsStore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

constexpr int kDefaultPort = 37;
constexpr int kMaxPort = 500;
constexpr int kDefaultTimeoutMinutes = 3;
constexpr int kMaxTimeoutMinutes = 5;
constexpr int kHostWidth = 220;

// With the buddy set, the label's "&" mnemonic moves the focus to its field.
QLabel *label(const QString &name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setBuddy(buddy);
    return l;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

QStringList TSyncForm::timeServers()
{
    // NIST's servers answer the time protocol on TCP port 37.
    return {u"time.nist.gov"_s, u"time-a-g.nist.gov"_s, u"time-b-g.nist.gov"_s, u"time-a-wwv.nist.gov"_s,
            u"utcnist.colorado.edu"_s};
}

TSyncForm::TSyncForm(Settings &settings, SyncPlatform platform, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_platform(std::move(platform))
{
    setObjectName(u"SyncForm"_s);
    setWindowTitle(u"Time synchronization"_s);
    // No border icons: the dialog is left with Close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_group = new QGroupBox(this);
    m_group->setObjectName(u"SyncGroupBox"_s);
    m_host = new QComboBox(m_group);
    m_host->setObjectName(u"SyncHostComboBox"_s);
    // The host can be typed freely, but NoInsert keeps typed names out of the list.
    m_host->setEditable(true);
    m_host->setInsertPolicy(QComboBox::NoInsert);
    m_host->addItems(timeServers());
    m_host->setMinimumWidth(kHostWidth);
    // The saved host is shown even when it is not one of the listed servers.
    m_host->setEditText(settings.syncHost);

    m_port = new QSpinBox(m_group);
    m_port->setObjectName(u"SyncPortEdit"_s);
    // Ports above 500 cannot be entered, and the value starts at the default on every opening
    // rather than coming from the settings.
    m_port->setRange(0, kMaxPort);
    m_port->setValue(kDefaultPort);

    m_timeout = new QSpinBox(m_group);
    m_timeout->setObjectName(u"SyncTOutEdit"_s);
    m_timeout->setRange(1, kMaxTimeoutMinutes);
    m_timeout->setValue(kDefaultTimeoutMinutes);

    auto *minutes = new QLabel(u"min."_s, m_group);
    minutes->setObjectName(u"Label2"_s);

    auto *grid = new QGridLayout(m_group);
    grid->addWidget(label(u"SyncHostLabel"_s, u"&Host"_s, m_host, m_group), 0, 0);
    grid->addWidget(m_host, 0, 1, 1, 3);
    grid->addWidget(label(u"SyncPortLabel"_s, u"&Port"_s, m_port, m_group), 1, 0);
    grid->addWidget(m_port, 1, 1);
    grid->addWidget(label(u"Label1"_s, u"&TimeOut"_s, m_timeout, m_group), 2, 0);
    grid->addWidget(m_timeout, 2, 1);
    grid->addWidget(minutes, 2, 2);
    grid->setColumnStretch(3, 1);

    m_go = button(u"GoButton"_s, u"Start"_s, this);
    // Enter in the fields starts the synchronization.
    m_go->setDefault(true);
    m_close = button(u"CloseButton"_s, u"Close"_s, this);
    m_help = button(u"syncHelpButton"_s, u"Help"_s, this);
    connect(m_go, &QPushButton::clicked, this, &TSyncForm::GoButtonClick);
    // Close ends the dialog through reject(), and so through done(), like Escape does.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &TSyncForm::syncHelpButtonClick);

    auto *column = new QVBoxLayout;
    column->addWidget(m_go);
    column->addWidget(m_close);
    column->addWidget(m_help);
    column->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_group, 1);
    layout->addSpacing(8);
    layout->addLayout(column);

    // Fixed at the size the layout asks for, so the dialog cannot be resized.
    setFixedSize(sizeHint());
    m_host->setFocus();
    centreOnScreen(*this);
}

TSyncForm::~TSyncForm()
{
    // A run not yet setting the clock is stopped if the dialog itself goes away.
    if (m_run)
        m_run->cancel();
}

void TSyncForm::GoButtonClick()
{
    // Only one run at a time; m_run becomes null once the run deletes itself, even if the finished
    // handler never ran.
    if (m_run)
        return;
    m_go->setEnabled(false);
    // The dialog is the parent of any error box; no `done` callback is given, because completion
    // comes through finished().
    m_run = SynchronizeClock(m_host->currentText(), m_port->value(), m_timeout->value(), u"Quillbook"_s, this, {},
                             m_platform);
    // Connected after SynchronizeClock returns; a bad port still reaches this handler because the
    // run reports that failure through a queued call.
    connect(m_run, &ClockSynchronization::finished, this, [this] {
        m_run = nullptr;
        m_go->setEnabled(true);
    });
}

void TSyncForm::syncHelpButtonClick()
{
    showHelp(kHelpContext, this);
}

void TSyncForm::done(int result)
{
    // The host is saved on every way out, Close, Escape or otherwise, before any cancel.
    m_settings.syncHost = m_host->currentText();
    SettingsStore::writeSyncHost(m_settings.syncHost);
    // A server still silent is not waited for once the dialog is gone.
    if (m_run)
        m_run->cancel();
    QDialog::done(result);
}

} // namespace qb
