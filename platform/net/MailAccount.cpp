/*
 * Counts 465, 995 and any currently registered test port as implicit TLS.
 */
#include "platform/net/MailAccount.h"

#include "platform/net/ImplicitTlsPort.h"

namespace qb {

bool isImplicitTlsPort(quint16 port)
{
    return port == 465 || port == 995 || isImplicitTlsTestPort(port);
}

} // namespace qb
