#pragma once

#include "mail/MailCommands.h"
#include "platform/db/Table.h"
#include "platform/net/MailAccount.h"
#include "shell/CommandSet.h"
#include "shell/ModuleWindow.h"

#include <QPointer>
#include <functional>
#include <optional>

class QComboBox;
class QDialog;
class QFileDialog;
class QLabel;
class QSplitter;

namespace qb {

class DBGrid;
class DataSource;
class MailBodyPanel;
class MailConnection;
class Table;
struct PassReport;

// The mail window: the four folders of the mail table, the messages of the one shown, the
// current message, and the commands that send and receive mail through the servers of the
// settings.
class TMailForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TMailForm(ModuleContext &context);
    ~TMailForm() override;

    QString stateLine() const override { return m_stateLine; }
    void storePanelSizes(Settings &settings) const override;
    QList<const CommandSet *> commandSets() const override;

    Table &table() const;
    MailFolder folder() const { return m_state.folder; }
    const MailState &state() const { return m_state; }
    MailConnection &connection() const { return *m_connection; }
    DBGrid *grid() const { return m_grid; }
    MailBodyPanel &body() const { return *m_body; }
    QFileDialog &attachDialog() const { return *m_attachDialog; }
    // Where received attachments are written: the installation folder's "Attach".
    QString attachFolder() const;

    // The folder and message commands.
    void changeFolder(MailFolder folder);
    void newMessage();
    void deleteMessages();
    void showAttachments();
    void showHeader();
    void showKoi8();
    void showMailboxContents();
    // A new outgoing message to `to`, for the Contacts window's mail buttons.
    void startMessage(const QString &to, const std::optional<QString> &subject);

    // The server commands; each runs on while the window stays responsive.
    void connectServers();
    void disconnectServers();
    void sendAll();
    void receiveAll();
    void deliverAll();

    // Runs the window's dialogs in place of exec(), so a test can look at them and close them.
    void setDialogRunner(std::function<int(QDialog &)> runner) { m_runDialog = std::move(runner); }
    // What hangs up the dial-up line (NetworkManager by default).
    void setHangUp(std::function<void()> hangUp) { m_hangUp = std::move(hangUp); }

private:
    QWidget *buildToolBar(QWidget *owner);
    QWidget *buildFoldersPanel(QWidget *owner);
    QWidget *buildMessagePanel(QWidget *owner);
    void connectCommands();
    void applyStoredSizes();

    // The steps the server commands are made of.
    using Next = std::function<void()>;
    void ensureConnected(Next next);
    PassReport passReport(Next next);
    void runSendPass(Next next);
    void runReceivePass(Next next);
    void afterDelivery();
    void closeConnections();

    bool postPending();
    void folderRule();
    void updateEnabling();
    void setBusy(bool on);
    void setStatus(const QString &line);
    void showActivity(const QString &hint);
    void showIdle();
    void incomingConnectionChanged(bool connected);
    void showProblem(const QString &text);
    void inform(const QString &text);
    void appendOutgoing(const QString &to, const std::optional<QString> &subject);
    QList<Bookmark> targets() const;
    MailAccount incomingAccount(const QString &user, const QString &password) const;
    MailAccount outgoingAccount(const QString &user, const QString &password) const;
    int serverCount() const;

    Commands<MailCommand> m_commands;
    MailState m_state;
    std::optional<MailEnabling> m_applied;
    QString m_stateLine = QStringLiteral("Mail: disconnected");
    MailConnection *m_connection = nullptr;
    QPointer<QObject> m_pass;
    bool m_hangUpWhenClosed = false;

    DataSource *m_source = nullptr;
    DBGrid *m_grid = nullptr;
    QComboBox *m_folders = nullptr;
    MailBodyPanel *m_body = nullptr;
    QSplitter *m_splitter = nullptr;
    QLabel *m_conImage = nullptr;
    QLabel *m_discImage = nullptr;
    QLabel *m_actImage = nullptr;
    QLabel *m_inactImage = nullptr;
    QFileDialog *m_attachDialog = nullptr;
    int m_gridHeight = 118;
    std::function<int(QDialog &)> m_runDialog;
    std::function<void()> m_hangUp;
};

} // namespace qb
