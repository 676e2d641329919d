/*
 * Builds a mail window against the test servers, fetches a few canned messages and saves two
 * screenshots, one of the received folder and one of the outgoing folder, for a person to look at.
 * The fixture supplies the servers, the account, the form and the main window. The order matters:
 * the waiting messages and the servers are set up first, then the account, then the fetch, and
 * only after settling are the pictures taken.
 */
#include "MailServersFixture.h"

#include <QApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class MailRender : public MailServersFixture {};

// Builds a plain-text UTF-8 message with CRLF line ends; the recipient and Date are fixed so every
// run renders the same header columns.
QByteArray received(const QByteArray &from, const QByteArray &subject, const QByteArray &body)
{
    return "From: " + from + "\r\nTo: me@example.org\r\nSubject: " + subject
           + "\r\nDate: Sun, 13 Dec 2026 09:15:00 +0000\r\nMIME-Version: 1.0\r\n"
             "Content-Type: text/plain; charset=utf-8\r\n\r\n"
           + body;
}

} // namespace

// Not a check: receives a few messages from Dovecot and renders the window, for a person to
// look at. Run with --gtest_also_run_disabled_tests; the pictures go to the system's temporary
// folder.
TEST_F(MailRender, DISABLED_RenderWindow)
{
    // The second message's sender and subject are RFC 2047 encoded-words, so the picture also
    // shows whether header decoding works.
    waiting = {received("Anna Petrova <anna@example.org>", "Minutes of Monday's meeting",
                        "Hello,\r\n\r\nthe minutes are below. We agreed to move the release to Friday\r\n"
                        "and to ask Boris for the new figures.\r\n\r\nAnna\r\n"),
               received("=?UTF-8?B?0JHQvtGA0LjRgQ==?= <boris@example.org>", "=?UTF-8?B?0J7RgtGH0ZHRgg==?=",
                        "Figures attached tomorrow.\r\n"),
               received("Dentist <noreply@dental.example>", "Reminder: appointment on 15 December",
                        "Your appointment is on 15 December at 10:30.\r\n")};
    START_SERVERS();
    writeAccount(account);
    addMessages({{1, "me@example.org", "clara@example.org", "Lunch on Thursday?", "Shall we?"}});
    qb::TMailForm &f = startMail();
    click("MailGetButton");
    // Grabbing before the fetch settles would capture a half-filled list.
    ASSERT_TRUE(settled());
    mail().first();
    main->resize(900, 640);
    f.setGeometry(0, 0, 700, 500);
    // Lets the resize and geometry changes lay out and paint before grab().
    QApplication::processEvents();
    f.grab().save(QDir::tempPath() + u"/mail-window.png"_s);
    f.changeFolder(qb::MailFolder::Outcoming);
    QApplication::processEvents();
    f.grab().save(QDir::tempPath() + u"/mail-window-outgoing.png"_s);
}
