// Feeds arbitrary bytes to the mail reader. It must answer (a message or an error), keep what it
// decodes within the size of the input, and give names the attachment folder reduces to a plain
// file name. A body it reads must go out through the writer and come back as the same text.
#include "platform/mime/AttachmentFolder.h"
#include "platform/mime/OutgoingMessage.h"
#include "platform/mime/ReceivedMessage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "mail_message_fuzz: %s\n", what);
    std::abort();
}

void checkSafeName(const QString &suggested)
{
    const QString name = qb::AttachmentFolder::safeName(suggested);
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
        fail("an attachment name that leaves the folder or hides the file");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            fail("a control character in an attachment name");
    if (name.toUtf8().size() > 255)
        fail("an attachment name longer than a file name may be");
}

void checkBodyRoundTrip(const QString &body)
{
    // Text with "begin " may hold what reads as a uuencoded file once the first one is gone.
    if (body.contains(QStringLiteral("begin ")))
        return;
    qb::OutgoingMessage outgoing;
    outgoing.fromAddress = QStringLiteral("fuzz@example.com");
    outgoing.to = QStringList{QStringLiteral("fuzz@example.org")};
    outgoing.body = body;
    const qb::BuiltMessage built = qb::buildMessage(outgoing);
    if (built.problem != qb::BuiltMessage::None)
        fail("a complete message was refused by the writer");
    const qb::ReadMessageResult again = qb::readMessage(built.bytes);
    if (!again.ok)
        fail("the writer's own message could not be read");
    const QString expected = body.isEmpty() ? QStringLiteral(" ") : body;
    // The last line of a single-part message gets its line end.
    if (again.message.body != expected && again.message.body != expected + u'\n')
        fail("a body written and read back changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    const qb::ReadMessageResult result = qb::readMessage(raw);
    if (result.ok != result.error.isEmpty())
        fail("a result that is neither a message nor an error");
    if (!result.ok)
        return 0;
    const qb::ReceivedMessage &message = result.message;
    if (message.head.size() > raw.size() || message.body.size() > 2 * raw.size() + 16)
        fail("more text than the input could hold");
    for (const qb::ReceivedPart &part : message.attachments) {
        checkSafeName(part.fileName);
        const bool enclosedMessage = part.fileName.endsWith(QStringLiteral(".eml"));
        if (!enclosedMessage && part.content.size() > raw.size())
            fail("an attachment larger than the input");
    }
    checkBodyRoundTrip(message.body);
    return 0;
}
