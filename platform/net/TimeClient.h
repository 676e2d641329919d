#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

namespace qb {

// Asks a time server for the time with the time protocol of RFC 868: connect, read the four
// bytes of the answer (seconds since 1900-01-01 00:00 UTC, most significant byte first), close.
// Nothing waits in place; the answer or the failure comes as a signal from the event loop, so a
// receiver may start another request or delete the client from its slot.
class TimeClient : public QObject {
    Q_OBJECT

public:
    enum class Error {
        HostNotFound,
        ConnectionRefused,
        ShortAnswer,
        TimedOut,
        Network,
    };
    Q_ENUM(Error)

    explicit TimeClient(QObject *parent = nullptr);
    ~TimeClient() override;

    // Starts a request; one that is still running is abandoned without a signal. The whole
    // request (look-up, connection and answer) fails after `timeoutMs`.
    void request(const QString &host, quint16 port, int timeoutMs);
    // Abandons the running request; no signal follows.
    void abort();
    bool isBusy() const { return m_socket != nullptr; }

    // The moment the protocol's number stands for (UTC). The count wraps in February 2036.
    static QDateTime toDateTime(quint32 seconds);

signals:
    // The server's number of seconds since 1900-01-01 00:00 UTC.
    void received(quint32 seconds);
    void failed(qb::TimeClient::Error error, const QString &message);

private:
    void readAnswer();
    void fail(Error error, const QString &message);
    void finish();

    QTcpSocket *m_socket = nullptr;
    QTimer m_timer;
    QByteArray m_answer;
    QString m_host;
    quint16 m_port = 0;
    bool m_done = false;
    quint64 m_generation = 0;
};

} // namespace qb
