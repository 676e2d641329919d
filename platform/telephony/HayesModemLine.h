#pragma once

#include "platform/telephony/LineService.h"

#include <QByteArray>
#include <QSerialPort>
#include <QTimer>
#include <chrono>

namespace qb {

// Places voice calls on a Hayes-compatible modem on a serial port. Each call opens the port,
// checks the modem with "AT", dials with "ATD<dial string>;" and keeps the port open until the
// call ends; closeLine() hangs up with "ATH" and closes the port.
//
// Before the call connects, a failure result (BUSY, NO CARRIER, ERROR, ...), a modem that does
// not answer in time or a port that cannot be opened is reported as dialFailed(); after it, the
// same results end the call with callDisconnected(). Either way the port is closed by then.
class HayesModemLine : public LineService
{
    Q_OBJECT

public:
    struct Timeouts {
        // For the answer to "AT": a modem that is there answers at once.
        std::chrono::milliseconds check{2000};
        // For the result of the dial command: dialling, pulse digits and waits for a dial tone
        // take their time, and some modems report only when the other side answers.
        std::chrono::milliseconds dial{90000};
    };

    explicit HayesModemLine(const QString &devicePath, QObject *parent = nullptr);
    ~HayesModemLine() override;

    QString devicePath() const { return m_devicePath; }
    void setTimeouts(const Timeouts &timeouts) { m_timeouts = timeouts; }
    // Whether the port is open (an attempt or a call is in progress).
    bool isLineOpen() const;

    void placeCall(const QString &dialString) override;
    void closeLine() override;

private:
    enum class Stage { Idle, Checking, Dialing, Connected };

    void onReadyRead();
    void onReply(QByteArrayView line);
    void onTimeout();
    void onPortError(QSerialPort::SerialPortError error);
    bool send(const QByteArray &command, std::chrono::milliseconds timeout);
    // Ends the attempt or the call the modem ended: closes the port, then reports.
    void endByModem(const QString &reason);
    void closePort();

    QString m_devicePath;
    Timeouts m_timeouts;
    QSerialPort m_port;
    QTimer m_timer;
    QByteArray m_input;
    QByteArray m_dialCommand;
    Stage m_stage = Stage::Idle;
    quint64 m_attempt = 0; // tells a report of an abandoned attempt from a current one
};

} // namespace qb
