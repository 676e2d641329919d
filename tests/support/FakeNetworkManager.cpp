/*
 * Serves NetworkManager's bus name and every object below its root. handle() accepts only two
 * requests: Properties.Get with an "ss" signature, which getProperty() answers, and
 * DeactivateConnection with an "o", which deactivate() answers. Every other message gets
 * UnknownMethod. m_active is shared by both, so a connection that was deactivated is gone from the
 * list and its later Type reads fail with UnknownObject. answer() sends each reply and then
 * appends its entry to m_log.
 */
#include "FakeNetworkManager.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace qbtest {

namespace {

const QString kService = u"org.freedesktop.NetworkManager"_s;
const QString kRoot = u"/org/freedesktop/NetworkManager"_s;
const QString kActiveInterface = u"org.freedesktop.NetworkManager.Connection.Active"_s;
const QString kPropertiesInterface = u"org.freedesktop.DBus.Properties"_s;

} // namespace

FakeNetworkManager::FakeNetworkManager(QObject *parent)
    : FakeBusService(kService, kRoot, true, parent)
{
}

FakeNetworkManager::~FakeNetworkManager() = default;

// Numbers start at 1 and m_nextNumber always moves past the highest one used: adding 5 and then a
// default gives 5 and 6. Reusing a number gives a second entry with the same path, and
// DeactivateConnection then removes both.
QString FakeNetworkManager::addActiveConnection(const QVariant &type, int number)
{
    if (number < 0)
        number = m_nextNumber;
    m_nextNumber = std::max(m_nextNumber, number + 1);
    const QString path = u"%1/ActiveConnection/%2"_s.arg(kRoot).arg(number);
    m_active << Active{path, type};
    return path;
}

QStringList FakeNetworkManager::activeConnections() const
{
    QStringList paths;
    for (const Active &active : m_active)
        paths << active.path;
    return paths;
}

// Built from the log, so it also lists calls that were answered with an error.
QStringList FakeNetworkManager::deactivated() const
{
    const QString prefix = u"DeactivateConnection "_s;
    QStringList paths;
    for (const QString &entry : m_log)
        if (entry.startsWith(prefix))
            paths << entry.mid(prefix.size());
    return paths;
}

void FakeNetworkManager::answer(const QDBusMessage &reply, const QString &entry)
{
    bus().send(reply);
    // Noted once the answer is on its way, so a test that sees the entry knows it was answered.
    m_log << entry;
}

void FakeNetworkManager::handle(const QDBusMessage &message)
{
    // After stop() messages are left unanswered and are not logged.
    if (!isServing())
        return;
    // The real one refuses arguments of another type, so the fake does too.
    if (message.interface() == kPropertiesInterface && message.member() == u"Get" && message.signature() == u"ss")
        return getProperty(message);
    // Accepted only on the root path, on the manager's interface, with exactly one object path.
    if (message.path() == kRoot && message.interface() == kService && message.member() == u"DeactivateConnection"
        && message.signature() == u"o")
        return deactivate(message);
    answer(message.createErrorReply(QDBusError::UnknownMethod, u"Not in this fake"_s),
           u"%1 %2 (unknown)"_s.arg(message.member(), message.path()));
}

void FakeNetworkManager::getProperty(const QDBusMessage &message)
{
    // Both arguments exist, since handle() let through only the "ss" signature.
    const QVariantList args = message.arguments();
    const QString interface = args.value(0).toString();
    const QString name = args.value(1).toString();
    const QString path = message.path();
    const QString entry = u"Get %1"_s.arg(name);

    // The value is wrapped in QDBusVariant, as Get returns a variant: normally "ao", or "as" when
    // the list is broken.
    if (path == kRoot && interface == kService && name == u"ActiveConnections") {
        QVariant value;
        if (m_brokenList) {
            value = activeConnections();
        } else {
            QList<QDBusObjectPath> paths;
            for (const Active &active : std::as_const(m_active))
                paths << QDBusObjectPath(active.path);
            value = QVariant::fromValue(paths);
        }
        return answer(message.createReply(QVariant::fromValue(QDBusVariant(value))), entry);
    }
    const auto active = std::find_if(m_active.cbegin(), m_active.cend(),
                                     [&](const Active &a) { return a.path == path; });
    // Type is served only for paths under ".../ActiveConnection/"; other paths and names fall
    // through to UnknownProperty.
    if (interface == kActiveInterface && name == u"Type" && path.startsWith(kRoot + u"/ActiveConnection/"_s)) {
        // Deactivated between the list and this read: the object is gone, as with the real one.
        if (active == m_active.cend())
            return answer(message.createErrorReply(QDBusError::UnknownObject, u"No such object"_s),
                          u"%1 %2 (gone)"_s.arg(entry, path));
        // An invalid QVariant gives a Failed error, logged under the same entry as a successful
        // read.
        if (!active->type.isValid())
            return answer(message.createErrorReply(QDBusError::Failed, u"Cannot read the type"_s),
                          u"%1 %2"_s.arg(entry, path));
        return answer(message.createReply(QVariant::fromValue(QDBusVariant(active->type))),
                      u"%1 %2"_s.arg(entry, path));
    }
    // The log entry names both the interface and the property, for example "Get a.b.Foo /path
    // (unknown)".
    answer(message.createErrorReply(QDBusError::UnknownProperty, u"No such property"_s),
           u"Get %1.%2 %3 (unknown)"_s.arg(interface, name, path));
}

void FakeNetworkManager::deactivate(const QDBusMessage &message)
{
    // The "o" signature checked in handle() guarantees that this argument exists.
    const QString path = qdbus_cast<QDBusObjectPath>(message.arguments().constFirst()).path();
    const QString entry = u"DeactivateConnection "_s + path;
    // A scripted error leaves the connection in the list but is still logged.
    if (!m_deactivateError.isEmpty())
        return answer(message.createErrorReply(m_deactivateError, u"Cannot deactivate"_s), entry);
    // removeIf returns how many entries went; none means the path was not active.
    const auto removed = m_active.removeIf([&](const Active &a) { return a.path == path; });
    if (removed == 0)
        return answer(message.createErrorReply(u"org.freedesktop.NetworkManager.ConnectionNotActive"_s,
                                               u"The connection was not active"_s),
                      entry);
    answer(message.createReply(), entry);
}

} // namespace qbtest
