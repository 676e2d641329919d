#pragma once

#include <QDBusConnection>

namespace qb {

// Hangs up the dial-up line: asks NetworkManager to deactivate the last listed active connection
// that goes through a modem (gsm, cdma or pppoe). No NetworkManager, no such connection or a
// refusal: nothing happens and nothing is shown. Returns at once; the request runs on its own in
// the calling thread's event loop and gives up when NetworkManager does not answer in time.
void hangUpDialUp();
// The same against the NetworkManager on `bus` (tests use a private bus).
void hangUpDialUp(const QDBusConnection &bus);

} // namespace qb
