#include "platform/net/Pop3Reply.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

// The start of a line that is not POP3, shown so the user can tell what answered instead.
QString quoted(QByteArrayView line)
{
    QByteArray shown = line.first(std::min<qsizetype>(line.size(), 60)).toByteArray();
    for (char &c : shown)
        if (uchar(c) < 0x20 || uchar(c) > 0x7e)
            c = '?';
    return QString::fromLatin1(shown);
}

} // namespace

void Pop3ReplyReader::feed(QByteArrayView bytes)
{
    if (!failed())
        m_in.append(bytes);
}

void Pop3ReplyReader::reset()
{
    m_in.clear();
    m_pos = m_scan = 0;
    m_inData = false;
    m_current = {};
    m_error.clear();
}

std::optional<Pop3Reply> Pop3ReplyReader::next(bool multiLine)
{
    if (failed())
        return std::nullopt;
    Pop3Reply done;
    const bool complete = (m_inData || readStatus(multiLine, done)) && (!m_inData || readData(done));
    compact();
    if (!complete)
        return std::nullopt;
    return done;
}

bool Pop3ReplyReader::readStatus(bool multiLine, Pop3Reply &done)
{
    const qsizetype nl = m_in.indexOf('\n', std::max(m_pos, m_scan));
    if ((nl < 0 ? m_in.size() : nl) - m_pos > kMaxStatusLine) {
        m_error = u"The server's answer is not POP3: a line of more than %1 bytes"_s.arg(kMaxStatusLine);
        return false;
    }
    if (nl < 0) {
        m_scan = m_in.size();
        return false;
    }
    QByteArrayView line(m_in.constData() + m_pos, nl - m_pos);
    if (line.endsWith('\r'))
        line.chop(1);
    const qsizetype space = line.indexOf(' ');
    const QByteArrayView word = space < 0 ? line : line.first(space);
    const bool ok = word.compare("+OK", Qt::CaseInsensitive) == 0;
    if (!ok && word.compare("-ERR", Qt::CaseInsensitive) != 0) {
        m_error = u"The server's answer is not POP3: \"%1\""_s.arg(quoted(line));
        return false;
    }
    Pop3Reply reply;
    reply.ok = ok;
    if (space >= 0)
        reply.text = line.sliced(space + 1).toByteArray();
    m_pos = m_scan = nl + 1;
    if (ok && multiLine) {
        m_current = std::move(reply);
        m_inData = true;
    } else {
        done = std::move(reply);
    }
    return true;
}

bool Pop3ReplyReader::readData(Pop3Reply &done)
{
    // Lines without a leading dot are copied in runs; a dot line ends the run and loses its dot.
    qsizetype run = m_pos;
    const auto flush = [&](qsizetype end) {
        if (end > run)
            m_current.data.append(m_in.constData() + run, end - run);
    };
    for (;;) {
        const qsizetype nl = m_in.indexOf('\n', std::max(m_pos, m_scan));
        if (nl < 0) {
            flush(m_pos);
            m_scan = m_in.size();
            return false;
        }
        const qsizetype length = nl + 1 - m_pos;
        if (m_in.at(m_pos) == '.') {
            flush(m_pos);
            if (length == 2 || (length == 3 && m_in.at(m_pos + 1) == '\r')) {
                m_pos = m_scan = nl + 1;
                m_inData = false;
                done = std::exchange(m_current, {});
                return true;
            }
            run = m_pos + 1;
        }
        m_pos = m_scan = nl + 1;
    }
}

void Pop3ReplyReader::compact()
{
    // Dropping the read part only once it is at least half the buffer copies every byte at most
    // once more, however small the pieces are that arrive.
    if (m_pos == 0 || m_pos < m_in.size() - m_pos)
        return;
    m_in.remove(0, m_pos);
    m_scan -= m_pos;
    m_pos = 0;
}

} // namespace qb
