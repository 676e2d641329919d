#pragma once

#include "platform/net/SmtpClient.h"
#include "support/TestEnvironment.h"

#include <QStringList>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace smtptest {

// Everything a client reported, signals and send results alike, in the order it came:
// "connected", "disconnected", "connectionFailed: <detail>", "invalidHost: <detail>",
// "authenticationFailed: <detail>", "sent <name>", "failed <name>: <error>".
class Events
{
public:
    explicit Events(qb::SmtpClient &client) : m_client(client)
    {
        using qb::SmtpClient;
        QObject::connect(&client, &SmtpClient::connected, &client, [this] { log.append(QStringLiteral("connected")); });
        QObject::connect(&client, &SmtpClient::disconnected, &client,
                         [this] { log.append(QStringLiteral("disconnected")); });
        QObject::connect(&client, &SmtpClient::connectionFailed, &client,
                         [this](const QString &detail) { log.append(QStringLiteral("connectionFailed: ") + detail); });
        QObject::connect(&client, &SmtpClient::invalidHost, &client,
                         [this](const QString &detail) { log.append(QStringLiteral("invalidHost: ") + detail); });
        QObject::connect(&client, &SmtpClient::authenticationFailed, &client, [this](const QString &detail) {
            log.append(QStringLiteral("authenticationFailed: ") + detail);
        });
    }

    // Sends and notes the outcome under `name`.
    void send(const QString &name, const QString &from, const QStringList &to, const QByteArray &message)
    {
        m_client.send(from, to, message, [this, name](const QString &error) {
            log.append(error.isEmpty() ? QStringLiteral("sent ") + name : QStringLiteral("failed %1: %2").arg(name, error));
        });
    }

    // Waits until an entry starting with `prefix` is there; returns it (empty after the wait).
    QString waitFor(const QString &prefix, int timeoutMs = 30000)
    {
        QString found;
        qbtest::waitUntil(
            [&] {
                for (const QString &entry : log)
                    if (entry.startsWith(prefix)) {
                        found = entry;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }

    // Waits for the outcome of the send named `name`: "sent <name>" or "failed <name>: <error>".
    QString result(const QString &name, int timeoutMs = 30000)
    {
        QString found;
        qbtest::waitUntil(
            [&] {
                for (const QString &entry : log)
                    if (entry == QStringLiteral("sent ") + name || entry.startsWith(QStringLiteral("failed %1:").arg(name))) {
                        found = entry;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }

    // The entries with their details cut off after the first colon, for comparing sequences.
    QStringList kinds() const
    {
        QStringList out;
        for (const QString &entry : log)
            out.append(entry.section(u':', 0, 0));
        return out;
    }

    QStringList log;

private:
    qb::SmtpClient &m_client;
};

} // namespace smtptest
