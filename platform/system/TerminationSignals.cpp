/*
 * Routes SIGTERM, SIGINT and SIGHUP through a process-wide socket pair: the handler writes the
 * signal number as one byte into g_pipe[0], and a QSocketNotifier on g_pipe[1] reads it in the
 * event loop and emits terminationRequested(). Only the instance that creates the pair installs
 * handlers.
 */
#include "platform/system/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qb {

namespace {

int g_pipe[2] = {-1, -1};
constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

const sigset_t &handledSet()
{
    static const sigset_t set = [] {
        sigset_t s;
        sigemptyset(&s);
        for (int number : HandledSignals)
            sigaddset(&s, number);
        return s;
    }();
    return set;
}

// Only async-signal-safe work here: hand the number to the event loop.
extern "C" void onTerminationSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    // The write end is non-blocking, so with a full buffer the byte is dropped rather than the
    // handler stalling.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // A second instance, or a failed socketpair(), installs nothing but still unblocks, so the
    // signals take their default action again.
    if (g_pipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        ::sigprocmask(SIG_UNBLOCK, &handledSet(), nullptr);
        return;
    }
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : HandledSignals)
        ::sigaction(number, &action, nullptr);
    ::sigprocmask(SIG_UNBLOCK, &handledSet(), nullptr);
}

void TerminationSignals::blockUntilHandled()
{
    ::sigprocmask(SIG_BLOCK, &handledSet(), nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // Defaults come back before the sockets close, so no handler writes to a closed descriptor.
    for (int number : HandledSignals)
        ::signal(number, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(g_pipe[1], &byte, 1) == 1)
        emit terminationRequested(byte);
}

} // namespace qb
