/*
 * Tests qb::readMessage, which turns raw message bytes into a ReadMessageResult with ok, an error
 * text and a ReceivedMessage holding from, subject, the raw head, a text body and attachments with
 * file name and bytes. The parameterised ReadFixture suite reads each stored fixture twice, once
 * with LF and once with CRLF line ends, and expects the same result both times. The plain
 * ReadMessage tests build their input in code, covering header-only input, charset fallbacks, deep
 * nesting, huge headers, broken boundaries and garbage. Each test only calls readMessage and
 * inspects the value it returns, so the tests share no state and can run in any order.
 */
#include "MimeTestSupport.h"

#include "platform/mime/ReceivedMessage.h"

#include <gtest/gtest.h>

using qbtest::mimeFixture;
using qbtest::u8;

namespace {

// Builds the byte pattern 0, 1, 2, … wrapping at 256, so bytesUpTo(512) holds every byte value
// twice. The attachment tests compare decoded content against it to show that no byte value is
// lost or changed by a transfer encoding.
QByteArray bytesUpTo(int count)
{
    QByteArray bytes;
    // The cast to char gives values 128 to 255 as negative numbers where char is signed; only the
    // bit pattern matters, because the comparison is byte for byte.
    for (int i = 0; i < count; ++i)
        bytes += char(i % 256);
    return bytes;
}

// Every fixture reads the same with the LF line ends it is stored with and with the CRLF
// ends a POP3 server delivers.
class ReadFixture : public ::testing::TestWithParam<bool> {
protected:
    // Loads the named fixture with the line ends chosen by the test parameter (true means CRLF)
    // and reads it. A failed read is recorded as a non-fatal failure naming the fixture and the
    // reader's error. The message is still returned, so the test's own checks also run and report.
    qb::ReceivedMessage read(const char *name)
    {
        const qb::ReadMessageResult result = qb::readMessage(mimeFixture(name, GetParam()));
        EXPECT_TRUE(result.ok) << name << ": " << result.error.toStdString();
        return result.message;
    }
};

TEST_P(ReadFixture, BodyWithoutCharsetIsReadAsWindows1251)
{
    // KOI8-R bytes sent without a charset: the text keeps every byte as its Windows-1251
    // letter, so the KOI8-R view can turn it back.
    const qb::ReceivedMessage message = read("koi8r_without_charset.eml");
    EXPECT_EQ(message.body, u8("рТЙЧЕФ, НЙТ!\nчФПТБС УФТПЛБ.\n"));
    EXPECT_EQ(message.from, u8("Sergey <sergey@example.ru>"));
    EXPECT_EQ(message.subject, u8("old mailer"));
    // The head has LF line ends and no final newline even in the CRLF run, so the reader
    // normalises line ends and leaves out the blank separator line.
    EXPECT_EQ(message.head, u8("From: Sergey <sergey@example.ru>\nTo: me@example.com\nSubject: old mailer\n"
                               "Date: Mon, 3 Mar 2003 10:00:00 +0300\nMessage-ID: <1@example.ru>"));
    EXPECT_TRUE(message.attachments.isEmpty());
}

TEST_P(ReadFixture, DeclaredCharsetIsHonoured)
{
    const qb::ReceivedMessage message = read("koi8r_declared.eml");
    // The same KOI8-R bytes as in the previous test now decode to real text, because the charset
    // is declared.
    EXPECT_EQ(message.body, u8("Привет, мир!\nВторая строка.\n"));
}

TEST_P(ReadFixture, EncodedWordsInSeveralCharsetsAreDecoded)
{
    const qb::ReceivedMessage message = read("encoded_words.eml");
    // from and subject come back decoded, while the head keeps the encoded-word form. The Subject
    // is two encoded words in different charsets, joined across a folded line.
    EXPECT_EQ(message.from, u8("Иван Петров <ivan@example.ru>"));
    EXPECT_EQ(message.subject, u8("Отчёт за март — итог"));
    EXPECT_EQ(message.body, u8("Текст письма.\n"));
    // The head is the header as it came, encoded words and folding included.
    EXPECT_TRUE(message.head.contains(u8("Subject: =?windows-1251?Q?=CE=F2=F7=B8=F2=20=E7=E0=20=EC=E0=F0=F2?=\n"
                                         " =?utf-8?B?IOKAlCDQuNGC0L7Qsw==?=\n")))
        << message.head.toStdString();
    // In the CRLF run this shows that the head is normalised to LF, which is why the contains()
    // check above matches in both runs.
    EXPECT_FALSE(message.head.contains(u'\r'));
}

TEST_P(ReadFixture, Base64AndQuotedPrintableAttachmentsAreDecodedInOrder)
{
    const qb::ReceivedMessage message = read("attachments.eml");
    // The expected body has no trailing newline: the line end before a boundary belongs to the
    // boundary, as the comment below says for the text file.
    EXPECT_EQ(message.body, u8("Три файла во вложении."));
    // This is ASSERT rather than EXPECT because the indexed checks below would read past the end
    // if fewer attachments came back.
    ASSERT_EQ(message.attachments.size(), 4);
    EXPECT_EQ(message.attachments[0].fileName, u8("report.pdf"));
    // Binary content must come back exactly, with every byte value included.
    EXPECT_EQ(message.attachments[0].content, bytesUpTo(512));
    EXPECT_EQ(message.attachments[1].fileName, u8("notes.txt"));
    // Decoded as sent: the line ends of the transport stay in a text file, the last one belongs
    // to the boundary.
    EXPECT_EQ(QByteArray(message.attachments[1].content).replace("\r\n", "\n"),
              QByteArray("Line one = equals\nA long line ") + QByteArray(90, 'x') + u8("\nЮникод").toUtf8());
    EXPECT_EQ(message.attachments[2].fileName, u8("отчёт.doc")); // RFC 2231
    // The explicit length of 6 keeps the embedded zero byte; the constructor that takes a C string
    // alone would stop at it.
    EXPECT_EQ(message.attachments[2].content, QByteArray("DOC\x00\x01\x02", 6));
    EXPECT_EQ(message.attachments[3].fileName, u8("смета.xls")); // an encoded word in name=
    // This literal has no zero byte, so the constructor without a length takes all five bytes.
    EXPECT_EQ(message.attachments[3].content, QByteArray("XLS\xff\xfe"));
}

TEST_P(ReadFixture, UuencodedPartsAreDecodedAndNamedFromTheirBeginLine)
{
    const qb::ReceivedMessage message = read("x_uuencode.eml");
    EXPECT_EQ(message.body, u8("Two files."));
    ASSERT_EQ(message.attachments.size(), 2);
    // Each name comes from the begin line inside its part, not from a MIME parameter.
    EXPECT_EQ(message.attachments[0].fileName, u8("data.bin"));
    EXPECT_EQ(message.attachments[0].content, bytesUpTo(512));
    EXPECT_EQ(message.attachments[1].fileName, u8("photo.jpg"));
    EXPECT_EQ(message.attachments[1].content, QByteArray("\xff\xd8\xff\xe0JFIF"));
}

TEST_P(ReadFixture, InlineUuencodedBlocksLeaveTheBodyAsAttachments)
{
    const qb::ReceivedMessage message = read("inline_uuencode.eml");
    // A "begin 644" line with text after it is text.
    EXPECT_EQ(message.body, u8("Hello,\nbegin 644 is how the block starts, this line is text.\nsee the file.\n\n"
                               "\nAnd another one:\nBye\n"));
    ASSERT_EQ(message.attachments.size(), 2);
    EXPECT_EQ(message.attachments[0].fileName, u8("hello.txt"));
    // A uuencoded text file comes back as raw bytes, including its LF line end.
    EXPECT_EQ(message.attachments[0].content, QByteArray("Hello, world!\n"));
    EXPECT_EQ(message.attachments[1].fileName, u8("two.bin"));
    EXPECT_EQ(message.attachments[1].content, bytesUpTo(100));
}

TEST_P(ReadFixture, NamelessBinaryPartIsAnAttachmentWithoutName)
{
    const qb::ReceivedMessage message = read("nameless_part.eml");
    EXPECT_EQ(message.body, u8("See below."));
    ASSERT_EQ(message.attachments.size(), 1);
    // A binary part with no file name still becomes an attachment; its name is left empty rather
    // than made up.
    EXPECT_TRUE(message.attachments[0].fileName.isEmpty());
    // The length of 10 keeps the leading zero byte that a C-string constructor would stop at.
    EXPECT_EQ(message.attachments[0].content, QByteArray("\x00nameless\x01", 10));
}

TEST_P(ReadFixture, PlainTextOfANestedAlternativeIsTheBody)
{
    const qb::ReceivedMessage message = read("nested_alternative.eml");
    EXPECT_EQ(message.body, u8("Простой текст."));
    ASSERT_EQ(message.attachments.size(), 1); // the HTML rendering is not a file
    EXPECT_EQ(message.attachments[0].fileName, u8("pic.png"));
    // These bytes contain CR LF and LF, yet they come back the same in the CRLF run, because the
    // LF to CRLF change touches only the encoded text in the fixture, not the decoded content.
    EXPECT_EQ(message.attachments[0].content, QByteArray("\x89PNG\r\n\x1a\n"));
}

TEST_P(ReadFixture, HtmlOnlyMessageBecomesText)
{
    const qb::ReceivedMessage message = read("html_only.eml");
    // The HTML is turned into text: character references come back as characters, and block breaks
    // become line ends.
    EXPECT_EQ(message.body, u8("Здравствуйте, Анна!\n\nTom & Jerry  <3 Ж Ж\nsecond line\n\nlast"));
    EXPECT_TRUE(message.attachments.isEmpty());
}

TEST_P(ReadFixture, ForwardedMessageIsKeptAsAnEmlFile)
{
    const qb::ReceivedMessage message = read("forwarded.eml");
    EXPECT_EQ(message.body, u8("Forwarded below."));
    ASSERT_EQ(message.attachments.size(), 1);
    EXPECT_EQ(message.attachments[0].fileName, u8("Original.eml"));
    // The attachment's bytes are a complete message in their own right, so they can be fed back
    // into readMessage.
    const qb::ReadMessageResult inner = qb::readMessage(message.attachments[0].content);
    ASSERT_TRUE(inner.ok);
    EXPECT_EQ(inner.message.from, u8("c@example.com"));
    EXPECT_EQ(inner.message.subject, u8("Original"));
    EXPECT_TRUE(inner.message.body.startsWith(u8("The original text.")));
}

TEST_P(ReadFixture, HeadersAloneRead)
{
    // What TOP n 0 returns.
    const qb::ReceivedMessage message = read("headers_only.eml");
    // From and Subject are decoded from their encoded words while the head keeps them raw. A
    // Content-Type with no body after it does not make the read fail.
    EXPECT_EQ(message.from, u8("Новости <news@example.org>"));
    EXPECT_EQ(message.subject, u8("Выпуск 5"));
    EXPECT_EQ(message.head,
              u8("Return-Path: <news@example.org>\nReceived: from mx.example.org by pop.example.com;\n"
                 "\tMon, 3 Mar 2003 10:00:00 +0300\nFrom: =?windows-1251?B?ze7i7vHy6A==?= <news@example.org>\n"
                 "Subject: =?koi8-r?B?99nQ1dPLIDU=?=\nContent-Type: text/plain; charset=koi8-r"));
    // With no blank line and nothing after the header, there is no body and nothing to attach.
    EXPECT_TRUE(message.body.isEmpty());
    EXPECT_TRUE(message.attachments.isEmpty());
}

// Runs every ReadFixture test twice, with the suffix Lf for false and Crlf for true, so a failure
// shows which line ends were used.
INSTANTIATE_TEST_SUITE_P(Mime, ReadFixture, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "Crlf" : "Lf"); });

TEST(ReadMessage, HeaderWithoutBlankLineAndWithoutBodyReads)
{
    // The continuation line begins with a tab. It is unfolded into the subject as a single space
    // after the decoded word, while the head keeps the fold as LF followed by the tab.
    const qb::ReadMessageResult result =
        qb::readMessage("From: a@example.com\r\nSubject: =?utf-8?B?0J/RgNC40LLQtdGC?=\r\n\tcontinued");
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.message.from, u8("a@example.com"));
    EXPECT_EQ(result.message.subject, u8("Привет continued"));
    EXPECT_EQ(result.message.head, u8("From: a@example.com\nSubject: =?utf-8?B?0J/RgNC40LLQtdGC?=\n\tcontinued"));
    EXPECT_TRUE(result.message.body.isEmpty());
}

TEST(ReadMessage, UnlabelledEightBitHeadersAreUtf8OrWindows1251)
{
    // The header bytes are UTF-8 with no encoded word and no charset label anywhere.
    const QByteArray utf8 = "From: " + u8("Иван").toUtf8() + " <i@example.ru>\r\nSubject: " + u8("Тест").toUtf8()
                            + "\r\n\r\nx\r\n";
    // "Тест" in Windows-1251.
    const QByteArray cp1251 = "From: i@example.ru\r\nSubject: \xd2\xe5\xf1\xf2\r\n\r\nx\r\n";
    const qb::ReadMessageResult fromUtf8 = qb::readMessage(utf8);
    const qb::ReadMessageResult from1251 = qb::readMessage(cp1251);
    ASSERT_TRUE(fromUtf8.ok);
    ASSERT_TRUE(from1251.ok);
    // Both inputs give the same subject, so the reader tells UTF-8 from Windows-1251 by the bytes
    // themselves.
    EXPECT_EQ(fromUtf8.message.from, u8("Иван <i@example.ru>"));
    EXPECT_EQ(fromUtf8.message.subject, u8("Тест"));
    EXPECT_EQ(from1251.message.subject, u8("Тест"));
    // The head is shown decoded as Windows-1251 as well, not as raw bytes.
    EXPECT_TRUE(from1251.message.head.endsWith(u8("Subject: Тест")));
}

TEST(ReadMessage, UnknownOrAsciiCharsetWithEightBitBytesIsWindows1251)
{
    // "Тест" in Windows-1251, labelled with a charset nobody knows and as ASCII.
    for (const char *charset : {"x-unknown-charset", "us-ascii"}) {
        const QByteArray raw = QByteArray("Subject: s\r\nContent-Type: text/plain; charset=") + charset
                               + "\r\n\r\n\xd2\xe5\xf1\xf2\r\n";
        const qb::ReadMessageResult result = qb::readMessage(raw);
        ASSERT_TRUE(result.ok) << charset;
        // The CRLF at the end of the body comes back as LF.
        EXPECT_EQ(result.message.body, u8("Тест\n")) << charset;
    }
}

// Input built to hurt the reader: it must come back, with an answer, and never crash.
TEST(ReadMessage, EmptyInputIsAnError)
{
    // A null array, line ends alone and whitespace alone all count as empty. Each must fail with a
    // non-empty error rather than return an empty message.
    for (const QByteArray &raw : {QByteArray(), QByteArray("\r\n\r\n"), QByteArray(" \t\n")}) {
        const qb::ReadMessageResult result = qb::readMessage(raw);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
    }
}

// Builds a message with `levels` multipart/mixed containers, one inside the next, with boundaries
// b0, b1, and so on. The first Content-Type joins the top header, and each level's single part is
// the next level's header. The innermost part is text/plain holding `innermost`, and the closing
// delimiters follow, innermost first. For 2 levels the lines are: header, boundary b0, --b0,
// boundary b1, --b1, the text part, --b1--, --b0--.
QByteArray nestedMultiparts(int levels, const QByteArray &innermost)
{
    QByteArray raw = "From: a@example.com\r\nSubject: deep\r\n";
    for (int i = 0; i < levels; ++i)
        raw += "Content-Type: multipart/mixed; boundary=\"b" + QByteArray::number(i) + "\"\r\n\r\n--b"
               + QByteArray::number(i) + "\r\n";
    raw += "Content-Type: text/plain\r\n\r\n" + innermost + "\r\n";
    for (int i = levels - 1; i >= 0; --i)
        raw += "--b" + QByteArray::number(i) + "--\r\n";
    return raw;
}

TEST(ReadMessage, ModerateNestingReads)
{
    // Twelve levels must still read and reach the text at the bottom.
    const qb::ReadMessageResult result = qb::readMessage(nestedMultiparts(12, "deep text"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.message.body, u8("deep text"));
}

TEST(ReadMessage, VeryDeepNestingIsRefused)
{
    // 60 levels already counts as too deep, so the limit lies between 12 and 60; 150 and 5000
    // check that the limit holds far beyond it.
    for (const int levels : {60, 150, 5000}) {
        const qb::ReadMessageResult result = qb::readMessage(nestedMultiparts(levels, "deep text"));
        EXPECT_FALSE(result.ok) << levels;
        EXPECT_FALSE(result.error.isEmpty()) << levels;
    }
}

TEST(ReadMessage, DeeplyForwardedMessagesReadAsOneFile)
{
    // Each pass ends the current header with Content-Type message/rfc822 and a blank line, then
    // starts the next layer with its Subject. After 2000 layers, the last header is closed by the
    // blank line below, which is followed by the text.
    QByteArray raw = "From: a@example.com\r\nSubject: outer\r\n";
    for (int i = 0; i < 2000; ++i)
        raw += "Content-Type: message/rfc822\r\n\r\nSubject: level " + QByteArray::number(i) + "\r\n";
    raw += "\r\ninnermost\r\n";
    const qb::ReadMessageResult result = qb::readMessage(raw);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.message.subject, u8("outer"));
    ASSERT_EQ(result.message.attachments.size(), 1);
    // Unlike multipart nesting, this chain is not refused: everything below the outer header
    // becomes one attachment, named from the first inner Subject.
    EXPECT_EQ(result.message.attachments[0].fileName, u8("level 0.eml"));
}

TEST(ReadMessage, HugeHeadersRead)
{
    // A 4 MiB subject line and 100000 header lines: the header reader must cope with one very long
    // line and with very many lines.
    const QByteArray longSubject(4 * 1024 * 1024, 'S');
    QByteArray manyLines = "From: a@example.com\r\n";
    for (int i = 0; i < 100000; ++i)
        manyLines += "X-Line-" + QByteArray::number(i) + ": value\r\n";
    manyLines += "Subject: last\r\n\r\nbody\r\n";

    const qb::ReadMessageResult longLine = qb::readMessage("Subject: " + longSubject + "\r\n\r\nbody\r\n");
    ASSERT_TRUE(longLine.ok);
    // The sizes match, so the subject was not cut short.
    EXPECT_EQ(longLine.message.subject.size(), longSubject.size());
    const qb::ReadMessageResult many = qb::readMessage(manyLines);
    ASSERT_TRUE(many.ok);
    // The Subject that comes after 100000 other lines is still found.
    EXPECT_EQ(many.message.subject, u8("last"));
    EXPECT_EQ(many.message.body, u8("body\n"));
}

TEST(ReadMessage, BrokenBoundariesKeepTheText)
{
    // Each case pairs a raw message with an optional prefix for the body; nullptr means that only
    // success and the subject are checked.
    struct Case {
        const char *label;
        QByteArray raw;
        const char *bodyStart;
    };
    const Case cases[] = {
        {"boundary never appears",
         "Subject: s\r\nContent-Type: multipart/mixed; boundary=\"nowhere\"\r\n\r\nplain words\r\n", nullptr},
        {"no closing boundary",
         "Subject: s\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
         "first part\r\n--b\r\nContent-Type: application/octet-stream; name=x.bin\r\n\r\nunfinished",
         "first part"},
        {"boundary parameter missing",
         "Subject: s\r\nContent-Type: multipart/mixed\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\ntext\r\n--b--\r\n",
         nullptr},
        {"empty boundary",
         "Subject: s\r\nContent-Type: multipart/mixed; boundary=\"\"\r\n\r\n--\r\n\r\ntext\r\n----\r\n", nullptr},
    };
    // Every malformed structure must still read and keep its subject. Where a part did open, its
    // text must lead the body. With boundary="" the delimiter lines are just "--" and "----".
    for (const Case &c : cases) {
        const qb::ReadMessageResult result = qb::readMessage(c.raw);
        ASSERT_TRUE(result.ok) << c.label << ": " << result.error.toStdString();
        EXPECT_EQ(result.message.subject, u8("s")) << c.label;
        if (c.bodyStart) {
            EXPECT_TRUE(result.message.body.startsWith(u8(c.bodyStart))) << c.label;
        }
    }
}

TEST(ReadMessage, BadBase64DecodesWhatItCan)
{
    // The text part's base64 is nothing but invalid characters. The binary part mixes a valid
    // group with junk, a line of padding and more data, and it must start with the bytes of its
    // leading valid group.
    const QByteArray raw = "Subject: s\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                           "--b\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                           "!!!!####\r\n"
                           "--b\r\nContent-Type: application/octet-stream; name=a.bin\r\n"
                           "Content-Transfer-Encoding: base64\r\n\r\nQUJD*&^%RE\r\n=====\r\nRUY\r\n"
                           "--b--\r\n";
    const qb::ReadMessageResult result = qb::readMessage(raw);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The text part, even with nothing decodable in it, does not turn into an attachment.
    ASSERT_EQ(result.message.attachments.size(), 1);
    EXPECT_EQ(result.message.attachments[0].fileName, u8("a.bin"));
    EXPECT_TRUE(result.message.attachments[0].content.startsWith("ABC"));
}

TEST(ReadMessage, ThousandsOfNestedBoundariesAreRefused)
{
    // Thousands of nested boundaries with megabytes of lines that look like boundaries: GMime
    // would compare every line with every open boundary.
    QByteArray raw = nestedMultiparts(3000, QByteArray());
    // Half a million lines that look like delimiters but match no boundary, added after the
    // closing delimiters of 3000 levels.
    raw += QByteArray("--x\r\n").repeated(500000);
    const qb::ReadMessageResult result = qb::readMessage(raw);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(ReadMessage, BinaryGarbageNeverCrashes)
{
    QByteArray garbage;
    // A fixed seed makes the garbage the same on every run, so any failure can be repeated.
    quint32 state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245u + 12345u;
        // Takes the high byte of each 32-bit state.
        garbage += char(state >> 24);
    }
    for (const QByteArray &raw : {garbage, QByteArray("no header at all"), QByteArray("\0\0\0", 3),
                                  QByteArray("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n--b\r\n--b--")}) {
        const qb::ReadMessageResult result = qb::readMessage(raw);
        // Whatever happens, the result must be consistent: ok exactly when the error text is
        // empty. The inputs are random bytes, text with no header, three zero bytes, and a
        // multipart made only of delimiter lines.
        EXPECT_EQ(result.ok, result.error.isEmpty());
    }
}

} // namespace
