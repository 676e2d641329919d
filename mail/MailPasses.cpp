/*
 * Runs the two mail transfers as asynchronous passes over the mail table. SendPass takes bookmarks
 * of the table's current records, then sends one message at a time through the SMTP client,
 * marking each one sent only after its callback reports success and only then moving on.
 * ReceivePass asks the POP3 client for messages 1 … count with at most Window requests in flight,
 * appends each reply as an Incoming record, may ask for its deletion, and counts outstanding
 * retrievals and deletions so it ends only when none remain. Both report through PassReport, end
 * at most once, and reach client callbacks through a QPointer so a destroyed pass ignores late
 * replies.
 */
#include "mail/MailPasses.h"

#include "mail/MailCommands.h"
#include "mail/MailConnection.h"
#include "mail/MailMessages.h"
#include "platform/db/DbError.h"
#include "platform/net/Pop3Client.h"
#include "platform/net/SmtpClient.h"

namespace qb {

namespace {

// Reads FROM, TO, SUBJECT, BODY and ATTACHMENT as text in that order, which is the order the
// braced initialisation hands them to StoredOutgoing's members.
StoredOutgoing currentOutgoing(const Table &table)
{
    const auto text = [&table](const char16_t *field) { return table.value(QStringView(field)).toString(); };
    return {text(u"FROM"), text(u"TO"), text(u"SUBJECT"), text(u"BODY"), text(u"ATTACHMENT")};
}

} // namespace

// --- sending --------------------------------------------------------------------------------

SendPass::SendPass(Table &table, SmtpClient &smtp, QString returnAddress, PassReport report, QObject *parent)
    : QObject(parent), m_table(table), m_smtp(&smtp), m_returnAddress(std::move(returnAddress)),
      m_report(std::move(report))
{
}

void SendPass::start()
{
    // Taken once: a message sent leaves the view, so positions would move under the pass.
    for (int i = 0; i < m_table.recordCount(); ++i)
        m_messages << m_table.bookmarkAt(i);
    // With an empty view sendNext reports finished(true) before start() returns.
    sendNext();
}

void SendPass::sendNext()
{
    // The loop goes on only past messages that are skipped, a bookmark that no longer resolves or
    // an incomplete header; a hand-off to SMTP returns, and sent() resumes the loop.
    while (m_next < m_messages.size()) {
        const Bookmark message = m_messages[m_next++];
        if (!m_table.gotoBookmark(message))
            continue;
        // m_next is already incremented, so the count is 1-based: the first message reads "Sending
        // message 1".
        m_report.status(QStringLiteral("Mail: connected. Sending message %1").arg(m_next));
        const OutgoingMessage outgoing = outgoingMessage(currentOutgoing(m_table), m_returnAddress);
        const BuiltMessage built = buildMessage(outgoing);
        // An incomplete header is reported and the record left untouched while the pass continues;
        // a missing attachment below ends the whole pass instead.
        if (built.problem == BuiltMessage::HeaderIncomplete) {
            m_report.problem(MailConnection::problemText(QStringLiteral("Outcoming mail server: header is incomplete"),
                                                         built.detail));
            continue;
        }
        if (built.problem == BuiltMessage::AttachmentNotFound) {
            m_report.problem(MailConnection::problemText(QStringLiteral("Outcoming mail server: attachment not found"),
                                                         built.detail));
            finish(false);
            return;
        }
        // m_smtp is a QPointer, so a client destroyed mid-pass ends the pass as failed instead of
        // being called.
        if (!m_smtp) {
            finish(false);
            return;
        }
        // The callback holds the bookmark rather than a position and a QPointer to the pass; a
        // reply that arrives after the pass is gone is dropped.
        m_smtp->send(outgoing.fromAddress, outgoing.to, built.bytes,
                     [self = QPointer<SendPass>(this), message](const QString &error) {
                         if (self)
                             self->sent(message, error);
                     });
        return;
    }
    finish(true);
}

void SendPass::sent(const Bookmark &message, const QString &error)
{
    // A reply after finish() is ignored, so finished is never reported a second time.
    if (m_done)
        return;
    if (!error.isEmpty()) {
        m_report.problem(
            MailConnection::problemText(QStringLiteral("Outcoming mail server: unable to send message"), error));
        finish(false);
        return;
    }
    // The record moves to Sended only after the server accepted it; a database error here still
    // stops the pass although the message went out.
    try {
        if (m_table.gotoBookmark(message)) {
            m_table.setValue(QStringView(u"STATE"), int(MailFolder::Sended));
            m_table.post();
        }
    } catch (const DbError &e) {
        m_report.problem(e.message());
        finish(false);
        return;
    }
    // Only now does the next message go out, so at most one send is ever outstanding.
    sendNext();
}

void SendPass::finish(bool completed)
{
    // Whichever of sendNext, sent or a failure gets here first decides the result; finished fires
    // once.
    if (m_done)
        return;
    m_done = true;
    m_report.finished(completed);
}

// --- receiving ------------------------------------------------------------------------------

ReceivePass::ReceivePass(Table &table, Pop3Client &pop, AttachmentFolder folder, bool deleteOnRead,
                         PassReport report, QObject *parent)
    : QObject(parent), m_table(table), m_pop(&pop), m_folder(std::move(folder)), m_deleteOnRead(deleteOnRead),
      m_report(std::move(report))
{
}

void ReceivePass::start(int count)
{
    // count is how many messages to fetch; with count 0 nothing is asked and finishIfDone reports
    // finished(true) at once, since nextToAsk 1 is already past it.
    m_count = count;
    askMore();
    finishIfDone();
}

void ReceivePass::askMore()
{
    // Keeps up to Window retrievals in flight: with count 20 the first call asks for 1 to 8, and
    // each stored reply lets one more, 9, then 10 and so on, go out. Asking stops once the pass
    // failed or the client is gone.
    while (m_pop && !m_failed && m_nextToAsk <= m_count && m_retrieving < Window) {
        const int number = m_nextToAsk++;
        ++m_retrieving;
        m_pop->retrieve(number, [self = QPointer<ReceivePass>(this), number](const QString &error,
                                                                            const QByteArray &message) {
            if (self)
                self->retrieved(number, error, message);
        });
    }
}

void ReceivePass::retrieved(int number, const QString &error, const QByteArray &message)
{
    // The in-flight count drops first, even for a reply then ignored, so finishIfDone can tell
    // when the last outstanding reply after a failure has come back.
    --m_retrieving;
    if (m_failed) {
        finishIfDone();
        return;
    }
    m_report.status(QStringLiteral("Mail: connected. Recieving message %1").arg(number));
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    const ReadMessageResult read = readMessage(message);
    ReceivedMessage received = read.message;
    if (!read.ok) {
        // Kept as it came rather than lost: the raw text is the body.
        received = ReceivedMessage{};
        received.body = QString::fromUtf8(message);
    }
    // Attachments go to the folder before the record exists; when storeReceived returns no stored
    // message the pass fails with its error text.
    const ReceivedStore stored = storeReceived(received, m_folder);
    if (!stored.stored) {
        fail(stored.error);
        return;
    }
    // The new record gets STATE Incoming and the stored fields; on a database error an open insert
    // is cancelled so the table is not left in insert state, and the pass fails.
    try {
        m_table.append();
        m_table.setValue(QStringView(u"STATE"), int(MailFolder::Incoming));
        m_table.setValue(QStringView(u"FROM"), stored.stored->from);
        m_table.setValue(QStringView(u"SUBJECT"), stored.stored->subject);
        m_table.setValue(QStringView(u"HEAD"), stored.stored->head);
        m_table.setValue(QStringView(u"BODY"), stored.stored->body);
        m_table.setValue(QStringView(u"ATTACHMENT"), stored.stored->attachment);
        m_table.post();
    } catch (const DbError &e) {
        if (m_table.isEditing())
            m_table.cancel();
        fail(e.message());
        return;
    }
    // Deletion is asked for only after the record is posted; m_deleting counts the requests so the
    // pass waits for their replies too.
    if (m_deleteOnRead && m_pop) {
        ++m_deleting;
        m_pop->remove(number, [self = QPointer<ReceivePass>(this)](const QString &error) {
            if (self)
                self->deleted(error);
        });
    }
    // The stored message freed a slot, so askMore may send one more request before the end is
    // checked.
    askMore();
    finishIfDone();
}

void ReceivePass::deleted(const QString &error)
{
    --m_deleting;
    // Only the first failure is reported; a delete error after the pass has failed is just counted
    // down.
    if (!error.isEmpty() && !m_failed)
        fail(MailConnection::problemText(QStringLiteral("Incoming mail server: unable to delete message"), error));
    finishIfDone();
}

void ReceivePass::fail(const QString &text)
{
    // m_failed stops askMore and makes later replies be dropped in retrieved(); finishIfDone still
    // waits while retrievals or deletions are outstanding.
    m_failed = true;
    m_report.problem(text);
    // Replies still owed are taken back and dropped before the pass ends.
    finishIfDone();
}

void ReceivePass::finishIfDone()
{
    // The pass ends only with nothing in flight and either a failure or every message asked for:
    // with count 3, after the third reply and its deletion, nextToAsk is 4 and finished(true) is
    // reported.
    if (m_done || m_retrieving > 0 || m_deleting > 0)
        return;
    if (!m_failed && m_nextToAsk <= m_count)
        return;
    m_done = true;
    m_report.finished(!m_failed);
}

} // namespace qb
