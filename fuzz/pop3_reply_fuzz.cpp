// Feeds arbitrary server bytes to the POP3 reply reader. The first byte says which replies are
// read as multi-line, the second how the rest is cut into pieces. Whatever the cutting, the
// replies must be the same as when everything arrives at once, and each reply, written again
// (dot-stuffed), must read back to itself.
#include "platform/net/Pop3Reply.h"

#include <QList>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Result {
    std::vector<qb::Pop3Reply> replies;
    bool failed = false;
};

bool multiLine(uint8_t shapes, size_t index) { return (shapes >> (index % 8)) & 1; }

Result readAll(const QList<QByteArrayView> &pieces, uint8_t shapes)
{
    Result result;
    qb::Pop3ReplyReader reader;
    for (QByteArrayView piece : pieces) {
        reader.feed(piece);
        while (auto reply = reader.next(multiLine(shapes, result.replies.size())))
            result.replies.push_back(std::move(*reply));
    }
    result.failed = reader.failed();
    return result;
}

bool same(const qb::Pop3Reply &a, const qb::Pop3Reply &b)
{
    return a.ok == b.ok && a.text == b.text && a.data == b.data;
}

QByteArray written(const qb::Pop3Reply &reply, bool withData)
{
    QByteArray out = (reply.ok ? "+OK " : "-ERR ") + reply.text + "\r\n";
    if (!withData)
        return out;
    for (qsizetype start = 0; start < reply.data.size();) {
        const qsizetype nl = reply.data.indexOf('\n', start);
        const qsizetype end = nl < 0 ? reply.data.size() : nl + 1;
        if (reply.data.at(start) == '.')
            out += '.';
        out.append(reply.data.constData() + start, end - start);
        start = end;
    }
    return out + ".\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t shapes = data[0];
    uint32_t cut = data[1] | 1u;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const Result whole = readAll({bytes}, shapes);
    QList<QByteArrayView> pieces;
    for (qsizetype at = 0; at < bytes.size();) {
        cut = cut * 1103515245u + 12345u;
        const qsizetype length = std::min<qsizetype>(1 + (cut >> 16) % 17, bytes.size() - at);
        pieces << bytes.sliced(at, length);
        at += length;
    }
    const Result cutUp = readAll(pieces, shapes);
    if (whole.failed != cutUp.failed || whole.replies.size() != cutUp.replies.size())
        std::abort();
    for (size_t i = 0; i < whole.replies.size(); ++i) {
        if (!same(whole.replies[i], cutUp.replies[i]))
            std::abort();
        const qb::Pop3Reply &reply = whole.replies[i];
        const bool withData = reply.ok && multiLine(shapes, i);
        if (!withData && !reply.data.isEmpty())
            std::abort();
        qb::Pop3ReplyReader again;
        again.feed(written(reply, withData));
        const auto back = again.next(withData);
        if (!back || !same(*back, reply) || again.hasPendingBytes())
            std::abort();
    }
    return 0;
}
