#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace qb {

// One answer of a POP3 server: the status line and, for the commands that have them (RETR, TOP,
// CAPA, LIST without argument), the data lines after a "+OK".
struct Pop3Reply {
    bool ok = false;
    // The status line after "+OK" or "-ERR" and its space, without the line end.
    QByteArray text;
    // The data lines, dot-unstuffed, each with the line end it was received with; the final "."
    // line is not part of it.
    QByteArray data;
};

// Reads POP3 replies from the bytes of a connection, fed in whatever pieces the network gives.
// Each byte is looked at once and copied once into its reply, so a reply of many megabytes costs
// no more than its size, however it was split.
class Pop3ReplyReader {
public:
    // A status line is short (RFC 1939 allows 512 octets); a longer one is not POP3.
    static constexpr qsizetype kMaxStatusLine = 64 * 1024;

    void feed(QByteArrayView bytes);

    // The next complete reply, or nothing while more bytes are needed (or once failed()).
    // `multiLine` tells whether a "+OK" to the command being answered is followed by data lines;
    // it must stay the same until that reply is complete.
    std::optional<Pop3Reply> next(bool multiLine);

    // Whether bytes were received that are not part of a reply taken yet.
    bool hasPendingBytes() const { return m_pos < m_in.size() || m_inData; }
    // Set when the server sent something that is not a POP3 reply; the reader then stays stuck.
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Forgets everything received (plain text before TLS starts must not be read after it).
    void reset();

private:
    bool readStatus(bool multiLine, Pop3Reply &done);
    bool readData(Pop3Reply &done);
    void compact();

    QByteArray m_in;
    qsizetype m_pos = 0;  // start of what has not been read yet
    qsizetype m_scan = 0; // where the search for the next line end goes on
    bool m_inData = false;
    Pop3Reply m_current;
    QString m_error;
};

} // namespace qb
