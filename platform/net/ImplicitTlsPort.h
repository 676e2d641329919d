#pragma once

#include <QtGlobal>

namespace qb {

// For tests that serve TLS from the first byte on a free port (465 and 995 are rarely free, and
// never to a normal user): while an object of this class lives, isImplicitTlsPort() also says yes
// for `port`. Objects nest; use them on one thread.
class ScopedImplicitTlsPort
{
public:
    explicit ScopedImplicitTlsPort(quint16 port);
    ~ScopedImplicitTlsPort();
    ScopedImplicitTlsPort(const ScopedImplicitTlsPort &) = delete;
    ScopedImplicitTlsPort &operator=(const ScopedImplicitTlsPort &) = delete;

private:
    quint16 m_port;
};

// Whether a ScopedImplicitTlsPort names `port` at the moment.
bool isImplicitTlsTestPort(quint16 port);

} // namespace qb
