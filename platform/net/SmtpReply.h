#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

namespace qb {

// One reply of an SMTP server (RFC 5321, 4.2): a three-digit code and one or more lines of
// text, "250-first" ... "250 last".
struct SmtpReply {
    int code = 0;
    // The text of each line, after the code and its separator; at least one, maybe empty.
    QByteArrayList lines;

    // 2yz: done; 3yz: go on (354 after DATA, 334 during AUTH); 4yz, 5yz: refused.
    bool isPositive() const { return code >= 200 && code < 300; }
    // The reply as a person reads it: "550 5.1.1 No such user", lines joined by line breaks.
    // Control characters are dropped and bytes that are not UTF-8 replaced.
    QString text() const;
};

// Reads a server's replies from the bytes as they arrive, in chunks of any size. Lines end with
// CRLF (a bare LF is taken as well). A stream that is not SMTP (a line without a code, a code
// changing inside a multi-line reply, a line or reply beyond any reasonable size) stops the
// reader for good: error() says why and no further reply is read.
class SmtpReplyReader {
public:
    void feed(QByteArrayView bytes);

    bool hasReply() const { return !m_ready.isEmpty(); }
    // The oldest complete reply not yet taken; hasReply() must be true.
    SmtpReply takeReply() { return m_ready.takeFirst(); }

    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // Forgets every byte and reply received so far, and any error: what came before STARTTLS
    // must not be read as coming after it.
    void clear();

private:
    void takeLine(QByteArrayView line);
    void fail(const QString &why, QByteArrayView line);

    QByteArray m_partial; // bytes of a line whose end has not come yet
    SmtpReply m_current;  // lines of a multi-line reply read so far
    qsizetype m_currentBytes = 0;
    QList<SmtpReply> m_ready;
    QString m_error;
};

// What an EHLO reply advertises: the keywords of its lines after the first, in upper case, each
// with its parameters ("SIZE" -> {"35882577"}, "AUTH" -> {"PLAIN", "LOGIN"}). The obsolete form
// "AUTH=PLAIN LOGIN" counts as AUTH; AUTH mechanisms are kept in upper case.
class SmtpExtensions {
public:
    SmtpExtensions() = default;
    explicit SmtpExtensions(const SmtpReply &ehloReply);

    bool has(QByteArrayView keyword) const;
    QByteArrayList parameters(QByteArrayView keyword) const;

private:
    QHash<QByteArray, QByteArrayList> m_keywords;
};

} // namespace qb
