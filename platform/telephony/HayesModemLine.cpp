#include "platform/telephony/HayesModemLine.h"

#include "platform/telephony/DialString.h"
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
    connect(&m_port, &QSerialPort::readyRead, this, &HayesModemLine::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &HayesModemLine::onPortError);
}

HayesModemLine::~HayesModemLine() { closeLine(); }

bool HayesModemLine::isLineOpen() const { return m_port.isOpen(); }

void HayesModemLine::placeCall(const QString &dialString)
{
    closeLine();
    const quint64 attempt = m_attempt;
    // Reported from the event loop, like every other outcome, never from inside placeCall().
    const auto failLater = [this, attempt](const QString &reason) {
        QTimer::singleShot(0, this, [this, attempt, reason] {
            if (attempt == m_attempt)
                emit dialFailed(reason);
        });
    };
    if (m_devicePath.isEmpty()) {
        failLater(u"No modem port is set"_s);
        return;
    }
    m_port.setPortName(m_devicePath);
    if (!m_port.open(QIODevice::ReadWrite)) {
        failLater(u"Cannot open the modem at %1: %2"_s.arg(m_devicePath, m_port.errorString()));
        return;
    }
    // Modems set their own speed from what they hear; 8N1 is what every one of them speaks.
    m_port.setBaudRate(QSerialPort::Baud115200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    // What an earlier user of the port left unread is not an answer to us.
    m_port.clear();
    m_dialCommand = hayesDialCommand(dialString);
    m_stage = Stage::Checking;
    if (!send("AT", m_timeouts.check)) {
        const QString reason = u"Cannot write to the modem at %1: %2"_s.arg(m_devicePath, m_port.errorString());
        closePort();
        failLater(reason);
    }
}

void HayesModemLine::closeLine()
{
    ++m_attempt;
    if (m_port.isOpen() && m_stage != Stage::Idle) {
        // Any character stops a modem that is still dialling; ATH then puts it on hook.
        m_port.write("ATH\r");
        m_port.flush();
    }
    closePort();
}

void HayesModemLine::closePort()
{
    m_timer.stop();
    m_stage = Stage::Idle;
    m_input.clear();
    if (m_port.isOpen())
        m_port.close();
}

bool HayesModemLine::send(const QByteArray &command, std::chrono::milliseconds timeout)
{
    const QByteArray line = command + '\r';
    if (m_port.write(line) != line.size())
        return false;
    m_timer.start(timeout);
    return true;
}

void HayesModemLine::onReadyRead()
{
    const quint64 attempt = m_attempt;
    m_input += m_port.readAll();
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
        return;
    case Stage::Checking:
        if (reply.kind == ModemReplyKind::Ok) {
            m_stage = Stage::Dialing;
            if (!send(m_dialCommand, m_timeouts.dial))
                endByModem(u"Cannot write to the modem at %1: %2"_s.arg(m_devicePath, m_port.errorString()));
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
    if (m_stage == Stage::Checking) {
        endByModem(u"The modem at %1 does not answer"_s.arg(m_devicePath));
    } else if (m_stage == Stage::Dialing) {
        // It may still be dialling: stop it before the port closes.
        m_port.write("ATH\r");
        m_port.flush();
        endByModem(u"The modem at %1 gave no result for the call"_s.arg(m_devicePath));
    }
}

void HayesModemLine::onPortError(QSerialPort::SerialPortError error)
{
    // Read and write errors while the modem is there pass; a device that went away does not.
    if (error != QSerialPort::ResourceError || m_stage == Stage::Idle)
        return;
    endByModem(u"The modem at %1 went away: %2"_s.arg(m_devicePath, m_port.errorString()));
}

void HayesModemLine::endByModem(const QString &reason)
{
    const bool connected = m_stage == Stage::Connected;
    ++m_attempt;
    closePort();
    if (connected)
        emit callDisconnected();
    else
        emit dialFailed(reason);
}

} // namespace qb
