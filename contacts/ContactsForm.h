#pragma once

#include "contacts/ContactsFields.h"
#include "shell/FolderListWindow.h"

class QComboBox;
class QTabWidget;

namespace qb {

class ContactsOverview;
class RichNotePanel;

// The address book window: the contacts in a folder tree and a list, with a choice of the
// field the find field searches, and four pages editing the current contact.
class TContactsForm : public FolderListWindow {
    Q_OBJECT

public:
    // The window's own commands, beside those of every folder-and-list window.
    enum class OwnCommand {
        SendMail,
        SendPagerMail,
        OpenUrl,
        CreateEvent,
        DialHome1,          // the dial buttons of H_PHONE1, H_PHONE2, C_PHONE1, C_PHONE2, P_PHONE
        DialHome2,
        DialBusiness1,
        DialBusiness2,
        DialPager,
        Count
    };

    explicit TContactsForm(ModuleContext &context);
    ~TContactsForm() override;

    void storePanelSizes(Settings &settings) const override;
    void clipboardChanged() override;
    QList<const CommandSet *> commandSets() const override;

    QTabWidget *pages() const { return m_pages; }
    RichNotePanel &notesPanel() const { return *m_notesPanel; }
    QString findIndex() const override { return m_findIndex; }
    int overviewWidth() const;

    void chooseFindField(int entry);
    void sendMail(bool pager);
    void openUrl();
    // A meeting with the current contact, put into the calendar.
    void createEvent();
    // The phone number in `field` of the current contact and its name, into the dialer.
    void dial(const char *field);
    // The picture of an overview row: its page, and the focus in its editor.
    void OverviewBallClick(const qb::OverviewRow &row);

protected:
    void focusNewRecord() override;
    void print() override;

private:
    QWidget *buildPages();

    Commands<OwnCommand> m_own;
    QTabWidget *m_pages = nullptr;
    QWidget *m_contactPage = nullptr;
    QWidget *m_nameEdit = nullptr;
    ContactsOverview *m_overview = nullptr;
    RichNotePanel *m_notesPanel = nullptr;
    QComboBox *m_findChooser = nullptr;
    QString m_findIndex = ContactsNameIndex;
};

} // namespace qb
