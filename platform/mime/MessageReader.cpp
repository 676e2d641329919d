/*
 * Turns raw retrieved mail into a ReceivedMessage. Empty input, and input with more than 200
 * "boundary" words, is refused before GMime parses anything; unlabelled header text falls back to
 * UTF-8, then Windows-1251. From and Subject come from GMime, and the header block comes straight
 * from the raw bytes. PartWalk then visits the MIME tree depth first and writes into the message
 * as it goes: the first inline text/plain part becomes the body, the first inline HTML part is
 * held back, and other parts and enclosed messages become attachments in tree order. finish() must
 * follow walk(); it uses the HTML's text only when no plain part was found.
 */
#include "platform/mime/ReceivedMessage.h"

#include "platform/mime/GMimeSupport.h"
#include "platform/mime/HtmlText.h"
#include "platform/mime/Uuencode.h"

namespace qb {

using namespace mime;

namespace {

// Real mail nests a handful of levels; anything deeper is built to exhaust the reader.
constexpr int kMaxNesting = 50;
// GMime compares every line against every open boundary, so nested boundaries cost time per
// line (a thousand of them: ten seconds for 8 MB). Real mail declares a few dozen at most.
constexpr int kMaxBoundaries = 200;

// Counts "boundary" in any letter case anywhere in the bytes, body text included, and stops as
// soon as the count passes the limit. The single-byte test on 'b'/'B' skips most offsets before
// the eight-byte compare runs.
bool tooManyBoundaries(const QByteArray &raw)
{
    int count = 0;
    // The last offset where eight bytes still fit, for example offsets 0 to 2 for a 10-byte input.
    // Input shorter than eight bytes gives a negative value, so the loop does not run.
    const qsizetype last = raw.size() - 8;
    for (qsizetype at = 0; at <= last; ++at) {
        if ((raw[at] == 'b' || raw[at] == 'B') && qstrnicmp(raw.constData() + at, "boundary", 8) == 0
            && ++count > kMaxBoundaries)
            return true;
    }
    return false;
}

// A header value for a list column: unfolding keeps the tab that started the next line.
QString oneLine(QString value)
{
    // Each tab, CR and LF becomes one space, with no collapsing, so "Re:\r\n\tx" becomes "Re:
    // x"; only the ends are trimmed.
    for (QChar &c : value)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return value.trimmed();
}

// GMime returns null for a missing parameter; that becomes an empty array, which means no charset.
QByteArray bytesOf(const char *text) { return text ? QByteArray(text) : QByteArray(); }

QString withLineFeeds(QString text)
{
    // CRLF must go first: replacing lone CR first would turn each CRLF into two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The header block as it came: everything before the first empty line, or all of a message
// that has no body (TOP n 0 answers may end without one).
QString headerLines(const QByteArray &raw)
{
    // With no blank line, end stays at the input's size and the whole input counts as header.
    qsizetype end = raw.size();
    // A leading blank line means the header is empty.
    if (raw.startsWith('\n') || raw.startsWith("\r\n")) {
        end = 0;
    } else {
        // Takes the earlier of the two blank-line forms and keeps the first line feed: in "A:
        // b\r\n\r\nx" the match "\n\r\n" is at 5, so end is 6 and the head is "A: b\r\n" before
        // trimming.
        for (const char *blankLine : {"\n\n", "\n\r\n"}) {
            const qsizetype at = raw.indexOf(blankLine);
            if (at >= 0 && at + 1 < end)
                end = at + 1;
        }
    }
    QByteArray head = raw.left(end);
    // The kept line end, and any CR before it, are removed, so "A: b\r\n" becomes "A: b".
    while (head.endsWith('\n') || head.endsWith('\r'))
        head.chop(1);
    return withLineFeeds(looseText(head));
}

QByteArray decodedContent(GMimePart *part)
{
    // Writing the data wrapper to a stream yields the content decoded from its transfer encoding
    // (base64, quoted-printable, uuencode). A part without content gives empty bytes.
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    if (!content)
        return {};
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, out.get());
    return memoryBytes(out.get());
}

// Copies the part's stream still encoded. The reset before reads it from its start; the reset
// after leaves it at its start for decodedContent(), which addLeaf() may call next on the same
// part.
QByteArray rawContent(GMimePart *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    GMimeStream *stream = content ? g_mime_data_wrapper_get_stream(content) : nullptr;
    if (!stream)
        return {};
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_stream_reset(stream);
    g_mime_stream_write_to_stream(stream, out.get());
    g_mime_stream_reset(stream);
    return memoryBytes(out.get());
}

// Walks one message's part tree and fills `m_message`. The two flags make only the first plain
// part and the first HTML part count as text; `m_html` keeps that HTML until finish().
class PartWalk {
public:
    explicit PartWalk(ReceivedMessage &message) : m_message(message) {}

    // Returns false only when a multipart chain goes deeper than kMaxNesting. The false travels
    // straight up and stops the whole walk, so parts after that point are not visited. Enclosed
    // messages are kept whole rather than entered, and other objects are skipped.
    bool walk(GMimeObject *object, int depth)
    {
        if (depth > kMaxNesting)
            return false;
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart *multipart = GMIME_MULTIPART(object);
            const int count = g_mime_multipart_get_count(multipart);
            for (int i = 0; i < count; ++i)
                if (!walk(g_mime_multipart_get_part(multipart, i), depth + 1))
                    return false;
        } else if (GMIME_IS_MESSAGE_PART(object)) {
            addEnclosedMessage(object);
        } else if (GMIME_IS_PART(object)) {
            addLeaf(GMIME_PART(object));
        }
        return true;
    }

    // Call after walk() has returned true; it converts the HTML only when no plain body was read.
    void finish()
    {
        if (!m_bodyFound && m_htmlFound)
            m_message.body = withLineFeeds(htmlToPlainText(m_html));
    }

private:
    // Sorts one leaf part in this order: body text, held-back HTML, other nameless inline text
    // (dropped), then attachment.
    void addLeaf(GMimePart *part)
    {
        GMimeObject *object = GMIME_OBJECT(part);
        GMimeContentType *type = g_mime_object_get_content_type(object);
        const bool text = type && g_mime_content_type_is_type(type, "text", "*");
        const bool plain = type && g_mime_content_type_is_type(type, "text", "plain");
        const bool html = type && g_mime_content_type_is_type(type, "text", "html");
        const bool attached = g_mime_part_is_attachment(part);
        QString name = fromGMime(g_mime_part_get_filename(part));
        const QByteArray charset = bytesOf(g_mime_object_get_content_type_parameter(object, "charset"));
        // Text counts as the message's own only when it has neither an attachment disposition nor
        // a file name.
        const bool inlineText = text && !attached && name.isEmpty();

        // Only the first qualifying plain part becomes the body. A later one falls through to the
        // nameless-text check and is dropped.
        if (inlineText && plain && !m_bodyFound) {
            m_bodyFound = true;
            // Inline uuencoded blocks are cut out before charset conversion and appended to the
            // attachments at this point in the part order.
            const QByteArray body = takeUuencodedFiles(decodedContent(part), m_message.attachments);
            m_message.body = withLineFeeds(textInCharset(body, charset));
            return;
        }
        if (inlineText && html && !m_htmlFound) {
            m_htmlFound = true;
            m_html = textInCharset(decodedContent(part), charset);
            return;
        }
        if (name.isEmpty() && !attached && text)
            return; // another rendering of the text already read (the HTML beside the plain text)
        // The decoded content no longer holds the "begin" line, so a nameless uuencoded part takes
        // its name from the raw content.
        if (name.isEmpty() && g_mime_part_get_content_encoding(part) == GMIME_CONTENT_ENCODING_UUENCODE)
            name = uuencodedFileName(rawContent(part));
        // The name may still be empty here, for example for an image part with no file name.
        m_message.attachments.append({name, decodedContent(part)});
    }

    // A forwarded message is kept whole, as a file a mail program opens.
    void addEnclosedMessage(GMimeObject *object)
    {
        // A message part that holds no message adds nothing.
        GMimeMessage *enclosed = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        if (!enclosed)
            return;
        GPtr<GMimeStream> out(g_mime_stream_mem_new());
        // Serializes the whole enclosed message, headers included, with GMime's default format
        // options.
        g_mime_object_write_to_stream(GMIME_OBJECT(enclosed), nullptr, out.get());

        // The name comes from the disposition filename, then the type's name, then the subject,
        // then "message". The ".eml" suffix is added unless it is already there in any case:
        // subject "Hello" gives "Hello.eml", and "fwd.EML" stays as it is.
        QString name = fromGMime(g_mime_object_get_content_disposition_parameter(object, "filename"));
        if (name.isEmpty())
            name = fromGMime(g_mime_object_get_content_type_parameter(object, "name"));
        if (name.isEmpty())
            name = fromGMime(g_mime_message_get_subject(enclosed)).simplified();
        if (name.isEmpty())
            name = QStringLiteral("message");
        if (!name.endsWith(QStringLiteral(".eml"), Qt::CaseInsensitive))
            name += QStringLiteral(".eml");
        m_message.attachments.append({name, memoryBytes(out.get())});
    }

    // The message this walk writes into; it must outlive the walk.
    ReceivedMessage &m_message;
    bool m_bodyFound = false;
    bool m_htmlFound = false;
    // Decoded text of the first inline HTML part; used only by finish().
    QString m_html;
};

// The result keeps ok == false, so callers show `error`.
ReadMessageResult failure(const QString &error)
{
    ReadMessageResult result;
    result.error = error;
    return result;
}

} // namespace

ReadMessageResult readMessage(const QByteArray &raw)
{
    // Input that is only whitespace is refused as empty.
    if (raw.trimmed().isEmpty())
        return failure(QStringLiteral("The message is empty."));
    // Runs on the raw bytes before GMime sees them, so a refused input costs one linear scan.
    if (tooManyBoundaries(raw))
        return failure(QStringLiteral("The message has more than %1 multipart boundaries and is not read.")
                           .arg(kMaxBoundaries));

    ensureGMime();
    ParserOptionsPtr options(g_mime_parser_options_new());
    // Unlabelled 8-bit header text is UTF-8 when it is valid UTF-8, otherwise Windows-1251.
    const char *fallback[] = {"utf-8", "windows-1251", nullptr};
    // GMime expects a null-terminated list, hence the trailing nullptr.
    g_mime_parser_options_set_fallback_charsets(options.get(), fallback);

    GPtr<GMimeStream> stream = memoryStream(raw);
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    // Parses one message, not a mailbox of several.
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
    GPtr<GMimeMessage> parsed(g_mime_parser_construct_message(parser.get(), options.get()));
    // GMime returns no message when it finds no header to build one from.
    if (!parsed)
        return failure(QStringLiteral("The message could not be read: it has no header."));

    ReadMessageResult result;
    ReceivedMessage &message = result.message;
    GMimeObject *object = GMIME_OBJECT(parsed.get());
    message.from = oneLine(fromGMime(g_mime_object_get_header(object, "From")));
    message.subject = oneLine(fromGMime(g_mime_message_get_subject(parsed.get())));
    // Taken from the raw bytes rather than GMime so that folding and order stay exactly as
    // received.
    message.head = headerLines(raw);

    // A message with no MIME part keeps an empty body and no attachments and still succeeds.
    if (GMimeObject *body = g_mime_message_get_mime_part(parsed.get())) {
        PartWalk walk(message);
        // Too deep a nesting discards everything gathered so far and returns a failure.
        if (!walk.walk(body, 0))
            return failure(QStringLiteral("The message nests its parts more than %1 levels deep and is not read.")
                               .arg(kMaxNesting));
        walk.finish();
    }
    result.ok = true;
    return result;
}

} // namespace qb
