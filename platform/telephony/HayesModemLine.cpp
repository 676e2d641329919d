#include "platform/telephony/HayesModemLine.h"

#include "platform/telephony/DialString.h"
#include "platform/telephony/ModemHangUp.h"
#include "platform/telephony/ModemReply.h"

using namespace Qt::StringLiterals;

namespace qb {

namespace {
// A line longer than this is noise, not a result; it is dropped so a device that never ends a
// line cannot make us hold on to everything it sends.
constexpr qsizetype kMaxLine = 1024;
} // namespace

HayesModemLine::HayesModemLine(const QString &devicePath, QObject *parent)
    : LineService(parent), m_devicePath(devicePath)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HayesModemLine::onTimeout);
}

HayesModemLine::~HayesModemLine() { closeLine(); }

bool HayesModemLine::isLineOpen() const { return m_port && m_port->isOpen(); }

void HayesModemLine::placeCall(const QString &dialString)
{
    closeLine();
    m_dialCommand = hayesDialCommand(dialString);
    if (m_devicePath.isEmpty())
        return failLater(u"No modem port is set"_s);
    m_stage = Stage::Waiting;
    if (!isModemHangingUp(m_devicePath))
        return openAndCheck();
    const quint64 attempt = m_attempt;
    whenModemFree(m_devicePath, this, [this, attempt] {
        if (attempt == m_attempt && m_stage == Stage::Waiting)
            openAndCheck();
    });
}

// Reported from the event loop, like every other outcome, never from inside placeCall().
void HayesModemLine::failLater(const QString &reason)
{
    const quint64 attempt = m_attempt;
    QTimer::singleShot(0, this, [this, attempt, reason] {
        if (attempt == m_attempt)
            emit dialFailed(reason);
    });
}

void HayesModemLine::openAndCheck()
{
    m_port = std::make_unique<QSerialPort>(m_devicePath);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QString reason = u"Cannot open the modem at %1: %2"_s.arg(m_devicePath, m_port->errorString());
        m_stage = Stage::Idle;
        m_port.reset();
        return failLater(reason);
    }
    connect(m_port.get(), &QSerialPort::readyRead, this, &HayesModemLine::onReadyRead);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, &HayesModemLine::onPortError);
    // Modems set their own speed from what they hear; 8N1 is what every one of them speaks.
    m_port->setBaudRate(QSerialPort::Baud115200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    // What an earlier user of the port left unread is not an answer to us.
    m_port->clear();
    m_stage = Stage::Checking;
    if (!send("AT", m_timeouts.check)) {
        const QString reason = u"Cannot write to the modem at %1: %2"_s.arg(m_devicePath, m_port->errorString());
        ++m_attempt;
        m_stage = Stage::Idle;
        releasePort(false, 0);
        failLater(reason);
    }
}

void HayesModemLine::closeLine()
{
    ++m_attempt;
    const Stage stage = std::exchange(m_stage, Stage::Idle);
    // A modem still checking or dialling owes that command's result as well as ATH's.
    releasePort(stage == Stage::Checking || stage == Stage::Dialing || stage == Stage::Connected,
                stage == Stage::Connected ? 1 : 2);
}

void HayesModemLine::releasePort(bool hangUp, int resultsOwed)
{
    m_timer.stop();
    m_input.clear();
    if (!m_port)
        return;
    m_port->disconnect(this);
    if (hangUp && m_port->isOpen()) {
        hangUpInBackground(m_devicePath, std::move(m_port), resultsOwed, m_timeouts.check);
        return;
    }
    m_port->close();
    // This may run inside one of the port's own signals.
    m_port.release()->deleteLater();
}

bool HayesModemLine::send(const QByteArray &command, std::chrono::milliseconds timeout)
{
    const QByteArray line = command + '\r';
    if (m_port->write(line) != line.size())
        return false;
    m_timer.start(timeout);
    return true;
}

void HayesModemLine::onReadyRead()
{
    if (!m_port)
        return;
    const quint64 attempt = m_attempt;
    m_input += m_port->readAll();
    // Results end with CR LF, numeric ones (ATV0) with CR alone.
    for (;;) {
        qsizetype end = -1;
        for (qsizetype i = 0; i < m_input.size(); ++i)
            if (m_input.at(i) == '\r' || m_input.at(i) == '\n') {
                end = i;
                break;
            }
        if (end < 0)
            break;
        const QByteArray line = m_input.left(end);
        m_input.remove(0, end + 1);
        if (!line.trimmed().isEmpty())
            onReply(line);
        // A report may have closed the line or started another call.
        if (attempt != m_attempt || m_stage == Stage::Idle)
            return;
    }
    if (m_input.size() > kMaxLine)
        m_input.clear();
}

void HayesModemLine::onReply(QByteArrayView line)
{
    const ModemReply reply = classifyModemReply(line);
    switch (m_stage) {
    case Stage::Idle:
    case Stage::Waiting:
        return;
    case Stage::Checking:
        if (reply.kind == ModemReplyKind::Ok) {
            m_stage = Stage::Dialing;
            if (!send(m_dialCommand, m_timeouts.dial))
                endByModem(u"Cannot write to the modem at %1: %2"_s.arg(m_devicePath, m_port->errorString()));
        } else if (reply.kind != ModemReplyKind::Other) {
            endByModem(u"The modem at %1 answered %2 to AT"_s.arg(m_devicePath, reply.text));
        }
        return;
    case Stage::Dialing:
        if (reply.kind == ModemReplyKind::Ok || reply.kind == ModemReplyKind::Connect) {
            m_timer.stop();
            m_stage = Stage::Connected;
            emit callConnected();
        } else if (reply.kind == ModemReplyKind::Failure) {
            endByModem(reply.text);
        }
        return;
    case Stage::Connected:
        if (reply.kind == ModemReplyKind::Failure)
            endByModem(reply.text);
        return;
    }
}

void HayesModemLine::onTimeout()
{
    if (m_stage == Stage::Checking)
        endByModem(u"The modem at %1 does not answer"_s.arg(m_devicePath));
    else if (m_stage == Stage::Dialing) // it may still be dialling: stop it
        endByModem(u"The modem at %1 gave no result for the call"_s.arg(m_devicePath), true);
}

void HayesModemLine::onPortError(QSerialPort::SerialPortError error)
{
    // Read and write errors while the modem is there pass; a device that went away does not.
    if (error != QSerialPort::ResourceError || m_stage == Stage::Idle || !m_port)
        return;
    endByModem(u"The modem at %1 went away: %2"_s.arg(m_devicePath, m_port->errorString()));
}

void HayesModemLine::endByModem(const QString &reason, bool hangUp)
{
    const bool connected = m_stage == Stage::Connected;
    ++m_attempt;
    m_stage = Stage::Idle;
    releasePort(hangUp, 2);
    if (connected)
        emit callDisconnected();
    else
        emit dialFailed(reason);
}

} // namespace qb
