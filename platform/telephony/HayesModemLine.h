#pragma once

#include "platform/telephony/LineService.h"

#include <QByteArray>
#include <QSerialPort>
#include <QTimer>
#include <chrono>
#include <memory>

namespace qb {

// Places voice calls on a Hayes-compatible modem on a serial port. Each call opens the port,
// checks the modem with "AT", dials with "ATD<dial string>;" and keeps the port open until the
// call ends. closeLine() gives the port to a background hang-up ("ATH", see ModemHangUp.h), and
// the next call on the same device waits for that to finish.
//
// Before the call connects, a failure result (BUSY, NO CARRIER, ERROR, ...), a modem that does
// not answer in time or a port that cannot be opened is reported as dialFailed(); after it, the
// same results end the call with callDisconnected(). Either way the line is closed by then.
class HayesModemLine : public LineService
{
    Q_OBJECT

public:
    struct Timeouts {
        // For the answer to "AT" (and to "ATH"): a modem that is there answers at once.
        std::chrono::milliseconds check{2000};
        // For the result of the dial command: dialling, pulse digits and waits for a dial tone
        // take their time, and some modems report only when the other side answers.
        std::chrono::milliseconds dial{90000};
    };

    explicit HayesModemLine(const QString &devicePath, QObject *parent = nullptr);
    ~HayesModemLine() override;

    QString devicePath() const { return m_devicePath; }
    void setTimeouts(const Timeouts &timeouts) { m_timeouts = timeouts; }
    // Whether this line holds the port (an attempt or a call is in progress).
    bool isLineOpen() const;

    void placeCall(const QString &dialString) override;
    void closeLine() override;

private:
    enum class Stage { Idle, Waiting, Checking, Dialing, Connected };

    void openAndCheck();
    void onReadyRead();
    void onReply(QByteArrayView line);
    void onTimeout();
    void onPortError(QSerialPort::SerialPortError error);
    bool send(const QByteArray &command, std::chrono::milliseconds timeout);
    // Ends the attempt or the call on the modem's word (or silence): lets go of the port, hanging
    // up first when the modem may still be busy with the call, then reports.
    void endByModem(const QString &reason, bool hangUp = false);
    void failLater(const QString &reason);
    void releasePort(bool hangUp, int resultsOwed);

    QString m_devicePath;
    Timeouts m_timeouts;
    std::unique_ptr<QSerialPort> m_port;
    QTimer m_timer;
    QByteArray m_input;
    QByteArray m_dialCommand;
    Stage m_stage = Stage::Idle;
    quint64 m_attempt = 0; // tells a report of an abandoned attempt from a current one
};

} // namespace qb
