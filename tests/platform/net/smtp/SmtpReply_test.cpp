/*
 * Tests SmtpReplyReader, SmtpReply::text and SmtpExtensions. readAll feeds a byte stream to a
 * fresh reader in pieces of a chosen size, then takes every complete reply and the error text. The
 * parameterised test repeats this for several cut sizes and compares the reply codes, the lines of
 * the last reply and whether an error appeared. Separate tests cover the stopped state after a
 * fault, clear(), the cleaning of reply text and keyword lookup in an EHLO answer.
 */
#include "platform/net/SmtpReply.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace qb;

namespace {

struct Read {
    QList<SmtpReply> replies;
    QString error;
};

// The last piece is cut down to what remains, so a pieceSize larger than the input feeds
// everything in one call. Replies are taken only after all bytes are fed, so replies completed
// before a fault are still counted.
Read readAll(QByteArrayView bytes, qsizetype pieceSize)
{
    SmtpReplyReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
        reader.feed(bytes.sliced(at, qMin(pieceSize, bytes.size() - at)));
    Read read;
    while (reader.hasReply())
        read.replies.append(reader.takeReply());
    read.error = reader.error();
    return read;
}

struct ReplyCase {
    const char *name;
    QByteArray bytes;
    QList<int> codes;          // of the complete replies, in order
    QByteArrayList lastLines;  // the lines of the last reply
    // True when an error is expected; codes still lists the replies finished before the fault.
    bool fails;
};

void PrintTo(const ReplyCase &c, std::ostream *os) { *os << c.name; }

class ReplyReading : public testing::TestWithParam<ReplyCase> {};

// Whatever the pieces the bytes arrive in, the same replies come out.
TEST_P(ReplyReading, GivesTheSameRepliesForAnyCutOfTheBytes)
{
    const ReplyCase &c = GetParam();
    // One byte past the input length means a single feed. Pieces of 1, 2 and 7 bytes split codes,
    // separators and CRLF pairs at different points.
    for (qsizetype piece : {c.bytes.size() + 1, qsizetype(1), qsizetype(2), qsizetype(7)}) {
        SCOPED_TRACE(piece);
        const Read read = readAll(c.bytes, piece);
        QList<int> codes;
        for (const SmtpReply &reply : read.replies)
            codes.append(reply.code);
        EXPECT_EQ(codes, c.codes);
        // The lines are compared only when the case names them and at least one reply came out.
        if (!c.lastLines.isEmpty() && !read.replies.isEmpty()) {
            EXPECT_EQ(read.replies.last().lines, c.lastLines);
        }
        EXPECT_EQ(!read.error.isEmpty(), c.fails) << read.error.toStdString();
    }
}

// The last two cases go past the reader's limits, a 5000-byte line with no end and 3000
// continuation lines that never finish, and must end in an error instead of waiting for more.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyReading,
    testing::Values(
        ReplyCase{"one_line", "250 OK\r\n", {250}, {"OK"}, false},
        ReplyCase{"multi_line", "250-mail.test\r\n250-SIZE 100\r\n250 HELP\r\n", {250},
                  {"mail.test", "SIZE 100", "HELP"}, false},
        ReplyCase{"two_replies_in_one_read", "220 hi\r\n250 ok\r\n", {220, 250}, {"ok"}, false},
        ReplyCase{"bare_line_feeds", "250-a\n250 b\n", {250}, {"a", "b"}, false},
        ReplyCase{"code_alone", "250\r\n", {250}, {""}, false},
        ReplyCase{"code_and_dash_alone", "250-\r\n250 end\r\n", {250}, {"", "end"}, false},
        ReplyCase{"unfinished_reply_waits", "250-first\r\n250 sec", {}, {}, false},
        ReplyCase{"unfinished_line_waits", "250 OK", {}, {}, false},
        ReplyCase{"no_code", "hello there\r\n", {}, {}, true},
        ReplyCase{"short_line", "25\r\n", {}, {}, true},
        ReplyCase{"code_out_of_range", "199 what\r\n", {}, {}, true},
        ReplyCase{"bad_separator", "250+OK\r\n", {}, {}, true},
        ReplyCase{"code_changes_inside_reply", "250-one\r\n550 two\r\n", {}, {}, true},
        ReplyCase{"replies_before_the_fault_count", "220 hi\r\nnonsense\r\n250 ok\r\n", {220}, {"hi"}, true},
        ReplyCase{"endless_line", QByteArray(5000, 'x'), {}, {}, true},
        ReplyCase{"endless_reply", QByteArray("250-xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n").repeated(3000), {}, {}, true}),
    [](const testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.name); });

// After a fault, further input is ignored and the first error stays, with text that names the
// offending line.
TEST(SmtpReplyReader, StaysStoppedAfterAFault)
{
    SmtpReplyReader reader;
    reader.feed("garbage\r\n");
    ASSERT_TRUE(reader.failed());
    reader.feed("250 OK\r\n");
    EXPECT_FALSE(reader.hasReply());
    EXPECT_TRUE(reader.error().contains(QStringLiteral("garbage")));
}

// clear() drops queued complete replies as well as a half-read line, so only what is fed
// afterwards comes out.
TEST(SmtpReplyReader, ClearForgetsEverythingReceived)
{
    SmtpReplyReader reader;
    reader.feed("220 go ahead\r\n250 injected\r\n250-half");
    reader.clear();
    reader.feed("250 after\r\n");
    ASSERT_TRUE(reader.hasReply());
    const SmtpReply reply = reader.takeReply();
    EXPECT_EQ(reply.lines, QByteArrayList{"after"});
    EXPECT_FALSE(reader.hasReply());
}

// text() puts the code before the first line and joins the lines with newlines. It decodes UTF-8,
// leaves out control bytes such as 0x01 and the escape byte while keeping the printable rest, and
// gives the bare code when the only line is empty.
TEST(SmtpReply, TextIsReadableAndClean)
{
    SmtpReply reply;
    reply.code = 550;
    reply.lines = {"5.1.1 no such\x01 user", "caf\xc3\xa9 \x1b[31mred"};
    EXPECT_EQ(reply.text(), QStringLiteral("550 5.1.1 no such user\ncaf\u00e9 [31mred"));
    reply.lines = {""};
    EXPECT_EQ(reply.text(), QStringLiteral("550"));
}

// Keywords are matched without regard to case, and parameters come back upper-cased. The greeting
// line and the empty line are not keywords. The two AUTH lines, one with a space and one with '=',
// merge their parameters in first-seen order, and the repeated PLAIN is dropped.
TEST(SmtpExtensions, ReadsKeywordsAndParameters)
{
    SmtpReply ehlo;
    ehlo.code = 250;
    ehlo.lines = {"mail.test greets you", "size 35882577", "8BITMIME", "AUTH login Plain", "AUTH=CRAM-MD5 PLAIN",
                  "STARTTLS", ""};
    const SmtpExtensions extensions(ehlo);
    EXPECT_TRUE(extensions.has("SIZE"));
    EXPECT_TRUE(extensions.has("starttls"));
    EXPECT_FALSE(extensions.has("MAIL.TEST"));
    EXPECT_FALSE(extensions.has("PIPELINING"));
    EXPECT_EQ(extensions.parameters("SIZE"), QByteArrayList{"35882577"});
    EXPECT_EQ(extensions.parameters("AUTH"), (QByteArrayList{"LOGIN", "PLAIN", "CRAM-MD5"}));
    EXPECT_TRUE(extensions.parameters("8BITMIME").isEmpty());
}

} // namespace
