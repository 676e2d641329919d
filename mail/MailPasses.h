#pragma once

#include "platform/db/Table.h"
#include "platform/mime/AttachmentFolder.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace qb {

class Pop3Client;
class SmtpClient;

// What a pass tells the window while it runs.
struct PassReport {
    std::function<void(const QString &line)> status;    // the state line
    std::function<void(const QString &text)> problem;   // a failure to show
    std::function<void(bool completed)> finished;       // once, at the end
};

// Hands every message of the "Outcoming" view of the mail table to the server, in the view's
// order, and moves each one sent to "Sended". The first failure ends the pass: what was sent
// stays sent, the failing message and those after it stay where they are. A message without
// recipients is reported and left in "Outcoming"; the others still go.
class SendPass : public QObject {
    Q_OBJECT

public:
    SendPass(Table &table, SmtpClient &smtp, QString returnAddress, PassReport report, QObject *parent = nullptr);
    void start();

private:
    void sendNext();
    void sent(const Bookmark &message, const QString &error);
    void finish(bool completed);

    Table &m_table;
    QPointer<SmtpClient> m_smtp;
    QString m_returnAddress;
    PassReport m_report;
    QList<Bookmark> m_messages;
    int m_next = 0;
    bool m_done = false;
};

// Copies messages 1 … count of the incoming server into the mail table as received messages,
// their attachments into the attachment folder, and deletes each one on the server once it is
// stored (when asked to). The server only deletes when the connection is closed with QUIT,
// which the window does after the table is on disk. Several messages are asked for ahead, so
// a server that pipelines streams them. The first failure ends the pass; messages stored before
// it stay stored.
class ReceivePass : public QObject {
    Q_OBJECT

public:
    ReceivePass(Table &table, Pop3Client &pop, AttachmentFolder folder, bool deleteOnRead, PassReport report,
                QObject *parent = nullptr);
    void start(int count);

    // Messages asked for ahead of the one being stored.
    static constexpr int Window = 8;

private:
    void askMore();
    void retrieved(int number, const QString &error, const QByteArray &message);
    void deleted(const QString &error);
    void fail(const QString &text);
    void finishIfDone();

    Table &m_table;
    QPointer<Pop3Client> m_pop;
    AttachmentFolder m_folder;
    bool m_deleteOnRead;
    PassReport m_report;
    int m_count = 0;
    int m_nextToAsk = 1;
    int m_retrieving = 0;
    int m_deleting = 0;
    bool m_failed = false;
    bool m_done = false;
};

} // namespace qb
