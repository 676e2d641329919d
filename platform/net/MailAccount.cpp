#include "platform/net/MailAccount.h"

namespace qb {

bool isImplicitTlsPort(quint16 port)
{
    return port == 465 || port == 995;
}

} // namespace qb
