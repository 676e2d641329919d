/*
 * The mail window: a tool bar, a folder strip with connection and activity marks, and a splitter
 * with the message grid above the current message's header lines and body. All of these are bound
 * to the mail table through one DataSource. folderRule recomputes editing and command enabling
 * from MailState after table changes, folder switches and busy changes. Server work goes through
 * MailConnection: ensureConnected asks for credentials when the settings lack them, connects, then
 * continues with a callback. Send and receive passes run as child objects that report back through
 * PassReport; busy stays set while one runs.
 */
#include "mail/MailForm.h"

#include "data/DataStore.h"
#include "mail/MailAttachForm.h"
#include "mail/MailBodyPanel.h"
#include "mail/MailConnectForm.h"
#include "mail/MailConnection.h"
#include "mail/MailGlyphs.h"
#include "mail/MailHeaderForm.h"
#include "mail/MailKoiForm.h"
#include "mail/MailPasses.h"
#include "mail/MailSecurity.h"
#include "mail/MailSummaryForm.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/dbui/DBText.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"
#include "platform/mime/ReceivedMessage.h"
#include "platform/net/Pop3Client.h"
#include "platform/net/SmtpClient.h"
#include "platform/system/DialUpHangUp.h"
#include "platform/system/MessageBox.h"
#include "shell/DialogRunner.h"
#include "shell/SettingsStore.h"
#include "shell/WindowParts.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace qb {

namespace {

const QString Caption = QStringLiteral("Quillbook");
constexpr QSize InitialSize(700, 500);
constexpr int BodyMinimum = 90;

// A port outside 1..65535, such as 0, -1 or 70000, becomes 0.
quint16 portOf(int value)
{
    return value > 0 && value <= 0xFFFF ? quint16(value) : 0;
}

} // namespace

TMailForm::TMailForm(ModuleContext &context)
    : ModuleWindow(context), m_commands(QStringLiteral("TMailForm"), mailCommandNames()), m_hangUp([] { hangUpDialUp(); })
{
    m_source = new DataSource(&table(), this);
    m_source->setObjectName(QStringLiteral("MailSource"));
    m_connection = new MailConnection(this);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("MailBody"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(buildToolBar(body));
    layout->addWidget(buildFoldersPanel(body));
    layout->addWidget(buildMessagePanel(body), 1);
    setWidget(body);
    resize(InitialSize);

    m_attachDialog = new QFileDialog(this);
    m_attachDialog->setObjectName(QStringLiteral("AttachOpenDialog"));
    m_attachDialog->setFileMode(QFileDialog::ExistingFiles);
    m_attachDialog->setNameFilter(QStringLiteral("All files (*)"));

    // The host's menu items are bound into the same command set as the buttons, so enabling covers
    // both.
    for (const ModuleContext::MenuItem &item : context.menuItems())
        m_commands.bind(item.first, item.second);
    connectCommands();

    // The "Outcoming" folder first, with the layout of the settings.
    changeFolder(MailFolder::Outcoming);
    place();
    // Applied after place(), because the stored sizes are fitted to the splitter's current height.
    applyStoredSizes();
}

TMailForm::~TMailForm()
{
    // The program ends and its tables are saved by now: what this connection deleted may go.
    m_connection->disconnect(this);
    // With this window's connections to the client cut, QUIT gets at most five seconds and no
    // disconnect handler of the window runs.
    if (m_connection->isIncomingConnected())
        m_connection->incoming().quitBeforeExit(std::chrono::seconds(5));
}

Table &TMailForm::table() const
{
    return context().data().mailTable();
}

QList<const CommandSet *> TMailForm::commandSets() const
{
    // The window's commands first, then the body panel's.
    return {&m_commands, &m_body->commands()};
}

QString TMailForm::attachFolder() const
{
    return QDir(context().installDir()).filePath(QStringLiteral("Attach"));
}

void TMailForm::storePanelSizes(Settings &settings) const
{
    // Only the grid's height is stored; m_gridHeight follows each splitter move.
    settings.mailPos = m_gridHeight;
}

// --- layout ---------------------------------------------------------------------------------

QWidget *TMailForm::buildToolBar(QWidget *owner)
{
    auto *tools = new QToolBar(owner);
    tools->setObjectName(QStringLiteral("MailButtonsToolBar"));
    tools->setIconSize(QSize(16, 16));
    tools->setMovable(false);
    // Each button is created and bound to its command, so clicks and enabling go through
    // m_commands.
    const auto add = [&](MailCommand command, const char *name, MailGlyph glyph, const char *hint) {
        QToolButton *button = parts::addToolButton(tools, name, mailGlyph(glyph), hint);
        m_commands.bind(command, button);
    };
    add(MailCommand::New, "MailNewButton", MailGlyph::NewMessage, "New message");
    add(MailCommand::Delete, "MailDeleteButton", MailGlyph::DeleteMessage, "Delete message");
    tools->addSeparator();
    add(MailCommand::Attachments, "MailClipButton", MailGlyph::Attachments, "Attachments");
    add(MailCommand::Header, "MailHeaderButton", MailGlyph::Header, "Header");
    // The KOI8-R button shows text instead of a glyph.
    QToolButton *koi = parts::addToolButton(tools, "MailKOIButton", QIcon(), "");
    koi->setText(QStringLiteral("KOI8-R..."));
    koi->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_commands.bind(MailCommand::Koi8, koi);
    tools->addSeparator();
    add(MailCommand::Connect, "MailConnectButton", MailGlyph::Connect, "Connect");
    add(MailCommand::Disconnect, "MailDisconnectButton", MailGlyph::Disconnect, "Disconnect");
    add(MailCommand::Summary, "MailSummaryButton", MailGlyph::Summary, "Mailbox contents");
    tools->addSeparator();
    add(MailCommand::Deliver, "MailDeliverButton", MailGlyph::Deliver, "Deliver all");
    add(MailCommand::Send, "MailSendButton", MailGlyph::Send, "Send all");
    add(MailCommand::Receive, "MailGetButton", MailGlyph::Receive, "Recieve all");
    return parts::coolBarBand(tools, owner);
}

QWidget *TMailForm::buildFoldersPanel(QWidget *owner)
{
    auto *panel = new QWidget(owner);
    panel->setObjectName(QStringLiteral("MailFoldersPanel"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    const auto image = [panel](const char *name, MailGlyph glyph, const char *hint) {
        auto *label = new QLabel(panel);
        label->setObjectName(QString::fromLatin1(name));
        label->setPixmap(mailGlyph(glyph).pixmap(16, 16));
        label->setToolTip(QString::fromUtf8(hint));
        label->setFixedSize(18, 18);
        return label;
    };
    // Each pair shares one place: one of the two is shown.
    m_conImage = image("MailConImage", MailGlyph::Connected, "Connected");
    m_discImage = image("MailDiscImage", MailGlyph::Disconnected, "Disconnected");
    m_actImage = image("MailActImage", MailGlyph::Active, "");
    m_inactImage = image("MailInactImage", MailGlyph::Inactive, "No operations");
    // At start the window shows disconnected and idle.
    m_conImage->hide();
    m_actImage->hide();
    for (QLabel *label : {m_conImage, m_discImage, m_actImage, m_inactImage})
        layout->addWidget(label);
    layout->addSpacing(8);

    auto *folderLabel = new QLabel(QStringLiteral("Folder"), panel);
    folderLabel->setObjectName(QStringLiteral("MailFolderLabel"));
    layout->addWidget(folderLabel);
    m_folders = new QComboBox(panel);
    m_folders->setObjectName(QStringLiteral("MailModeComboBox"));
    // Items are added in enum order, so a combo index equals the folder's number; changeFolder and
    // the activated handler rely on this.
    for (MailFolder f : {MailFolder::Incoming, MailFolder::Outcoming, MailFolder::Sended, MailFolder::Deleted})
        m_folders->addItem(mailFolderName(f));
    m_folders->setMinimumWidth(120);
    folderLabel->setBuddy(m_folders);
    layout->addWidget(m_folders);
    layout->addSpacing(8);

    auto *navigator = new DBNavigator(panel);
    navigator->setObjectName(QStringLiteral("MailDBNavigator"));
    navigator->setDataSource(m_source);
    navigator->setHints(QStringLiteral("В начало"), QStringLiteral("Предыдущая запись"),
                        QStringLiteral("Следующая запись"), QStringLiteral("В конец"));
    layout->addWidget(navigator);
    layout->addStretch(1);
    return panel;
}

QWidget *TMailForm::buildMessagePanel(QWidget *owner)
{
    m_splitter = new QSplitter(Qt::Vertical, owner);
    m_splitter->setObjectName(QStringLiteral("MailSplitter"));
    // Neither pane can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);

    m_grid = new DBGrid(m_splitter);
    m_grid->setObjectName(QStringLiteral("MailDBGrid"));
    m_grid->setDataSource(m_source);
    m_grid->setColumns({DBGridColumn(QStringLiteral("FROM"), QStringLiteral("From"), 170),
                        DBGridColumn(QStringLiteral("TO"), QStringLiteral("To"), 170),
                        DBGridColumn(QStringLiteral("SUBJECT"), QStringLiteral("Subject"), 300)});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Rows are at least 19 pixels high, or the font height plus 4 when that is larger.
    m_grid->verticalHeader()->setDefaultSectionSize(qMax(19, m_grid->fontMetrics().height() + 4));
    auto *gridMenu = new QMenu(m_grid);
    gridMenu->setObjectName(QStringLiteral("MailGridPopupMenu"));
    // The menu items share the commands of the New and Delete buttons.
    m_commands.bind(MailCommand::New, parts::addMenuItem(gridMenu, "MailGridNewItem", "&New", "Create new message"));
    m_commands.bind(MailCommand::Delete,
                    parts::addMenuItem(gridMenu, "MailGridDeleteItem", "&Delete", "Delete selected messag"));
    m_grid->setPopupMenu(gridMenu);
    // Shift+Insert makes a new message in "Outcoming", Ctrl+Delete deletes; the grid itself
    // never adds or removes rows.
    m_grid->setKeyHook([this](QKeyEvent *event) {
        // Returns true for either shortcut even when its command is off, so the grid never acts on
        // these keys itself.
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier) {
            if (m_commands.isEnabled(MailCommand::New))
                newMessage();
            return true;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            if (m_commands.isEnabled(MailCommand::Delete))
                deleteMessages();
            return true;
        }
        return false;
    });
    m_splitter->addWidget(m_grid);

    auto *message = new QWidget(m_splitter);
    message->setObjectName(QStringLiteral("MailMessagePanel"));
    message->setMinimumHeight(BodyMinimum);
    auto *messageLayout = new QVBoxLayout(message);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(0);

    auto *strip = new QFrame(message);
    strip->setObjectName(QStringLiteral("MailSubscribePanel"));
    strip->setFrameShape(QFrame::StyledPanel);
    auto *stripLayout = new QGridLayout(strip);
    stripLayout->setContentsMargins(6, 3, 6, 3);
    stripLayout->setHorizontalSpacing(8);
    stripLayout->setVerticalSpacing(1);
    const struct {
        const char *caption;
        const char *name;
        const char *field;
    } lines[] = {{"From:", "MailFromDBText", "FROM"}, {"To:", "MailToDBText", "TO"}, {"Subject:", "MailSubjectDBText", "SUBJECT"}};
    int row = 0;
    for (const auto &line : lines) {
        auto *caption = new QLabel(QString::fromLatin1(line.caption), strip);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        auto *value = new DBText(strip);
        value->setObjectName(QString::fromLatin1(line.name));
        value->bind(m_source, QString::fromLatin1(line.field));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        stripLayout->addWidget(caption, row, 0);
        stripLayout->addWidget(value, row, 1);
        ++row;
    }
    stripLayout->setColumnStretch(1, 1);
    messageLayout->addWidget(strip);

    // The body panel stores its font under the program's settings key.
    m_body = new MailBodyPanel(SettingsStore::keyPath(), message);
    m_body->bind(m_source);
    messageLayout->addWidget(m_body->toolBar());
    messageLayout->addWidget(m_body->editor(), 1);
    m_splitter->addWidget(message);
    // The grid keeps its height as the window grows; the message pane takes the extra space.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    return m_splitter;
}

void TMailForm::applyStoredSizes()
{
    m_gridHeight = context().settings().mailPos;
    // The total is at least the stored grid height plus the handle and the body minimum. For
    // example, grid 200, handle 5 and minimum 90 give at least 295, and the body gets what remains
    // after the grid and the handle.
    const int column = qMax(m_splitter->height(), m_gridHeight + m_splitter->handleWidth() + BodyMinimum);
    m_splitter->setSizes({m_gridHeight, column - m_gridHeight - m_splitter->handleWidth()});
    // From now on, each drag records the grid's new height for storePanelSizes.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_gridHeight = m_grid->height(); });
}

// --- wiring ---------------------------------------------------------------------------------

void TMailForm::connectCommands()
{
    using C = MailCommand;
    m_commands.onRun(C::New, this, [this] { newMessage(); });
    m_commands.onRun(C::Delete, this, [this] { deleteMessages(); });
    m_commands.onRun(C::Attachments, this, [this] { showAttachments(); });
    m_commands.onRun(C::Header, this, [this] { showHeader(); });
    m_commands.onRun(C::Koi8, this, [this] { showKoi8(); });
    m_commands.onRun(C::Connect, this, [this] { connectServers(); });
    m_commands.onRun(C::Disconnect, this, [this] { disconnectServers(); });
    m_commands.onRun(C::Summary, this, [this] { showMailboxContents(); });
    m_commands.onRun(C::Deliver, this, [this] { deliverAll(); });
    m_commands.onRun(C::Send, this, [this] { sendAll(); });
    m_commands.onRun(C::Receive, this, [this] { receiveAll(); });
    // The combo index maps straight to the folder, following the item order in buildFoldersPanel.
    connect(m_folders, &QComboBox::activated, this, [this](int index) { changeFolder(MailFolder(index)); });

    // The folder rule after every insert and post, and whenever the view changes.
    Table &t = table();
    connect(&t, &Table::afterPost, this, &TMailForm::folderRule);
    connect(&t, &Table::afterInsert, this, &TMailForm::folderRule);
    connect(&t, &Table::afterDelete, this, &TMailForm::folderRule);
    connect(&t, &Table::viewReset, this, &TMailForm::folderRule);

    connect(m_connection, &MailConnection::incomingConnectionChanged, this, &TMailForm::incomingConnectionChanged);
    connect(m_connection, &MailConnection::problem, this, &TMailForm::showProblem);
    // Lets the host start an outgoing message here, with a recipient and an optional subject.
    context().host().setOutgoingMessageHandler(
        [this](const QString &to, const std::optional<QString> &subject) { startMessage(to, subject); });
}

// --- state ----------------------------------------------------------------------------------

bool TMailForm::postPending()
{
    Table &t = table();
    // True when no row is being edited or the post succeeds; a post failing inside guardedCall
    // gives false.
    return !t.isEditing() || dbui::guardedCall(this, [&t] { t.post(); });
}

void TMailForm::folderRule()
{
    // Does nothing until the grid exists.
    if (!m_grid)
        return;
    m_state.messages = !table().isEmpty();
    const bool editable = isEditable(m_state);
    // Cells are edited in place in "Outcoming"; elsewhere whole rows are picked.
    const DBGrid::Options common = DBGrid::Titles | DBGrid::ColumnLines | DBGrid::RowLines
                                   | DBGrid::AlwaysShowSelection | DBGrid::MultiSelect;
    // Outcoming and not busy gives in-place cell editing; any other case gives whole-row
    // selection.
    const DBGrid::Options wanted = common | (editable ? DBGrid::Editing : DBGrid::RowSelect);
    if (m_grid->options() != wanted)
        m_grid->setOptions(wanted);
    m_grid->setReadOnly(!editable);
    m_body->setEditable(editable);
    updateEnabling();
}

void TMailForm::updateEnabling()
{
    m_state.popConnected = m_connection->isIncomingConnected();
    const MailEnabling on = enabling(m_state);
    // m_applied is empty until the first call, so that call always applies; later calls skip when
    // nothing changed.
    if (m_applied && *m_applied == on)
        return;
    m_applied = on;
    // Index i of the command set is MailCommand i, because the command names were given in that
    // order.
    for (int i = 0; i < m_commands.size(); ++i)
        m_commands.setEnabled(i, on[size_t(i)]);
    // The folder list follows busy alone, outside the enabling table.
    m_folders->setEnabled(!m_state.busy);
}

void TMailForm::setBusy(bool on)
{
    m_state.busy = on;
    // Busy affects both editing and enabling, so the whole rule runs again.
    folderRule();
}

void TMailForm::setStatus(const QString &line)
{
    m_stateLine = line;
    writeStateLine();
}

void TMailForm::showActivity(const QString &hint)
{
    m_actImage->setToolTip(hint);
    m_actImage->show();
    m_inactImage->hide();
}

void TMailForm::showIdle()
{
    m_inactImage->show();
    m_actImage->hide();
}

void TMailForm::incomingConnectionChanged(bool connected)
{
    m_conImage->setVisible(connected);
    m_discImage->setVisible(!connected);
    if (connected) {
        // On connect, the line shows the number of messages on the server.
        setStatus(QStringLiteral("Mail: connected. New messages %1").arg(serverCount()));
    } else {
        showIdle();
        // No status line is written while the host is shutting down.
        if (!context().host().isShuttingDown())
            setStatus(QStringLiteral("Mail: disconnected."));
        // Hangs up at most once per request from closeConnections; exchange clears the flag.
        if (std::exchange(m_hangUpWhenClosed, false) && m_hangUp)
            m_hangUp();
    }
    updateEnabling();
}

void TMailForm::showProblem(const QString &text)
{
    messageBox(Caption, text, QMessageBox::Critical, QMessageBox::Ok, this);
}

void TMailForm::inform(const QString &text)
{
    messageBox(Caption, text, QMessageBox::Information, QMessageBox::Ok, this);
}

int TMailForm::serverCount() const
{
    // Gives 0 when disconnected, so the status line and passes never query a disconnected client.
    return m_connection->isIncomingConnected() ? m_connection->incoming().messageCount() : 0;
}

// --- folders and messages -------------------------------------------------------------------

void TMailForm::changeFolder(MailFolder folder)
{
    // A row being edited is posted before the filter changes; a failed post does not stop the
    // switch.
    postPending();
    // Keeps the combo in step when the switch does not come from the combo.
    m_folders->setCurrentIndex(int(folder));
    m_state.folder = folder;
    dbui::guardedCall(this, [this, folder] { table().setFilter(mailFolderFilter(folder)); });
    folderRule();
}

void TMailForm::newMessage()
{
    // Also checked here because the grid's key hook and the command can both reach this.
    if (m_state.busy)
        return;
    changeFolder(MailFolder::Outcoming);
    appendOutgoing(QString(), std::nullopt);
    m_grid->setFocus(Qt::OtherFocusReason);
}

void TMailForm::appendOutgoing(const QString &to, const std::optional<QString> &subject)
{
    Table &t = table();
    const QString sender = context().settings().smtpMailSender;
    dbui::guardedCall(this, [&] {
        t.append();
        if (!to.isEmpty())
            t.setValue(QStringView(u"TO"), to);
        if (subject)
            t.setValue(QStringView(u"SUBJECT"), *subject);
        // FROM is always set to the sender from the settings.
        t.setValue(QStringView(u"FROM"), sender);
        // The table's rule makes it an outgoing message.
        t.post();
    });
    // The user types the recipient into the new row at once.
    m_grid->setCurrentColumn(to.isEmpty() ? 1 : 2);
}

void TMailForm::startMessage(const QString &to, const std::optional<QString> &subject)
{
    // The window comes forward even when busy, but no message is made then.
    bringForward();
    if (m_state.busy)
        return;
    changeFolder(MailFolder::Outcoming);
    m_grid->setFocus(Qt::OtherFocusReason);
    appendOutgoing(to, subject);
}

QList<Bookmark> TMailForm::targets() const
{
    // Two or more selected rows give all of them; otherwise the current row, or nothing when the
    // table is empty.
    if (m_grid->selectedCount() >= 2)
        return m_grid->selectedBookmarks();
    if (table().isEmpty())
        return {};
    return {table().bookmark()};
}

void TMailForm::deleteMessages()
{
    Table &t = table();
    if (m_state.busy || t.isEmpty())
        return;
    const QList<Bookmark> rows = targets();
    // In Deleted, the rows are removed for good after confirmation; in other folders they move to
    // Deleted by their STATE.
    if (m_state.folder == MailFolder::Deleted) {
        if (messageBox(Caption, QStringLiteral("Delete selected message?"), QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No, this)
            != QMessageBox::Yes)
            return;
        dbui::guardedCall(this, [&] {
            // A pending edit is dropped, not posted, before rows are removed.
            if (t.isEditing())
                t.cancel();
            for (const Bookmark &bm : rows)
                if (t.gotoBookmark(bm))
                    t.remove();
        });
    } else {
        dbui::guardedCall(this, [&] {
            t.post();
            for (const Bookmark &bm : rows) {
                // A bookmark that no longer resolves is skipped.
                if (!t.gotoBookmark(bm))
                    continue;
                t.setValue(QStringView(u"STATE"), int(MailFolder::Deleted));
                t.post();
            }
        });
    }
    // The rule runs again afterwards, since the folder may now be empty.
    postPending();
    folderRule();
}

void TMailForm::showAttachments()
{
    Table &t = table();
    // Needs a row and a successful post, so the dialog reads the saved ATTACHMENT value.
    if (t.isEmpty() || !postPending())
        return;
    const bool outgoing = m_state.folder == MailFolder::Outcoming;
    // The dialog picks files through the shared file dialog; Cancel gives an empty list.
    const auto chooseFiles = [this] {
        if (runDialog<QDialog>(*m_attachDialog, m_runDialog) != QDialog::Accepted)
            return QStringList();
        return m_attachDialog->selectedFiles();
    };
    TmattachForm dialog(t.value(QStringView(u"ATTACHMENT")).toString(), outgoing, chooseFiles, this);
    // Only in Outcoming is the edited list written back; other folders just show it.
    if (runDialog<QDialog>(dialog, m_runDialog) != QDialog::Accepted || !outgoing)
        return;
    dbui::guardedCall(this, [&] {
        t.setValue(QStringView(u"ATTACHMENT"), dialog.text());
        t.post();
    });
}

void TMailForm::showHeader()
{
    if (table().isEmpty())
        return;
    TmheaderForm dialog(table().value(QStringView(u"HEAD")).toString(), this);
    runDialog<QDialog>(dialog, m_runDialog);
}

void TMailForm::showKoi8()
{
    if (table().isEmpty())
        return;
    TmKOIForm dialog(table().value(QStringView(u"BODY")).toString(), this);
    runDialog<QDialog>(dialog, m_runDialog);
}

void TMailForm::showMailboxContents()
{
    if (m_state.busy || !m_connection->isIncomingConnected())
        return;
    const int count = m_connection->incoming().messageCount();
    // An empty mailbox opens the dialog with no rows and makes no server request.
    if (count <= 0) {
        TmSummaryForm dialog({}, this);
        runDialog<QDialog>(dialog, m_runDialog);
        return;
    }
    // The client answers in order; the dialog opens when every row is there, or not at all.
    struct Listing {
        QList<MailboxRow> rows;
        int left = 0;
        bool failed = false;
    };
    auto listing = std::make_shared<Listing>();
    // One slot per message, filled by its number as each answer arrives.
    listing->rows.resize(count);
    listing->left = count;
    setBusy(true);
    for (int number = 1; number <= count; ++number) {
        m_connection->incoming().summary(
            number, [self = QPointer<TMailForm>(this), listing, number](const QString &error,
                                                                       const QByteArray &header, qint64 size) {
                // When the window is gone, or an earlier answer failed, later answers are dropped;
                // busy was already cleared at the failure.
                if (!self || listing->failed)
                    return;
                if (!error.isEmpty()) {
                    listing->failed = true;
                    self->setBusy(false);
                    self->showProblem(error);
                    return;
                }
                const ReadMessageResult read = readMessage(header);
                // For example, message 3 fills rows[2].
                listing->rows[number - 1] = {read.message.from, read.message.subject, size};
                // The last answer, when left reaches 0, clears busy and opens the dialog.
                if (--listing->left > 0)
                    return;
                self->setBusy(false);
                TmSummaryForm dialog(listing->rows, self);
                runDialog<QDialog>(dialog, self->m_runDialog);
            });
    }
}

// --- servers --------------------------------------------------------------------------------

MailAccount TMailForm::incomingAccount(const QString &user, const QString &password) const
{
    const Settings &s = context().settings();
    // User and password come from the caller; host, port and TLS come from the settings, with the
    // port passed through portOf.
    return {s.popMailHost, portOf(s.popMailPort), user, password, readMailTls(SettingsStore::keyPath())};
}

MailAccount TMailForm::outgoingAccount(const QString &user, const QString &password) const
{
    const Settings &s = context().settings();
    return {s.smtpMailHost, portOf(s.smtpMailPort), user, password, readMailTls(SettingsStore::keyPath())};
}

void TMailForm::ensureConnected(Next next)
{
    // With the incoming server already connected, the method continues at once: no prompt and no
    // SMTP attempt.
    if (m_connection->isIncomingConnected()) {
        next();
        return;
    }
    QString user = context().settings().mailUser;
    QString password = context().settings().mailPass;
    // The prompt appears only when either stored value is empty; Cancel ends here and next is
    // never called.
    if (user.isEmpty() || password.isEmpty()) {
        // Asked for this connection only; the settings keep what they hold.
        TMailConnectForm ask(user, password, this);
        if (runDialog<QDialog>(ask, m_runDialog) != QDialog::Accepted)
            return;
        user = ask.user();
        password = ask.password();
    }
    setBusy(true);
    m_connection->connectServers(incomingAccount(user, password), outgoingAccount(user, password),
                                 [self = QPointer<TMailForm>(this), next = std::move(next)] {
                                     if (!self)
                                         return;
                                     self->setBusy(false);
                                     next();
                                 });
}

void TMailForm::connectServers()
{
    if (m_state.busy)
        return;
    // An empty continuation: the method only connects.
    ensureConnected([] {});
}

void TMailForm::disconnectServers()
{
    if (m_state.busy)
        return;
    closeConnections();
}

void TMailForm::closeConnections()
{
    // Without an incoming connection, SMTP is dropped and the line hung up at once, with no tables
    // saved.
    if (!m_connection->isIncomingConnected()) {
        m_connection->outgoing().disconnectFromServer();
        if (m_hangUp)
            m_hangUp();
        return;
    }
    // A message the server deletes on QUIT must be in the file first.
    setBusy(true);
    context().host().saveChangedTables([self = QPointer<TMailForm>(this)](const QStringList &problems) {
        if (!self)
            return;
        self->setBusy(false);
        // Set in both branches, so the incoming disconnect that follows hangs up the line.
        self->m_hangUpWhenClosed = true;
        if (problems.isEmpty()) {
            self->m_connection->disconnectServers();
            return;
        }
        // Nothing is deleted on the server: the messages come again next time.
        self->m_connection->incoming().abort();
        self->m_connection->outgoing().disconnectFromServer();
        self->showProblem(QStringLiteral("Unable to save data\n\n%1\n\nThe received messages were left on the "
                                         "server.")
                              .arg(problems.join(QLatin1Char('\n'))));
    });
}

void TMailForm::afterDelivery()
{
    // Closes the connections only when the settings ask for a disconnect after delivery.
    if (context().settings().mailDisconnect)
        closeConnections();
}

PassReport TMailForm::passReport(Next next)
{
    return PassReport{
        [this](const QString &line) { setStatus(line); },
        [this](const QString &text) { showProblem(text); },
        [this, next = std::move(next)](bool completed) {
            // The pass object is freed later rather than inside its own callback.
            if (m_pass)
                m_pass->deleteLater();
            setBusy(false);
            // Nothing runs any more, whatever the pass left in the state line.
            showIdle();
            // A pass that did not complete ends the chain, and next does not run.
            if (!completed)
                return;
            setStatus(QStringLiteral("Mail: connected. New messages %1").arg(serverCount()));
            next();
        }};
}

void TMailForm::runSendPass(Next next)
{
    setBusy(true);
    showActivity(QStringLiteral("Отсылка сообщений"));
    // Sends the Outcoming rows of the table through SMTP, using the address from the settings.
    auto *pass = new SendPass(table(), m_connection->outgoing(), context().settings().smtpMailAddress,
                              passReport(std::move(next)), this);
    m_pass = pass;
    pass->start();
}

void TMailForm::runReceivePass(Next next)
{
    const int count = serverCount();
    // With no messages on the server, next runs at once and busy is never set.
    if (count <= 0) {
        next();
        return;
    }
    setBusy(true);
    showActivity(QStringLiteral("Прием сообщений"));
    // Attachments are saved under Attach in the installation directory; the settings decide
    // whether messages are deleted on the server once read.
    auto *pass = new ReceivePass(table(), m_connection->incoming(), AttachmentFolder(attachFolder()),
                                 context().settings().mailDeleteOnRead, passReport(std::move(next)), this);
    m_pass = pass;
    pass->start(count);
}

void TMailForm::sendAll()
{
    if (m_state.busy || !postPending())
        return;
    const auto send = [this] {
        // The connection attempt may have failed, in which case nothing is sent.
        if (!m_connection->isOutgoingConnected())
            return;
        changeFolder(MailFolder::Outcoming);
        // An empty Outcoming folder is reported, and afterDelivery still runs.
        if (table().isEmpty()) {
            inform(QStringLiteral("Outcoming folder is empty"));
            afterDelivery();
            return;
        }
        runSendPass([this] { afterDelivery(); });
    };
    if (m_connection->isOutgoingConnected())
        send();
    else
        ensureConnected(send);
}

void TMailForm::receiveAll()
{
    if (m_state.busy || !postPending())
        return;
    // Already connected: no "no new messages" note; with no messages waiting, runReceivePass goes
    // straight to afterDelivery.
    if (m_connection->isIncomingConnected()) {
        changeFolder(MailFolder::Incoming);
        runReceivePass([this] { afterDelivery(); });
        return;
    }
    ensureConnected([this] {
        if (!m_connection->isIncomingConnected())
            return;
        changeFolder(MailFolder::Incoming);
        if (serverCount() <= 0) {
            inform(QStringLiteral("There are no new messages"));
            afterDelivery();
            return;
        }
        runReceivePass([this] { afterDelivery(); });
    });
}

void TMailForm::deliverAll()
{
    if (m_state.busy || !postPending())
        return;
    ensureConnected([this] {
        // Delivery needs the incoming connection. Receiving runs as the send pass's continuation,
        // so a send that does not complete also skips receiving.
        if (!m_connection->isIncomingConnected())
            return;
        const auto receive = [this] {
            changeFolder(MailFolder::Incoming);
            runReceivePass([this] { afterDelivery(); });
        };
        changeFolder(MailFolder::Outcoming);
        // With nothing to send, the method only receives.
        if (table().isEmpty())
            receive();
        else
            runSendPass(receive);
    });
}

} // namespace qb
