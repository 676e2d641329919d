// Feeds arbitrary bytes, as a server would send them, to the SMTP reply reader. However the
// bytes are cut into reads, the same replies and the same verdict must come out; every reply
// must be one SMTP can send, bounded by the input, and written back in canonical form it must
// read as the same reply.
#include "platform/net/SmtpReply.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "smtp_reply_fuzz: %s\n", what);
    std::abort();
}

struct Outcome {
    QList<qb::SmtpReply> replies;
    bool failed = false;
};

// Reads `bytes` in pieces whose sizes come round from `cuts` (whole when it is empty).
Outcome readInPieces(QByteArrayView bytes, QByteArrayView cuts)
{
    qb::SmtpReplyReader reader;
    Outcome out;
    qsizetype at = 0;
    for (qsizetype turn = 0; at < bytes.size(); ++turn) {
        const qsizetype piece = cuts.isEmpty() ? bytes.size() : 1 + static_cast<unsigned char>(cuts[turn % cuts.size()]) % 16;
        reader.feed(bytes.sliced(at, qMin(piece, bytes.size() - at)));
        at += piece;
        // Take replies as they come, as the client does.
        while (reader.hasReply())
            out.replies.append(reader.takeReply());
    }
    out.failed = reader.failed();
    if (out.failed == reader.error().isEmpty())
        fail("failed() and error() disagree");
    return out;
}

bool same(const QList<qb::SmtpReply> &a, const QList<qb::SmtpReply> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].code != b[i].code || a[i].lines != b[i].lines)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first bytes choose how the rest is cut into reads.
    const QByteArrayView all(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cutBytes = qMin<qsizetype>(all.size() - 1, static_cast<unsigned char>(all[0]) % 8);
    const QByteArrayView cuts = all.sliced(1, cutBytes);
    const QByteArrayView bytes = all.sliced(1 + cutBytes);

    const Outcome whole = readInPieces(bytes, {});
    const Outcome pieces = readInPieces(bytes, cuts);
    const Outcome single = readInPieces(bytes, QByteArrayView("\0", 1));
    if (!same(whole.replies, pieces.replies) || !same(whole.replies, single.replies))
        fail("the replies depend on how the bytes were cut");
    if (whole.failed != pieces.failed || whole.failed != single.failed)
        fail("the verdict depends on how the bytes were cut");

    qsizetype textBytes = 0;
    for (const qb::SmtpReply &reply : whole.replies) {
        if (reply.code < 200 || reply.code > 599)
            fail("a reply code SMTP does not use");
        if (reply.lines.isEmpty())
            fail("a reply without a line");
        QByteArray canonical;
        for (qsizetype i = 0; i < reply.lines.size(); ++i) {
            textBytes += reply.lines[i].size() + 3;
            canonical += QByteArray::number(reply.code) + (i + 1 < reply.lines.size() ? '-' : ' ') + reply.lines[i] + "\r\n";
        }
        for (QChar c : reply.text())
            if (!c.isPrint() && c != u'\n')
                fail("a control character in the text of a reply");
        // Close to the size limit, the canonical form may be a few bytes longer than the original.
        if (canonical.size() < 60000) {
            const Outcome again = readInPieces(canonical, {});
            if (again.failed || again.replies.size() != 1 || !same(again.replies, {reply}))
                fail("a reply written back in canonical form reads differently");
        }
        const qb::SmtpExtensions extensions(reply);
        for (const QByteArray &mechanism : extensions.parameters("AUTH"))
            if (mechanism != mechanism.toUpper() || mechanism.isEmpty())
                fail("an AUTH mechanism not in upper case");
    }
    if (textBytes > bytes.size())
        fail("more read than there were bytes");
    return 0;
}
