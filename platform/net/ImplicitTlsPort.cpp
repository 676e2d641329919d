/*
 * Keeps a process-wide list of test ports. Each live ScopedImplicitTlsPort holds one entry, and
 * isImplicitTlsTestPort() looks a port up in it.
 */
#include "platform/net/ImplicitTlsPort.h"

#include <QList>

namespace qb {

namespace {
// Created on first use. It is a list, not a set, so registering a port twice needs two removals:
// removeOne() takes out one entry.
QList<quint16> &testPorts()
{
    static QList<quint16> ports;
    return ports;
}
} // namespace

ScopedImplicitTlsPort::ScopedImplicitTlsPort(quint16 port) : m_port(port) { testPorts().append(port); }

ScopedImplicitTlsPort::~ScopedImplicitTlsPort() { testPorts().removeOne(m_port); }

// Port 0 never matches, even if it was registered.
bool isImplicitTlsTestPort(quint16 port) { return port != 0 && testPorts().contains(port); }

} // namespace qb
