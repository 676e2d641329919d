/*
 * Answers D-Bus calls that reach the fake time service. A SetTime call on its interface is
 * recorded with its arguments, its signature and its interaction flag before anything else is
 * checked. It is then refused with InvalidArgs when the signature is not xbb, refused with the
 * error set through refuse(), or given an empty reply. Calls to any other interface or member get
 * UnknownMethod and are not recorded.
 */
#include "support/FakeTimedated.h"

using namespace Qt::StringLiterals;

namespace qbtest {

namespace {

const QString kService = u"org.freedesktop.timedate1"_s;
const QString kPath = u"/org/freedesktop/timedate1"_s;

} // namespace

FakeTimedated::FakeTimedated(QObject *parent)
    : FakeBusService(kService, kPath, false, parent)
{
}

FakeTimedated::~FakeTimedated() = default;

void FakeTimedated::handle(const QDBusMessage &message)
{
    // A service that is not serving sends nothing back, not even an error.
    if (!isServing())
        return;
    if (message.interface() != kService || message.member() != u"SetTime") {
        bus().send(message.createErrorReply(QDBusError::UnknownMethod, u"Not in this fake"_s));
        return;
    }
    const QVariantList args = message.arguments();
    SetTimeCall call;
    call.signature = message.signature();
    // Missing or mistyped arguments read as 0 or false through value(), so a malformed call is
    // still recorded before it is refused.
    call.usec = args.value(0).toLongLong();
    call.relative = args.value(1).toBool();
    call.interactive = args.value(2).toBool();
    call.interactionAllowed = message.isInteractiveAuthorizationAllowed();
    m_calls << call;
    // The real one takes nothing but "xbb".
    if (call.signature != u"xbb") {
        bus().send(message.createErrorReply(QDBusError::InvalidArgs, u"Invalid arguments"_s));
        return;
    }
    if (!m_errorName.isEmpty()) {
        bus().send(message.createErrorReply(m_errorName, m_errorMessage));
        return;
    }
    bus().send(message.createReply());
}

} // namespace qbtest
