#pragma once

#include <QList>
#include <QSslCertificate>
#include <functional>

class QObject;

namespace qb {

// The certificate authorities the system trusts, as Qt reads them. Reading them takes a tenth of
// a second and more, which a window must not wait for at every connection, so they are read once
// per process, on a worker thread, when first asked for.
//
// Calls `ready` with them from the event loop, never from inside this call, and not at all when
// `context` is gone by then. Call it on the application's main thread.
void withSystemCaCertificates(QObject *context, std::function<void(const QList<QSslCertificate> &)> ready);

} // namespace qb
