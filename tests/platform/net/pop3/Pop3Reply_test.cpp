/*
 * Tests Pop3ReplyReader, which buffers bytes given to feed() and returns a complete reply from
 * next(), where the caller says whether that reply is multi-line. Each table case is read whole,
 * byte by byte, and split in two at every position, and every chunking must give the same replies,
 * data and failure state. Separate tests check that an unfinished data block is held back while
 * the bytes after it are kept, and that reset() drops buffered input. They also check that an
 * endless status line fails but an endless data line does not, and that a 2 MiB dot-stuffed
 * message comes out byte for byte.
 */
#include "platform/net/Pop3Reply.h"

#include "Pop3TestHelpers.h"

#include <gtest/gtest.h>
#include <vector>

using qb::Pop3Reply;
using qb::Pop3ReplyReader;

namespace {

// The replies taken, in order, plus the reader's failure flag and error text after the last piece.
struct Read {
    std::vector<Pop3Reply> replies;
    bool failed = false;
    QString error;
};

// Feeds the pieces one after the other and takes every reply as soon as it is complete; the
// n-th reply is read as multi-line when shapes[n] says so.
Read readPieces(const QList<QByteArray> &pieces, const std::vector<bool> &shapes)
{
    Read read;
    Pop3ReplyReader reader;
    for (const QByteArray &piece : pieces) {
        reader.feed(piece);
        // next() is tried after every piece, so a reply is taken at the first piece that completes
        // it. Replies beyond shapes.size() stay in the reader, and an empty result ends the loop
        // until more bytes come.
        while (read.replies.size() < shapes.size()) {
            // The shape index is the number of replies taken so far: with shapes {true, false},
            // the first reply is read as multi-line and the second as single-line.
            auto reply = reader.next(shapes[read.replies.size()]);
            if (!reply)
                break;
            read.replies.push_back(std::move(*reply));
        }
    }
    // Read after all pieces, so a case can report both good replies and a failure that came after
    // them.
    read.failed = reader.failed();
    read.error = reader.error();
    return read;
}

// One-byte pieces split every reply boundary and every CR LF pair.
QList<QByteArray> bytewise(const QByteArray &bytes)
{
    QList<QByteArray> pieces;
    for (char c : bytes)
        pieces << QByteArray(1, c);
    return pieces;
}

// ok is true for +OK, text is what follows the status word, and data is the block with
// dot-stuffing removed, or empty for a single-line reply.
struct Expected {
    bool ok;
    const char *text;
    const char *data;
};

struct ReplyCase {
    const char *label;
    const char *input;
    std::vector<bool> shapes;
    std::vector<Expected> replies;
    bool fails = false;
};

// Lets gtest name a failing parameter by its label instead of dumping the struct.
void PrintTo(const ReplyCase &c, std::ostream *os) { *os << c.label; }

class ReplyCases : public ::testing::TestWithParam<ReplyCase> {
protected:
    void expectRead(const Read &read, const char *how)
    {
        const ReplyCase &c = GetParam();
        SCOPED_TRACE(how);
        // ASSERT stops here on a count mismatch, before read.replies is indexed out of range.
        ASSERT_EQ(read.replies.size(), c.replies.size());
        for (size_t i = 0; i < c.replies.size(); ++i) {
            EXPECT_EQ(read.replies[i].ok, c.replies[i].ok) << i;
            EXPECT_EQ(read.replies[i].text, QByteArray(c.replies[i].text)) << i;
            EXPECT_EQ(read.replies[i].data, QByteArray(c.replies[i].data)) << i;
        }
        EXPECT_EQ(read.failed, c.fails) << qPrintable(read.error);
    }
};

TEST_P(ReplyCases, ReadTheSameInAnyChunking)
{
    const QByteArray input(GetParam().input);
    expectRead(readPieces({input}, GetParam().shapes), "at once");
    expectRead(readPieces(bytewise(input), GetParam().shapes), "byte by byte");
    // Splits from 1 to size-1 always give two non-empty pieces; "+OK\r\n" is split at 1 to 4, once
    // between CR and LF.
    for (qsizetype split = 1; split < input.size(); ++split)
        expectRead(readPieces({input.left(split), input.mid(split)}, GetParam().shapes),
                   qPrintable(QStringLiteral("split at %1").arg(split)));
}

INSTANTIATE_TEST_SUITE_P(
    Pop3Reply, ReplyCases,
    ::testing::Values(
        ReplyCase{"single line", "+OK 2 320\r\n", {false}, {{true, "2 320", ""}}},
        ReplyCase{"status without text", "+OK\r\n", {false}, {{true, "", ""}}},
        ReplyCase{"status in lower case", "+ok fine\r\n-err bad\r\n", {false, false}, {{true, "fine", ""}, {false, "bad", ""}}},
        ReplyCase{"-ERR to a multi-line command has no data, the next reply follows",
                  "-ERR no such message\r\n+OK 1 120\r\n", {true, false}, {{false, "no such message", ""}, {true, "1 120", ""}}},
        ReplyCase{"dot-stuffed lines lose one dot",
                  "+OK 30 octets\r\nFrom: a\r\n\r\n..dot\r\n...two\r\nend\r\n.\r\n", {true},
                  {{true, "30 octets", "From: a\r\n\r\n.dot\r\n..two\r\nend\r\n"}}},
        ReplyCase{"a lone dot line alone ends the data, a dot with more does not",
                  "+OK\r\n. \r\n.x\r\n.\r\n", {true}, {{true, "", " \r\nx\r\n"}}},
        ReplyCase{"empty data", "+OK\r\n.\r\n", {true}, {{true, "", ""}}},
        ReplyCase{"LF line ends are kept as received", "+OK\nline\n..x\n.\n", {true}, {{true, "", "line\n.x\n"}}},
        ReplyCase{"a CR inside a line is data", "+OK\r\na\rb\r\n\r\n.\r\n", {true}, {{true, "", "a\rb\r\n\r\n"}}},
        ReplyCase{"a reply after the data",
                  "+OK\r\nTOP\r\nUSER\r\n.\r\n+OK 7 octets\r\nx\r\n.\r\n-ERR gone\r\n", {true, true, false},
                  {{true, "", "TOP\r\nUSER\r\n"}, {true, "7 octets", "x\r\n"}, {false, "gone", ""}}},
        ReplyCase{"not POP3", "HTTP/1.1 400 Bad Request\r\n", {false}, {}, true},
        ReplyCase{"a status word that only starts like +OK", "+OKAY\r\n", {false}, {}, true},
        ReplyCase{"garbage after a good reply", "+OK\r\n\x01\x02junk\r\n", {false, false}, {{true, "", ""}}, true}));

TEST(Pop3ReplyReader, WaitsForTheEndOfTheDataAndKeepsTheRest)
{
    Pop3ReplyReader reader;
    reader.feed("+OK\r\nabc\r\n");
    // The data is not complete until the lone dot line arrives, and the bytes stay buffered.
    EXPECT_FALSE(reader.next(true));
    EXPECT_TRUE(reader.hasPendingBytes());
    // This piece ends the first reply and starts a second whose status line still lacks its line
    // end.
    reader.feed(".\r\n+OK next");
    const auto first = reader.next(true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data, QByteArray("abc\r\n"));
    EXPECT_FALSE(reader.next(false)) << "the second status line is not complete yet";
    reader.feed("\r\n");
    const auto second = reader.next(false);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, QByteArray("next"));
    EXPECT_FALSE(reader.hasPendingBytes());
    EXPECT_FALSE(reader.failed());
}

TEST(Pop3ReplyReader, ResetForgetsWhatWasReceived)
{
    Pop3ReplyReader reader;
    // The second line stands for bytes that arrived before a TLS handshake; after reset() they
    // must not come out as a reply.
    reader.feed("+OK begin TLS\r\n+OK injected before the handshake\r\n");
    ASSERT_TRUE(reader.next(false));
    reader.reset();
    EXPECT_FALSE(reader.hasPendingBytes());
    EXPECT_FALSE(reader.next(false));
    reader.feed("+OK after\r\n");
    EXPECT_EQ(reader.next(false)->text, QByteArray("after"));
}

TEST(Pop3ReplyReader, AnEndlessStatusLineFailsButAnEndlessDataLineDoesNot)
{
    Pop3ReplyReader status;
    // 16 KiB blocks; the status reader must fail within five of them (80 KiB) with no line end
    // seen.
    const QByteArray block(16 * 1024, 'x');
    for (int i = 0; i < 5 && !status.failed(); ++i) {
        status.feed(block);
        EXPECT_FALSE(status.next(false));
    }
    EXPECT_TRUE(status.failed());
    EXPECT_TRUE(status.error().contains(QStringLiteral("not POP3")));
    status.feed("\r\n+OK\r\n");
    EXPECT_FALSE(status.next(false)) << "a failed reader stays failed";

    // A message may hold a line of megabytes (base64 that was never wrapped).
    Pop3ReplyReader data;
    data.feed("+OK\r\n");
    for (int i = 0; i < 128; ++i) {
        data.feed(block);
        EXPECT_FALSE(data.next(true));
    }
    data.feed("\r\n.\r\n");
    const auto reply = data.next(true);
    ASSERT_TRUE(reply);
    // 128 × 16384 bytes plus the CR LF that ends the line; the ".\r\n" terminator is not part of
    // the data.
    EXPECT_EQ(reply->data.size(), 128 * block.size() + 2);
    EXPECT_FALSE(data.failed());
}

TEST(Pop3ReplyReader, AMessageOfMegabytesInSmallPiecesComesOutWhole)
{
    const QByteArray message = pop3test::largeMessage(2 * 1024 * 1024);
    const QByteArray wire = "+OK\r\n" + pop3test::dotStuffed(message) + ".\r\n";
    Pop3ReplyReader reader;
    std::optional<Pop3Reply> reply;
    // The last slice is shorter; std::min keeps sliced() inside the wire.
    for (qsizetype at = 0; at < wire.size(); at += 1000) {
        // Checked before each feed, so a reply that completes before the final slice fails here.
        EXPECT_FALSE(reply) << "complete before its end";
        reader.feed(QByteArrayView(wire).sliced(at, std::min<qsizetype>(1000, wire.size() - at)));
        reply = reader.next(true);
    }
    ASSERT_TRUE(reply);
    // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing two 2 MiB values.
    EXPECT_TRUE(reply->data == message);
}

} // namespace
