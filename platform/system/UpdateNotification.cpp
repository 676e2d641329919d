#include "platform/system/UpdateNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace qb {

namespace {
const QString path() { return QString::fromLatin1(kUpdateNotificationPath); }
const QString interfaceName() { return QString::fromLatin1(kUpdateNotificationInterface); }
const QString member() { return QString::fromLatin1(kUpdateNotificationMember); }

// A round trip to the bus daemon; messages leave in order, so the signal sent before it
// has been written out once the reply is back.
void flush(QDBusConnection &bus)
{
    QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    bus.call(ping, QDBus::Block, 5000);
}
} // namespace

bool postUpdateNotification()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!bus.send(QDBusMessage::createSignal(path(), interfaceName(), member())))
        return false;
    flush(bus);
    return true;
}

UpdateNotificationListener::UpdateNotificationListener(QObject *parent)
    : UpdateNotificationListener(std::function<void()>(), parent)
{
}

UpdateNotificationListener::UpdateNotificationListener(std::function<void()> callback,
                                                       QObject *parent)
    : QObject(parent), m_callback(std::move(callback))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // An empty service name matches every sender on the bus.
    m_listening = bus.connect(QString(), path(), interfaceName(), member(), this, SLOT(onSignal()));
}

UpdateNotificationListener::~UpdateNotificationListener()
{
    if (m_listening)
        QDBusConnection::sessionBus().disconnect(QString(), path(), interfaceName(), member(), this,
                                                 SLOT(onSignal()));
}

void UpdateNotificationListener::onSignal()
{
    emit notified();
    if (m_callback)
        m_callback();
}

} // namespace qb
