/*
 * Finds serial modems. modemCandidates() expands wildcard patterns into a list of device files
 * without duplicates. ModemProbe opens every candidate at once, writes AT and marks each one
 * Answered or Failed as its replies come; the rest stay Waiting. settle() walks the candidates in
 * list order and decides only when no earlier candidate still waits, so the result is the first OK
 * in list order. The timer turns every candidate still Waiting into Failed. m_run numbers each
 * start(), and every deferred callback compares against it, so callbacks of a cancelled run do
 * nothing.
 */
#include "platform/telephony/ModemProbe.h"

#include "platform/telephony/ModemHangUp.h"
#include "platform/telephony/ModemReply.h"
#include "platform/telephony/NaturalOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPort>

using namespace Qt::StringLiterals;

namespace qb {

QStringList defaultModemCandidatePatterns()
{
    return {u"/dev/ttyACM*"_s, u"/dev/ttyUSB*"_s};
}

QStringList modemCandidates(const QStringList &patterns)
{
    QStringList devices;
    for (const QString &pattern : patterns) {
        const QFileInfo info(pattern);
        const QDir folder = info.dir();
        // Device files are "system" entries; a link to one counts as the device.
        QStringList names = folder.entryList({info.fileName()}, QDir::System | QDir::NoDotAndDotDot);
        sortNaturally(names);
        for (const QString &name : names) {
            const QString path = folder.filePath(name);
            // A device matched by two patterns keeps the place of its first match.
            if (!devices.contains(path))
                devices << path;
        }
    }
    return devices;
}

ModemProbe::ModemProbe(const QStringList &devices, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
{
    for (const QString &path : devices) {
        Candidate c;
        c.path = path;
        m_candidates.append(c);
    }
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeout);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        for (Candidate &c : m_candidates)
            if (c.state == State::Waiting)
                c.state = State::Failed;
        settle();
    });
}

ModemProbe::~ModemProbe() { closeAll(); }

void ModemProbe::start()
{
    cancel();
    m_running = true;
    // Callbacks scheduled for this run capture this number.
    const quint64 run = ++m_run;
    for (qsizetype i = 0; i < m_candidates.size(); ++i) {
        m_candidates[i].state = State::Waiting;
        m_candidates[i].input.clear();
        // A modem we just hung up is asked once it is free again.
        if (isModemHangingUp(m_candidates[i].path))
            whenModemFree(m_candidates[i].path, this, [this, i, run] {
                if (run == m_run && m_running)
                    ask(i);
            });
        else
            ask(i);
    }
    // The timeout also covers devices still hanging up; one not free in time counts as Failed.
    m_timer.start();
    // Even when nothing could be asked, the answer comes from the event loop.
    QTimer::singleShot(0, this, [this, run] {
        if (run == m_run)
            settle();
    });
}

void ModemProbe::ask(qsizetype index)
{
    Candidate &c = m_candidates[index];
    c.port = new QSerialPort(c.path, this);
    // A port that cannot be opened, or that takes fewer than the three bytes, fails at once.
    if (c.port->open(QIODevice::ReadWrite)) {
        c.port->setBaudRate(QSerialPort::Baud115200);
        c.port->setFlowControl(QSerialPort::NoFlowControl);
        c.port->clear();
        connect(c.port, &QSerialPort::readyRead, this, [this, index] { onReadyRead(index); });
        if (c.port->write("AT\r") == 3)
            return;
    }
    c.state = State::Failed;
    const quint64 run = m_run;
    // The result is reported from the event loop, never inside start() or a whenModemFree()
    // callback.
    QTimer::singleShot(0, this, [this, run] {
        if (run == m_run)
            settle();
    });
}

void ModemProbe::cancel()
{
    m_running = false;
    m_timer.stop();
    closeAll();
}

void ModemProbe::closeAll()
{
    for (Candidate &c : m_candidates) {
        if (!c.port)
            continue;
        // Stops the readyRead lambdas before the port's deferred deletion.
        c.port->disconnect(this);
        c.port->close();
        c.port->deleteLater();
        c.port = nullptr;
    }
}

void ModemProbe::onReadyRead(qsizetype index)
{
    Candidate &c = m_candidates[index];
    if (!m_running || !c.port || c.state != State::Waiting)
        return;
    c.input += c.port->readAll();
    // The last part is the unfinished tail kept for the next read. "AT\r\r\nOK\r\n" gives "AT",
    // "\r\nOK" ... more precisely "AT", "", "\nOK", "\n": the echo and the empty line are Other,
    // and "\nOK" trims to OK.
    const QList<QByteArray> lines = c.input.split('\r');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const ModemReply reply = classifyModemReply(lines.at(i));
        if (reply.kind == ModemReplyKind::Ok) {
            c.state = State::Answered;
            break;
        }
        // Any other final result, such as ERROR, fails the device.
        if (reply.kind != ModemReplyKind::Other) {
            c.state = State::Failed;
            break;
        }
    }
    c.input = lines.constLast();
    if (c.input.size() > 256) // not a modem talking
        c.state = State::Failed;
    if (c.state != State::Waiting)
        settle();
}

void ModemProbe::settle()
{
    if (!m_running)
        return;
    for (const Candidate &c : std::as_const(m_candidates)) {
        // A later device's OK is not taken while an earlier device may still answer.
        if (c.state == State::Waiting)
            return; // an earlier device may still answer
        if (c.state == State::Answered)
            return finish(c.path);
    }
    finish(QString());
}

void ModemProbe::finish(const QString &device)
{
    // The ports are closed, and m_running is cleared, before the signal goes out, so a receiver
    // can open the device again and later callbacks of this run do nothing.
    cancel();
    emit finished(device);
}

} // namespace qb
