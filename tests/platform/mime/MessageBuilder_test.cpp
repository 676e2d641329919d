/*
 * Tests building an outgoing mail message into raw bytes and, in several cases, reading those
 * bytes back. Helpers cut out the header block, fetch one header's unfolded value, write
 * attachment files into scratch folders and produce every byte value. The tests cover exact header
 * names, CRLF line ends, the From and To forms, encoding of non-ASCII text, and line breaks in
 * fields that must not start a header. They also cover the one-space empty body, the problems
 * reported for a missing sender, recipients or attachment, and a full round trip with attachments.
 */
#include "MimeTestSupport.h"

#include "support/TestEnvironment.h"
#include "platform/mime/OutgoingMessage.h"
#include "platform/mime/ReceivedMessage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using qbtest::u8;

namespace {

qb::OutgoingMessage simpleMessage()
{
    qb::OutgoingMessage message;
    message.fromName = u8("Anna");
    message.fromAddress = u8("anna@example.com");
    message.to = {u8("bob@example.org")};
    message.subject = u8("Hello");
    message.body = u8("Hi Bob");
    message.mailer = u8("Quillbook 1.05");
    return message;
}

// Keeps everything up to and including the CRLF that ends the last header line, dropping the blank
// line and the body.
QByteArray headerBlock(const QByteArray &bytes) { return bytes.left(bytes.indexOf("\r\n\r\n") + 2); }

// The value of the first header `name` (exact spelling), unfolded.
QByteArray headerValue(const QByteArray &bytes, const QByteArray &name)
{
    // The prepended CRLF lets the first header match the same CRLF, name, colon pattern as the
    // others, so a name is found only at the start of a line, spelled exactly.
    const QByteArray head = "\r\n" + headerBlock(bytes);
    const qsizetype at = head.indexOf("\r\n" + name + ":");
    if (at < 0)
        return {};
    QByteArray value;
    // Skips the CRLF, the name and the colon; trimmed() at the end removes the space after the
    // colon.
    qsizetype line = at + 2 + name.size() + 1;
    for (;;) {
        const qsizetype end = head.indexOf("\r\n", line);
        value += head.mid(line, end - line);
        // A following line that starts with a space or tab continues the same header, and it is
        // appended with its leading blank. For example, "Subject: a", CRLF, " b" gives "a b".
        if (end + 2 >= head.size() || (head[end + 2] != ' ' && head[end + 2] != '\t'))
            break;
        line = end + 2;
    }
    return value.trimmed();
}

QString writeFile(const QString &folder, const QString &name, const QByteArray &content)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // EXPECT rather than ASSERT because the helper returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

QByteArray everyByte()
{
    QByteArray bytes;
    // 768 bytes, with each value from 0 to 255 appearing three times.
    for (int i = 0; i < 3 * 256; ++i)
        bytes += char(i % 256);
    return bytes;
}

TEST(BuildMessage, WritesTheHeaderWithExactNames)
{
    const qb::BuiltMessage built = qb::buildMessage(simpleMessage());
    ASSERT_EQ(built.problem, qb::BuiltMessage::None);
    const QByteArray head = headerBlock(built.bytes);
    EXPECT_EQ(headerValue(built.bytes, "From"), QByteArray("Anna <anna@example.com>"));
    EXPECT_EQ(headerValue(built.bytes, "To"), QByteArray("bob@example.org"));
    EXPECT_EQ(headerValue(built.bytes, "Subject"), QByteArray("Hello"));
    EXPECT_EQ(headerValue(built.bytes, "X-Mailer"), QByteArray("Quillbook 1.05"));
    // Requires this exact spelling of the MIME version header and the absence of the all-capitals
    // form.
    EXPECT_TRUE(head.contains("\r\nMime-Version: 1.0\r\n")) << head.toStdString();
    EXPECT_FALSE(head.contains("MIME-Version")) << head.toStdString();
    EXPECT_FALSE(headerValue(built.bytes, "Date").isEmpty());
    // The Message-Id must be one angle-bracketed token with exactly one @ and no whitespace.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[^<>@\\s]+@[^<>@\\s]+>$"))
                    .match(QString::fromLatin1(headerValue(built.bytes, "Message-Id")))
                    .hasMatch())
        << head.toStdString();
    EXPECT_EQ(headerValue(built.bytes, "Content-Type"), QByteArray("text/plain; charset=utf-8"));
    EXPECT_EQ(headerValue(built.bytes, "Content-Transfer-Encoding"), QByteArray("7bit"));
    // The body follows the blank line and ends with its own CRLF.
    EXPECT_TRUE(built.bytes.endsWith("\r\n\r\nHi Bob\r\n"));
}

TEST(BuildMessage, EveryLineEndIsCrlf)
{
    qb::OutgoingMessage message = simpleMessage();
    // Mixes LF, CRLF, a bare CR and an empty line, and the attachment uses LF ends as well.
    message.body = u8("one\ntwo\r\nthree\rfour\n\nПривет\n");
    const QString folder = qbtest::makeScratchDir(QStringLiteral("crlf"));
    message.attachmentPaths = {writeFile(folder, QStringLiteral("lines.txt"), "a\nb\n")};
    const QByteArray bytes = qb::buildMessage(message).bytes;
    ASSERT_FALSE(bytes.isEmpty());
    // Every LF must follow a CR, and every CR must precede an LF.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
        }
    }
}

TEST(BuildMessage, FromLine)
{
    struct Case {
        const char *name;
        const char *address;
        const char *from;
    };
    // Quotes are stripped before comparing, so a quoted display name counts as a bare one. An
    // empty name, or one equal to the address, gives the address alone; an empty address gives the
    // name alone.
    const Case cases[] = {
        {"Anna", "anna@example.com", "Anna <anna@example.com>"},
        {"", "anna@example.com", "anna@example.com"},
        {"anna@example.com", "anna@example.com", "anna@example.com"},
        // The address field may hold a bare name; the server decides what it makes of it.
        {"", "Anna", "Anna"},
        {"Anna", "Anna", "Anna"},
        {"Anna Smith", "", "Anna Smith"},
        {"", "Anna Smith <anna@example.com>", "Anna Smith <anna@example.com>"},
    };
    for (const Case &c : cases) {
        qb::OutgoingMessage message = simpleMessage();
        message.fromName = u8(c.name);
        message.fromAddress = u8(c.address);
        const qb::BuiltMessage built = qb::buildMessage(message);
        ASSERT_EQ(built.problem, qb::BuiltMessage::None) << c.name << " / " << c.address;
        QByteArray from = headerValue(built.bytes, "From");
        EXPECT_EQ(from.replace('"', ""), QByteArray(c.from)) << c.name << " / " << c.address;
    }
}

TEST(BuildMessage, NonAsciiNamesAndSubjectAreEncodedWords)
{
    qb::OutgoingMessage message = simpleMessage();
    message.fromName = u8("Анна Иванова");
    message.to = {u8("Борис <boris@example.ru>"), u8("olga@example.ru")};
    message.subject = u8("Отчёт за март");
    const qb::BuiltMessage built = qb::buildMessage(message);
    ASSERT_EQ(built.problem, qb::BuiltMessage::None);
    const QByteArray head = headerBlock(built.bytes);
    for (const char c : head)
        ASSERT_LT(uchar(c), 0x80) << head.toStdString();
    EXPECT_TRUE(headerValue(built.bytes, "Subject").toLower().startsWith("=?utf-8?"));

    // Reading back must decode the sender and subject to the originals. Recipients are only looked
    // for in the raw head text.
    const qb::ReadMessageResult read = qb::readMessage(built.bytes);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.message.from, u8("Анна Иванова <anna@example.com>"));
    EXPECT_EQ(read.message.subject, u8("Отчёт за март"));
    EXPECT_TRUE(read.message.head.contains(u8("boris@example.ru")));
    EXPECT_TRUE(read.message.head.contains(u8("olga@example.ru")));
}

TEST(BuildMessage, LineBreaksInFieldsNeverStartAHeaderLine)
{
    qb::OutgoingMessage message = simpleMessage();
    // Each field carries CRLF or LF followed by text shaped like an extra header line.
    message.fromName = u8("Anna\r\nBcc: one@evil.example");
    message.to = {u8("bob@example.org\r\nBcc: two@evil.example")};
    message.subject = u8("Hello\r\nBcc: three@evil.example\n\nbody");
    message.mailer = u8("Quillbook\nBcc: four@evil.example");
    const qb::BuiltMessage built = qb::buildMessage(message);
    ASSERT_EQ(built.problem, qb::BuiltMessage::None);
    const QByteArray head = headerBlock(built.bytes);
    // No header line may begin with the injected text.
    EXPECT_FALSE(head.contains("\nBcc:")) << head.toStdString();
    EXPECT_EQ(head.count("\r\n\r\n"), 0);
    const qb::ReadMessageResult read = qb::readMessage(built.bytes);
    ASSERT_TRUE(read.ok);
    // The subject comes back with two blanks where each pair of break characters stood. The body
    // is still "Hi Bob", so the header did not end early.
    EXPECT_EQ(read.message.subject, u8("Hello  Bcc: three@evil.example  body"));
    EXPECT_EQ(read.message.body, u8("Hi Bob\n"));
}

TEST(BuildMessage, EveryRecipientIsInTo)
{
    qb::OutgoingMessage message = simpleMessage();
    // The blank entry is dropped, the surrounding blanks are trimmed, and the rest are joined with
    // a comma and a space.
    message.to = {u8("one@example.com"), u8(""), u8("  two@example.com "), u8("Three <three@example.com>")};
    QByteArray to = headerValue(qb::buildMessage(message).bytes, "To");
    EXPECT_EQ(to.replace('"', ""), QByteArray("one@example.com, two@example.com, Three <three@example.com>"));
}

TEST(BuildMessage, EmptyBodyIsOneSpace)
{
    // Both a null and an empty body string are covered.
    for (const QString &body : {QString(), u8("")}) {
        qb::OutgoingMessage message = simpleMessage();
        message.body = body;
        const qb::BuiltMessage built = qb::buildMessage(message);
        ASSERT_EQ(built.problem, qb::BuiltMessage::None);
        // An empty body is written as one space followed by CRLF.
        EXPECT_TRUE(built.bytes.endsWith("\r\n\r\n \r\n")) << built.bytes.right(20).toStdString();
        const qb::ReadMessageResult read = qb::readMessage(built.bytes);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.message.body.trimmed(), QString());
        EXPECT_TRUE(read.message.body.startsWith(u' '));
    }
}

TEST(BuildMessage, MissingRecipientsOrSenderLeaveTheHeaderIncomplete)
{
    qb::OutgoingMessage noRecipient = simpleMessage();
    noRecipient.to = {};
    qb::OutgoingMessage blankRecipients = simpleMessage();
    // Recipients that are only blank count as none. The sender counts as missing only when both
    // name and address are empty.
    blankRecipients.to = {u8(""), u8("   ")};
    qb::OutgoingMessage noSender = simpleMessage();
    noSender.fromName.clear();
    noSender.fromAddress.clear();
    for (const auto &[message, detail] : {std::pair{noRecipient, "To"}, std::pair{blankRecipients, "To"},
                                          std::pair{noSender, "From"}}) {
        const qb::BuiltMessage built = qb::buildMessage(message);
        EXPECT_EQ(built.problem, qb::BuiltMessage::HeaderIncomplete) << detail;
        // The detail names the incomplete header, and no bytes are produced.
        EXPECT_EQ(built.detail, u8(detail));
        EXPECT_TRUE(built.bytes.isEmpty());
    }
}

TEST(BuildMessage, UnreadableAttachmentIsNamed)
{
    const QString folder = qbtest::makeScratchDir(QStringLiteral("missing"));
    const QString present = writeFile(folder, QStringLiteral("present.txt"), "here");
    // A missing file and a directory are both reported as not found, with the full path as detail,
    // even though a readable attachment comes before them.
    for (const QString &bad : {QDir(folder).filePath(QStringLiteral("absent.doc")), folder}) {
        qb::OutgoingMessage message = simpleMessage();
        message.attachmentPaths = {present, bad};
        const qb::BuiltMessage built = qb::buildMessage(message);
        EXPECT_EQ(built.problem, qb::BuiltMessage::AttachmentNotFound) << bad.toStdString();
        EXPECT_EQ(built.detail, bad);
        EXPECT_TRUE(built.bytes.isEmpty());
    }
}

TEST(BuildMessage, RoundTripWithAttachments)
{
    const QString folder = qbtest::makeScratchDir(QStringLiteral("roundtrip"));
    const QByteArray binary = everyByte();
    // Mixed CRLF and LF, '=' signs and trailing spaces must all come back byte for byte.
    const QByteArray text = "plain text file\r\nwith = signs and trailing spaces   \n";
    qb::OutgoingMessage message = simpleMessage();
    message.subject = u8("Смета на квартал № 2");
    const QString longLine = QString(120, u'ж');
    // A 120-letter Cyrillic line is 240 bytes. With trailing spaces, a lone dot line, a line
    // starting "From " and a "-- " line, the body read back must still equal the original exactly.
    message.body = u8("Здравствуйте!\n\nСмета во вложении.   \n") + longLine + u8("\n.\nFrom here\n-- \nАнна");
    message.attachmentPaths = {writeFile(folder, u8("смета 2024.bin"), binary),
                               writeFile(folder, u8("notes.txt"), text),
                               writeFile(folder, u8("empty.dat"), QByteArray())};
    const qb::BuiltMessage built = qb::buildMessage(message);
    ASSERT_EQ(built.problem, qb::BuiltMessage::None);
    EXPECT_TRUE(headerValue(built.bytes, "Content-Type").startsWith("multipart/mixed"));
    // Every line fits the 998 characters SMTP allows.
    for (const QByteArray &line : built.bytes.split('\n'))
        ASSERT_LE(line.size(), 999);

    const qb::ReadMessageResult read = qb::readMessage(built.bytes);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.message.subject, message.subject);
    EXPECT_EQ(read.message.body, message.body);
    ASSERT_EQ(read.message.attachments.size(), 3);
    // Attachments come back in order, with a non-ASCII name containing a space, and the empty file
    // as empty content.
    EXPECT_EQ(read.message.attachments[0].fileName, u8("смета 2024.bin"));
    EXPECT_EQ(read.message.attachments[0].content, binary);
    EXPECT_EQ(read.message.attachments[1].fileName, u8("notes.txt"));
    EXPECT_EQ(read.message.attachments[1].content, text);
    EXPECT_EQ(read.message.attachments[2].fileName, u8("empty.dat"));
    EXPECT_TRUE(read.message.attachments[2].content.isEmpty());
}

TEST(BuildMessage, AttachmentPartsAreBase64WithTypeAndDisposition)
{
    const QString folder = qbtest::makeScratchDir(QStringLiteral("parts"));
    qb::OutgoingMessage message = simpleMessage();
    message.attachmentPaths = {writeFile(folder, u8("photo.jpg"), "\xff\xd8"),
                               writeFile(folder, u8("data.unknownext"), "x"),
                               writeFile(folder, u8("отчёт.doc"), "d")};
    const QByteArray bytes = qb::buildMessage(message).bytes;
    // Joins continuation lines with one space so that header values folded over several lines can
    // be matched whole.
    const QByteArray unfolded = QByteArray(bytes).replace("\r\n\t", " ").replace("\r\n ", " ");
    EXPECT_TRUE(unfolded.contains("Content-Type: image/jpeg")) << unfolded.toStdString();
    EXPECT_TRUE(unfolded.contains("Content-Type: application/octet-stream")) << unfolded.toStdString();
    EXPECT_TRUE(unfolded.contains("Content-Disposition: attachment; filename=photo.jpg"));
    // A non-ASCII name is given as the extended filename* parameter, with the charset and
    // percent-encoded UTF-8 bytes.
    EXPECT_TRUE(unfolded.toLower().contains("filename*=utf-8''%d0%be%d1%82%d1%87%d1%91%d1%82.doc"))
        << unfolded.toStdString();
    // Exactly three parts are base64, one for each attachment.
    EXPECT_EQ(unfolded.count("Content-Transfer-Encoding: base64"), 3);
    // The text part comes first.
    EXPECT_LT(unfolded.indexOf("text/plain; charset=utf-8"), unfolded.indexOf("image/jpeg"));
}

} // namespace
