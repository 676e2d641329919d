/*
 * buildMessage turns an OutgoingMessage into the bytes of a MIME message. It first checks From and
 * To and reads every attachment file; a problem returns a BuiltMessage that names it, and nothing
 * is composed. It then fills a GMimeMessage with addresses, subject, date, Message-ID, an optional
 * X-Mailer and a body. The body is a single text/plain part, or multipart/mixed with one base64
 * part per file. The result is written with CRLF line ends into a memory stream. GMime objects are
 * held in GPtr, which drops each reference at scope end.
 */
#include "platform/mime/OutgoingMessage.h"

#include "platform/mime/GMimeSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSysInfo>

namespace qb {

using namespace mime;

namespace {

struct Attachment {
    QString fileName;
    QByteArray content;
};

// An address as the user typed it: "Name <box@host>", a bare "box@host", or something the
// server has to judge (a bare name). What GMime cannot parse is passed on unchanged.
void addAddresses(InternetAddressList *list, const QString &typed, const QString &name = {})
{
    const QByteArray utf8 = typed.trimmed().toUtf8();
    GPtr<InternetAddressList> parsed(internet_address_list_parse(nullptr, utf8.constData()));
    const int count = parsed ? internet_address_list_length(parsed.get()) : 0;
    bool usable = count > 0;
    // The parse counts only if every entry is a mailbox with a non-empty address; a group or an
    // empty address makes the whole typed text one raw mailbox.
    for (int i = 0; usable && i < count; ++i) {
        InternetAddress *address = internet_address_list_get_address(parsed.get(), i);
        usable = INTERNET_ADDRESS_IS_MAILBOX(address)
                 && qstrlen(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))) > 0;
    }
    if (!usable) {
        // The raw mailbox has no name, and its address is the trimmed text as typed.
        GPtr<InternetAddress> raw(internet_address_mailbox_new(nullptr, utf8.constData()));
        parsed.reset(internet_address_list_new());
        internet_address_list_add(parsed.get(), raw.get());
    }
    for (int i = 0; i < internet_address_list_length(parsed.get()); ++i) {
        InternetAddress *address = internet_address_list_get_address(parsed.get(), i);
        // A given name replaces any parsed name on every address of the list.
        if (!name.isEmpty())
            internet_address_set_name(address, name.toUtf8().constData());
        // Names outside ASCII go out as UTF-8 encoded words rather than whatever GMime
        // finds smallest.
        internet_address_set_charset(address, "utf-8");
        internet_address_list_add(list, address);
    }
}

QString messageIdDomain(const QString &fromAddress)
{
    // "Name <box@host>" gives "host>", and removing '>' leaves "host".
    const qsizetype at = fromAddress.lastIndexOf(u'@');
    QString domain = at >= 0 ? fromAddress.mid(at + 1) : QString();
    domain.remove(u'>');
    domain = domain.trimmed();
    // With no '@', or with a space left, the machine's host name is used, then "localhost".
    if (domain.isEmpty() || domain.contains(u' '))
        domain = QSysInfo::machineHostName();
    return domain.isEmpty() ? QStringLiteral("localhost") : domain;
}

bool isSevenBitText(const QByteArray &text)
{
    // Bytes of 0x80 or more, a NUL, or a line longer than 998 bytes rules out 7bit.
    if (g_mime_utils_text_is_8bit(reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size())))
        return false;
    if (text.contains('\0'))
        return false;
    for (const QByteArray &line : text.split('\n'))
        if (line.size() > 998)
            return false;
    return true;
}

GPtr<GMimeObject> textPart(const QString &body)
{
    QString text = body;
    // CRLF is replaced before a lone CR. In the other order "\r\n" would become "\n\n", an extra
    // empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        text = QStringLiteral(" ");

    GPtr<GMimeTextPart> part(g_mime_text_part_new_with_subtype("plain"));
    // The charset parameter matches the UTF-8 bytes written below.
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.get()), "charset", "utf-8");
    const QByteArray utf8 = text.toUtf8();
    GPtr<GMimeStream> content = memoryStream(utf8);
    GPtr<GMimeDataWrapper> wrapper(
        g_mime_data_wrapper_new_with_stream(content.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(part.get()), wrapper.get());
    // ASCII text in lines SMTP accepts goes as it is (a one-space body stays one space);
    // anything else is quoted-printable, which every server passes and which keeps the lines
    // readable, where GMime's own choice would be base64 for mostly Cyrillic text.
    g_mime_part_set_content_encoding(GMIME_PART(part.get()), isSevenBitText(utf8)
                                                                 ? GMIME_CONTENT_ENCODING_7BIT
                                                                 : GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    // release hands the one reference over to the returned pointer.
    return GPtr<GMimeObject>(GMIME_OBJECT(part.release()));
}

void useUtf8(GMimeParamList *parameters, const char *name)
{
    // A missing parameter list or parameter leaves nothing to change.
    if (GMimeParam *parameter = parameters ? g_mime_param_list_get_parameter(parameters, name) : nullptr)
        g_mime_param_set_charset(parameter, "utf-8");
}

GPtr<GMimeObject> filePart(const Attachment &attachment)
{
    static const QMimeDatabase types;
    // The type comes from the file name's extension alone. A name without a slash in its type
    // falls back to application/octet-stream.
    const QString typeName = types.mimeTypeForFile(attachment.fileName, QMimeDatabase::MatchExtension).name();
    const qsizetype slash = typeName.indexOf(u'/');
    const QByteArray type = slash > 0 ? typeName.left(slash).toUtf8() : QByteArray("application");
    const QByteArray subtype = slash > 0 ? typeName.mid(slash + 1).toUtf8() : QByteArray("octet-stream");

    GPtr<GMimePart> part(g_mime_part_new_with_type(type.constData(), subtype.constData()));
    GMimeObject *object = GMIME_OBJECT(part.get());
    g_mime_object_set_disposition(object, GMIME_DISPOSITION_ATTACHMENT);
    g_mime_part_set_filename(part.get(), attachment.fileName.toUtf8().constData());
    // A name outside ASCII is written as RFC 2231 UTF-8 (GMime's default method).
    useUtf8(g_mime_content_disposition_get_parameters(g_mime_object_get_content_disposition(object)),
            "filename");
    useUtf8(g_mime_content_type_get_parameters(g_mime_object_get_content_type(object)), "name");

    GPtr<GMimeStream> content = memoryStream(attachment.content);
    GPtr<GMimeDataWrapper> wrapper(
        g_mime_data_wrapper_new_with_stream(content.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part.get(), wrapper.get());
    // Every attachment is sent base64, whatever its type.
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    return GPtr<GMimeObject>(GMIME_OBJECT(part.release()));
}

// Header text is one line: a line break typed or pasted into a field must not become a header
// line of its own.
QString oneLine(QString text)
{
    // Tabs become spaces as well, and trimmed() then removes what is left at the ends.
    for (QChar &c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return text.trimmed();
}

BuiltMessage problem(BuiltMessage::Problem kind, const QString &detail)
{
    BuiltMessage built;
    built.problem = kind;
    built.detail = detail;
    return built;
}

} // namespace

BuiltMessage buildMessage(const OutgoingMessage &message)
{
    ensureGMime();

    QStringList recipients;
    for (const QString &to : message.to)
        if (!oneLine(to).isEmpty())
            recipients << oneLine(to);
    const QString fromName = oneLine(message.fromName);
    const QString fromAddress = oneLine(message.fromAddress).isEmpty() ? fromName : oneLine(message.fromAddress);
    if (fromAddress.isEmpty())
        return problem(BuiltMessage::HeaderIncomplete, QStringLiteral("From"));
    if (recipients.isEmpty())
        return problem(BuiltMessage::HeaderIncomplete, QStringLiteral("To"));

    // Every file is read before anything is composed: a missing one stops the message whole.
    QList<Attachment> attachments;
    // Blank paths are skipped. A file that cannot be opened or read stops the build with its path
    // as the detail.
    for (const QString &path : message.attachmentPaths) {
        if (path.trimmed().isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return problem(BuiltMessage::AttachmentNotFound, path);
        attachments.append({QFileInfo(path).fileName(), file.readAll()});
        if (file.error() != QFileDevice::NoError)
            return problem(BuiltMessage::AttachmentNotFound, path);
    }

    GPtr<GMimeMessage> mail(g_mime_message_new(FALSE));
    GMimeObject *object = GMIME_OBJECT(mail.get());

    addAddresses(g_mime_message_get_from(mail.get()), fromAddress, fromName == fromAddress ? QString() : fromName);
    for (const QString &to : recipients)
        addAddresses(g_mime_message_get_addresses(mail.get(), GMIME_ADDRESS_TYPE_TO), to);
    g_mime_message_set_subject(mail.get(), oneLine(message.subject).toUtf8().constData(), "utf-8");
    // The Date header uses local time, with its offset.
    GDateTime *now = g_date_time_new_now_local();
    g_mime_message_set_date(mail.get(), now);
    g_date_time_unref(now);
    // GCharPtr frees the generated id with g_free once it has been set.
    GCharPtr id(g_mime_utils_generate_message_id(messageIdDomain(fromAddress).toUtf8().constData()));
    g_mime_message_set_message_id(mail.get(), id.get());
    if (const QString mailer = oneLine(message.mailer); !mailer.isEmpty())
        g_mime_object_set_header(object, "X-Mailer", mailer.toUtf8().constData(), "utf-8");
    g_mime_object_set_header(object, "Mime-Version", "1.0", nullptr);

    GPtr<GMimeObject> text = textPart(message.body);
    if (attachments.isEmpty()) {
        // With no attachments, the text part alone is the message body, with no multipart wrapper.
        g_mime_message_set_mime_part(mail.get(), text.get());
    } else {
        GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), text.get());
        // The temporary from filePart is released at the end of each statement.
        for (const Attachment &attachment : std::as_const(attachments))
            g_mime_multipart_add(mixed.get(), filePart(attachment).get());
        g_mime_message_set_mime_part(mail.get(), GMIME_OBJECT(mixed.get()));
    }

    FormatOptionsPtr format(g_mime_format_options_new());
    // DOS newline format writes CRLF line ends, as SMTP requires.
    g_mime_format_options_set_newline_format(format.get(), GMIME_NEWLINE_FORMAT_DOS);
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(object, format.get(), out.get());

    BuiltMessage built;
    built.bytes = memoryBytes(out.get());
    // The message always ends in CRLF, so its last line is complete.
    if (!built.bytes.endsWith("\r\n"))
        built.bytes += "\r\n";
    return built;
}

} // namespace qb
