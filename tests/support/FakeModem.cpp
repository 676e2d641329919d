/*
 * Turns a raw pseudo-terminal into a scripted modem. The code under test writes to the terminal
 * device; the notifier on the master side calls onReadable(), which cuts the bytes into CR-ended
 * lines, echoes and records each one, and passes it to answer(). answer() picks the scripted reply
 * and either writes it framed through send() or keeps it in m_held until releaseReplies().
 * m_dialing carries an unanswered dial over to the next command.
 */
#include "FakeModem.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace qbtest {

FakeModem::FakeModem(QObject *parent) : QObject(parent)
{
    // Raw mode turns off the terminal's own echo and line editing, so every CR arrives as CR and
    // only the fake's own echo is sent back.
    termios raw{};
    cfmakeraw(&raw);
    char name[128] = {};
    // openpty writes the terminal device's path into `name`; on failure both descriptors are set
    // to -1, so isReady() is false and the destructor closes nothing.
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        m_error = QString::fromLocal8Bit(::strerror(errno));
        m_master = m_slave = -1;
        return;
    }
    m_path = QFile::decodeName(name);
    // The fake keeps the terminal side open itself, so the line never hangs up under it
    // when the code under test closes its end.
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    // The master side becomes readable whenever the code under test writes to the device.
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FakeModem::onReadable);
}

FakeModem::~FakeModem()
{
    // The notifier goes first, while its descriptor is still open.
    delete m_notifier;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

void FakeModem::onReadable()
{
    char buffer[512];
    // Drains everything that is waiting. Because the master is non-blocking, EAGAIN ends the loop
    // with the notifier still on; end of file or any other error turns it off for good.
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            m_input.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN)
            m_notifier->setEnabled(false);
        break;
    }
    // Each CR ends one command and a tail without a CR waits in m_input for the next read:
    // "AT\rATH\rAT" gives "AT" and "ATH" and keeps "AT". An LF left over from "\r\n" starts the
    // next line and is trimmed away.
    for (qsizetype end; (end = m_input.indexOf('\r')) >= 0;) {
        const QByteArray raw = m_input.left(end);
        m_input.remove(0, end + 1);
        const QByteArray command = raw.trimmed();
        if (command.isEmpty())
            continue;
        // The untrimmed line is echoed before the result, as a modem's echo comes first.
        if (m_echo)
            put(raw + '\r');
        // Recorded before answering and signalling, so a slot connected to commandReceived already
        // finds the command in commands().
        m_commands << QString::fromLatin1(command);
        answer(command);
        emit commandReceived(QString::fromLatin1(command));
    }
}

void FakeModem::answer(const QByteArray &command)
{
    // As a real modem, it stops dialling at the next character and says so.
    if (std::exchange(m_dialing, false))
        send("NO CARRIER");
    // Matching ignores case, so "atdt555;" counts as a dial.
    const QByteArray upper = command.toUpper();
    if (!upper.startsWith("AT"))
        return;
    const QByteArray reply = upper.startsWith("ATD") ? m_dialReply : upper.startsWith("ATH") ? QByteArray("OK") : m_plainReply;
    // With an empty reply nothing is sent. For a dial the modem stays dialling, so the next line
    // first gets "NO CARRIER".
    if (reply.isEmpty()) {
        m_dialing = upper.startsWith("ATD");
        return;
    }
    if (m_holding)
        m_held << reply;
    else
        send(reply);
}

// The hold ends before the queue is emptied, and the held replies go out in the order they were
// asked for.
void FakeModem::releaseReplies()
{
    m_holding = false;
    for (const QByteArray &reply : std::exchange(m_held, {}))
        send(reply);
}

void FakeModem::send(const QByteArray &result) { put("\r\n" + result + "\r\n"); }

// Writes until every byte is out, retrying on EINTR. If a write fails or writes nothing, the rest
// of the bytes is dropped.
void FakeModem::put(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

// Counts this process's descriptors whose link resolves to the device path. The fake's own
// terminal end and one opened by the code under test give 2, so the result is 1. The result is 0
// when openpty failed.
int FakeModem::openCount() const
{
    if (m_path.isEmpty())
        return 0;
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)) == m_path)
            ++count;
    return count - 1; // the fake's own end
}

} // namespace qbtest
