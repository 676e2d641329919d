#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace qb {

struct Settings;

// The preferences dialog: mail identification and servers, delivery, telephone line prefixes and
// dialing mode, and the general switches. It edits a copy; the caller copies back on OK.
class TConfigForm : public QDialog {
    Q_OBJECT

public:
    explicit TConfigForm(const Settings &settings, QWidget *parent = nullptr);

    // Copies every control back into its setting.
    void copyTo(Settings &settings) const;

private:
    QWidget *mailIdentificationPage(const Settings &s);
    QWidget *mailServersPage(const Settings &s);
    QWidget *mailDeliverancePage(const Settings &s);
    QWidget *phonePage(const Settings &s);
    QWidget *generalPage(const Settings &s);

    QTabWidget *m_pages = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_popHost = nullptr;
    QSpinBox *m_popPort = nullptr;
    QLineEdit *m_smtpHost = nullptr;
    QSpinBox *m_smtpPort = nullptr;
    QLineEdit *m_smtpSender = nullptr;
    QLineEdit *m_smtpAddress = nullptr;
    QCheckBox *m_disconnect = nullptr;
    QCheckBox *m_deleteOnRead = nullptr;
    QCheckBox *m_useMapi = nullptr;
    QLineEdit *m_outPrefix = nullptr;
    QLineEdit *m_cityPrefix = nullptr;
    QCheckBox *m_useOutPrefix = nullptr;
    QCheckBox *m_useCityPrefix = nullptr;
    QRadioButton *m_pulse = nullptr;
    QRadioButton *m_tone = nullptr;
    QCheckBox *m_splash = nullptr;
    QCheckBox *m_toTray = nullptr;
    QCheckBox *m_autoSave = nullptr;
};

// The File menu's "&Preferences..." command: show the dialog; on OK copy it back and store
// "AutoSave" alone at once; then, whenever "AutoSave" is on, store the preferences (also after
// Cancel, which rewrites the unchanged values).
void runPreferencesCommand(Settings &settings, QWidget *parent);

} // namespace qb
