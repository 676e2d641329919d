/*
 * Builds and runs the Contacts window on top of the shared folder-and-list window, adding a
 * find-field chooser, four tabbed pages that edit the current record, and the window's own
 * commands. The constructor builds the pages before binding the record-editor command and before
 * calling start, then restores the overview's label width, which storePanelSizes writes back. Each
 * own-command handler reads the current record through table() and hands it to the host's mail,
 * calendar or dialer window or to the desktop shell. Each handler deals with an empty table
 * itself.
 */
#include "contacts/ContactsForm.h"

#include "contacts/ContactSheetReport.h"
#include "contacts/ContactsEditPages.h"
#include "contacts/ContactsModule.h"
#include "contacts/ContactsNotePanel.h"
#include "contacts/ContactsOverview.h"
#include "contacts/WebAddress.h"
#include "platform/system/Shell.h"
#include "shell/CurrentPrinter.h"
#include "shell/RichNotePanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

TContactsForm::TContactsForm(ModuleContext &context)
    : FolderListWindow(context, contactsListDescription()),
      m_own(QStringLiteral("TContactsForm"),
            {QStringLiteral("SendMail"), QStringLiteral("SendPagerMail"), QStringLiteral("OpenUrl"),
             QStringLiteral("CreateEvent"), QStringLiteral("DialHome1"), QStringLiteral("DialHome2"),
             QStringLiteral("DialBusiness1"), QStringLiteral("DialBusiness2"), QStringLiteral("DialPager")})
{
    m_findChooser = new QComboBox;
    m_findChooser->setObjectName(QStringLiteral("ContactsFindComboBox"));
    m_findChooser->setEditable(false);
    // The first addItem makes entry 0 current before the signal is connected below, so
    // chooseFindField is not called then. m_findIndex already starts at INDEX_NAME, which is entry
    // 0's index.
    for (const FindChoice &choice : contactsFindChoices())
        m_findChooser->addItem(QString::fromLatin1(choice.caption));
    navigatorLayout()->addWidget(m_findChooser);
    connect(m_findChooser, &QComboBox::currentIndexChanged, this, &TContactsForm::chooseFindField);

    QWidget *pages = buildPages();
    // This must follow buildPages, which creates m_pages.
    commands().bind(Command::RecordEditor, m_pages);
    m_own.onRun(OwnCommand::SendMail, this, [this] { sendMail(false); });
    m_own.onRun(OwnCommand::SendPagerMail, this, [this] { sendMail(true); });
    m_own.onRun(OwnCommand::OpenUrl, this, [this] { openUrl(); });
    m_own.onRun(OwnCommand::CreateEvent, this, [this] { createEvent(); });
    m_own.onRun(OwnCommand::DialHome1, this, [this] { dial("H_PHONE1"); });
    m_own.onRun(OwnCommand::DialHome2, this, [this] { dial("H_PHONE2"); });
    m_own.onRun(OwnCommand::DialBusiness1, this, [this] { dial("C_PHONE1"); });
    m_own.onRun(OwnCommand::DialBusiness2, this, [this] { dial("C_PHONE2"); });
    m_own.onRun(OwnCommand::DialPager, this, [this] { dial("P_PHONE"); });
    start(pages);

    // Entry 0 is already current, so this emits no change and m_findIndex keeps its value.
    m_findChooser->setCurrentIndex(0);
    // The overviewPos width saved by storePanelSizes is handed back to the overview.
    m_overview->setLabelWidth(context.settings().overviewPos);
}

TContactsForm::~TContactsForm() = default;

QList<const CommandSet *> TContactsForm::commandSets() const
{
    return FolderListWindow::commandSets() << &m_own;
}

int TContactsForm::overviewWidth() const
{
    return m_overview->labelWidth();
}

void TContactsForm::clipboardChanged()
{
    m_notesPanel->clipboardChanged();
}

void TContactsForm::storePanelSizes(Settings &settings) const
{
    FolderListWindow::storePanelSizes(settings);
    settings.overviewPos = m_overview->labelWidth();
}

QWidget *TContactsForm::buildPages()
{
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("ContactsPage"));
    m_pages->setTabPosition(QTabWidget::South);
    m_pages->setDocumentMode(false);

    m_overview = new ContactsOverview(source());
    auto *overviewSheet = new QWidget;
    overviewSheet->setObjectName(QStringLiteral("ContactsOverviewSheet"));
    auto *overviewLayout = new QVBoxLayout(overviewSheet);
    overviewLayout->setContentsMargins(0, 0, 0, 0);
    overviewLayout->addWidget(m_overview);
    connect(m_overview, &ContactsOverview::editRequested, this, &TContactsForm::OverviewBallClick);
    m_pages->addTab(overviewSheet, OverviewPageCaption);

    // The contact and phone page builders return their buttons. Binding them to the own commands
    // makes each press run the handler registered in the constructor.
    const ContactPage contact = createContactPage(source(), m_pages);
    m_contactPage = contact.page;
    m_nameEdit = contact.nameEdit;
    m_own.bind(OwnCommand::CreateEvent, contact.createEventButton);
    m_pages->addTab(contact.page, ContactPageCaption);
    const PhonesPage phones = createPhonesPage(source(), m_pages);
    m_own.bind(OwnCommand::DialHome1, phones.dialHome1Button);
    m_own.bind(OwnCommand::DialHome2, phones.dialHome2Button);
    m_own.bind(OwnCommand::DialBusiness1, phones.dialBusiness1Button);
    m_own.bind(OwnCommand::DialBusiness2, phones.dialBusiness2Button);
    m_own.bind(OwnCommand::DialPager, phones.dialPagerButton);
    m_own.bind(OwnCommand::SendMail, phones.sendMailButton);
    m_own.bind(OwnCommand::SendPagerMail, phones.sendPagerMailButton);
    m_own.bind(OwnCommand::OpenUrl, phones.openUrlButton);
    m_pages->addTab(phones.page, PhonesPageCaption);

    auto *notesSheet = new QWidget;
    notesSheet->setObjectName(QStringLiteral("ContactsNotesSheet"));
    auto *notesLayout = new QVBoxLayout(notesSheet);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    auto *notesPanel = new QWidget(notesSheet);
    notesPanel->setObjectName(QStringLiteral("ContactsNotesPanel"));
    auto *panelLayout = new QVBoxLayout(notesPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    m_notesPanel = new RichNotePanel(contactsNotePanel(), context().dialogs(), notesPanel);
    m_notesPanel->bind(source(), QStringLiteral("NOTES"));
    // The toolbar sits above the body, and the body's stretch of 1 gives it all spare height. The
    // rich text is read from and written to the NOTES field.
    panelLayout->addWidget(m_notesPanel->toolBar());
    panelLayout->addWidget(m_notesPanel->body(), 1);
    notesLayout->addWidget(notesPanel);
    m_pages->addTab(notesSheet, NotesPageCaption);
    return m_pages;
}

void TContactsForm::focusNewRecord()
{
    // The contact tab is made current first so that the name editor is shown and can take the
    // focus.
    m_pages->setCurrentWidget(m_contactPage);
    m_nameEdit->setFocus(Qt::OtherFocusReason);
}

void TContactsForm::print()
{
    printContactSheet(table(), currentPrinter());
}

void TContactsForm::chooseFindField(int entry)
{
    const QList<FindChoice> &choices = contactsFindChoices();
    // A position outside the list, such as -1 when the chooser has no current entry, leaves the
    // previous index in place.
    if (entry >= 0 && entry < choices.size())
        m_findIndex = QString::fromLatin1(choices[entry].indexName);
}

void TContactsForm::OverviewBallClick(const OverviewRow &row)
{
    const QString page = QString::fromLatin1(row.page);
    // The loop does not stop at a match, so with repeated captions the last such tab would win.
    // With the four distinct captions it selects the tab named by row.page.
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->tabText(i) == page)
            m_pages->setCurrentIndex(i);
    }
    // The editor is looked up by object name among all descendants of the tab widget, so it is
    // found on any page. When nothing matches, the focus stays where it was.
    if (QWidget *editor = m_pages->findChild<QWidget *>(QString::fromLatin1(row.editor)))
        editor->setFocus(Qt::OtherFocusReason);
}

// --- hand-over to the desktop and the mail window -----------------------------------------------

void TContactsForm::sendMail(bool pager)
{
    const Table &t = table();
    const auto text = [&t](const char *field) {
        // With no current record, the address and subject come out empty instead of being read
        // from a field.
        return t.isEmpty() ? QString() : t.text(t.fieldIndex(QString::fromLatin1(field)));
    };
    const QString address = text(pager ? "P_EMAIL" : "EMAIL");
    // When mailUseMAPI is set, only the address goes out, as a mailto link opened by the desktop.
    // Otherwise the host's message window opens; pager mail gets the abonent as its subject and
    // ordinary mail gets no subject.
    if (context().settings().mailUseMAPI) {
        // A failing mail client reports nothing.
        shellOpen(mailtoUrl(address));
        return;
    }
    std::optional<QString> subject;
    if (pager)
        subject = text("P_ABONENT");
    context().host().startOutgoingMessage(address, subject);
}

void TContactsForm::createEvent()
{
    const Table &t = table();
    context().host().startMeeting(t.isEmpty() ? QString() : t.text(t.fieldIndex(u"NAME")));
}

void TContactsForm::dial(const char *field)
{
    const Table &t = table();
    // The dialer opens even with no record, with an empty number and an empty name.
    if (t.isEmpty()) {
        context().host().startDial(QString(), QString());
        return;
    }
    context().host().startDial(t.text(t.fieldIndex(QString::fromLatin1(field))), t.text(t.fieldIndex(u"NAME")));
}

void TContactsForm::openUrl()
{
    const Table &t = table();
    // Unlike dial, an empty table opens nothing here.
    if (t.isEmpty())
        return;
    // Only web addresses reach the desktop; a missing browser reports nothing.
    if (const std::optional<QUrl> url = webAddress(t.text(t.fieldIndex(QStringLiteral("URL")))))
        shellOpen(*url);
}

} // namespace qb
