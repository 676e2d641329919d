#pragma once

#include "shell/DialogRunner.h"
#include "shell/Settings.h"
#include "tools/sync/SynchronizeClock.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace qb {

// "Time synchronization": the time server, its port and the time-out, and Start, which sets the
// clock from it while the dialog stays usable. The host goes into the settings ("SyncHost")
// however the dialog is closed; port and time-out start at 37 and 3 minutes every time.
class TSyncForm : public QDialog {
    Q_OBJECT

public:
    TSyncForm(Settings &settings, SyncPlatform platform, QWidget *parent = nullptr);
    ~TSyncForm() override;

    // Public RFC 868 servers offered in the host list.
    static QStringList timeServers();
    static constexpr int kHelpContext = 47;

    QComboBox *hostCombo() const { return m_host; }
    QSpinBox *portEdit() const { return m_port; }
    QSpinBox *timeoutEdit() const { return m_timeout; }
    QPushButton *goButton() const { return m_go; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *helpButton() const { return m_help; }
    bool isSynchronizing() const { return m_run != nullptr; }

    void done(int result) override;

private:
    void GoButtonClick();
    void syncHelpButtonClick();

    Settings &m_settings;
    SyncPlatform m_platform;
    QGroupBox *m_group;
    QComboBox *m_host;
    QSpinBox *m_port;
    QSpinBox *m_timeout;
    QPushButton *m_go;
    QPushButton *m_close;
    QPushButton *m_help;
    QPointer<ClockSynchronization> m_run;
};

} // namespace qb
