/*
 * Serves D-Bus messages for tests under a chosen service name and object path. start registers a
 * Receiver as a virtual object, covering the path's subtree if asked, and then claims the service
 * name. Each incoming message is queued to the owner's thread and passed to handle. stop releases
 * the name and object, and the destructor calls it before deleting the receiver.
 */
#include "FakeBusService.h"

#include <QDBusVirtualObject>

namespace qbtest {

// Qt D-Bus may call it on its own thread: the message goes on to the service's thread.
class FakeBusService::Receiver : public QDBusVirtualObject
{
public:
    explicit Receiver(FakeBusService *owner) : m_owner(owner) {}

    QString introspect(const QString &) const override { return QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        // With m_owner as context the lambda runs from the owner thread's event loop; returning
        // true reports the message as taken before handle has run.
        QMetaObject::invokeMethod(m_owner, [owner = m_owner, message] { owner->handle(message); },
                                  Qt::QueuedConnection);
        return true;
    }

private:
    FakeBusService *m_owner;
};

FakeBusService::FakeBusService(QString service, QString path, bool subtree, QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_path(std::move(path)), m_subtree(subtree),
      m_bus(QStringLiteral("qbtest-fake-bus-service-unused"))
{
}

FakeBusService::~FakeBusService()
{
    stop();
    delete m_receiver;
}

bool FakeBusService::start(const QDBusConnection &bus)
{
    m_bus = bus;
    // A repeated start reuses the same receiver.
    if (!m_receiver)
        m_receiver = new Receiver(this);
    if (!m_bus.registerVirtualObject(m_path, m_receiver,
                                     m_subtree ? QDBusConnection::SubPath : QDBusConnection::SingleNode))
        return false;
    m_serving = m_bus.registerService(m_service);
    return m_serving;
}

void FakeBusService::stop()
{
    // Does nothing unless the service name was claimed, so the destructor after an explicit stop
    // repeats nothing.
    if (!m_serving)
        return;
    m_serving = false;
    m_bus.unregisterService(m_service);
    m_bus.unregisterObject(m_path, m_subtree ? QDBusConnection::UnregisterTree : QDBusConnection::UnregisterNode);
}

} // namespace qbtest
