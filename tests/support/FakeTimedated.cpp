#include "support/FakeTimedated.h"

#include <QDBusVirtualObject>

using namespace Qt::StringLiterals;

namespace qbtest {

namespace {

const QString kService = u"org.freedesktop.timedate1"_s;
const QString kPath = u"/org/freedesktop/timedate1"_s;

} // namespace

class FakeTimedated::Object : public QDBusVirtualObject
{
public:
    explicit Object(FakeTimedated *owner) : m_owner(owner) {}

    QString introspect(const QString &) const override { return QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        QMetaObject::invokeMethod(m_owner, [owner = m_owner, message] { owner->handle(message); },
                                  Qt::QueuedConnection);
        return true;
    }

private:
    FakeTimedated *m_owner;
};

FakeTimedated::FakeTimedated(QObject *parent)
    : QObject(parent), m_bus(u"qbtest-fake-timedated-unused"_s)
{
}

FakeTimedated::~FakeTimedated()
{
    stop();
    delete m_object;
}

bool FakeTimedated::start(const QDBusConnection &bus)
{
    m_bus = bus;
    if (!m_object)
        m_object = new Object(this);
    if (!m_bus.registerVirtualObject(kPath, m_object))
        return false;
    m_serving = m_bus.registerService(kService);
    return m_serving;
}

void FakeTimedated::stop()
{
    if (!m_serving)
        return;
    m_serving = false;
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
}

void FakeTimedated::handle(const QDBusMessage &message)
{
    if (!m_serving)
        return;
    if (message.interface() != kService || message.member() != u"SetTime") {
        m_bus.send(message.createErrorReply(QDBusError::UnknownMethod, u"Not in this fake"_s));
        return;
    }
    const QVariantList args = message.arguments();
    SetTimeCall call;
    call.signature = message.signature();
    call.usec = args.value(0).toLongLong();
    call.relative = args.value(1).toBool();
    call.interactive = args.value(2).toBool();
    call.interactionAllowed = message.isInteractiveAuthorizationAllowed();
    m_calls << call;
    // The real one takes nothing but "xbb".
    if (call.signature != u"xbb") {
        m_bus.send(message.createErrorReply(QDBusError::InvalidArgs, u"Invalid arguments"_s));
        return;
    }
    if (!m_errorName.isEmpty()) {
        m_bus.send(message.createErrorReply(m_errorName, m_errorMessage));
        return;
    }
    m_bus.send(message.createReply());
}

} // namespace qbtest
