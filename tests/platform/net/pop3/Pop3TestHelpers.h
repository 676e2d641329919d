#pragma once

#include "platform/net/Pop3Client.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QString>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace pop3test {

// A message of about `size` bytes with CRLF lines, some starting with a dot.
inline QByteArray largeMessage(qsizetype size)
{
    QByteArray message = "From: sender@example.org\r\nSubject: large\r\n\r\n";
    for (int line = 0; message.size() < size; ++line) {
        if (line % 50 == 7)
            message += ".a line that starts with a dot\r\n";
        else if (line % 97 == 3)
            message += ".\r\n"; // would end the data if it were not stuffed
        else
            message += QByteArray::number(line).rightJustified(8, '0') + QByteArray(66, char('a' + line % 26)) + "\r\n";
    }
    return message;
}

inline QByteArray dotStuffed(const QByteArray &message)
{
    QByteArray out;
    for (const QByteArray &line : message.split('\n')) {
        if (line.startsWith('.'))
            out += '.';
        out += line + '\n';
    }
    out.chop(1); // split() gave an empty last piece after the final line end
    return out;
}

// Every signal of a client, spied together.
struct ClientSpies {
    explicit ClientSpies(qb::Pop3Client *client)
        : connected(client, &qb::Pop3Client::connected), disconnected(client, &qb::Pop3Client::disconnected),
          connectionFailed(client, &qb::Pop3Client::connectionFailed), invalidHost(client, &qb::Pop3Client::invalidHost),
          authenticationFailed(client, &qb::Pop3Client::authenticationFailed)
    {
    }

    int total() const
    {
        return int(connected.count() + disconnected.count() + connectionFailed.count() + invalidHost.count()
                   + authenticationFailed.count());
    }
    int endings() const
    {
        return int(connected.count() + connectionFailed.count() + invalidHost.count() + authenticationFailed.count());
    }
    // Waits until the next attempt to connect has ended one way or another.
    bool attemptEnded(int timeoutMs = 30000)
    {
        const bool ended = qbtest::waitUntil([&] { return endings() > m_seen; }, timeoutMs);
        m_seen = endings();
        return ended;
    }
    static QString text(const QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.constFirst().constFirst().toString(); }
    // Whichever failure was reported, for assertion messages.
    QString failure() const
    {
        return text(connectionFailed) + text(invalidHost) + text(authenticationFailed);
    }

    QSignalSpy connected;
    QSignalSpy disconnected;
    QSignalSpy connectionFailed;
    QSignalSpy invalidHost;
    QSignalSpy authenticationFailed;

private:
    int m_seen = 0;
};

// What the callbacks of a client gave, in the order they came.
struct Outcome {
    QString what; // "retrieve 2", "remove 1", "summary 3"
    QString error;
    QByteArray bytes;
    qint64 size = -1;
};

struct Recorder {
    std::vector<Outcome> outcomes;

    auto retrieved(int number)
    {
        return [this, number](const QString &error, const QByteArray &message) {
            outcomes.push_back({QStringLiteral("retrieve %1").arg(number), error, message});
        };
    }
    auto removed(int number)
    {
        return [this, number](const QString &error) { outcomes.push_back({QStringLiteral("remove %1").arg(number), error, {}}); };
    }
    auto summarized(int number)
    {
        return [this, number](const QString &error, const QByteArray &header, qint64 size) {
            outcomes.push_back({QStringLiteral("summary %1").arg(number), error, header, size});
        };
    }
    bool waitFor(size_t count, int timeoutMs = 30000)
    {
        return qbtest::waitUntil([&] { return outcomes.size() >= count; }, timeoutMs);
    }
    QStringList order() const
    {
        QStringList names;
        for (const Outcome &o : outcomes)
            names << o.what;
        return names;
    }
};

} // namespace pop3test
