#include "platform/system/DialUpHangUp.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

const QString kService = u"org.freedesktop.NetworkManager"_s;
const QString kManagerPath = u"/org/freedesktop/NetworkManager"_s;
const QString kActiveInterface = u"org.freedesktop.NetworkManager.Connection.Active"_s;
const QString kPropertiesInterface = u"org.freedesktop.DBus.Properties"_s;

// A NetworkManager that stops answering must not keep a request alive for ever; each step gives
// up after this long.
constexpr int kStepTimeoutMs = 10000;

QDBusMessage managerCall(const QString &path, const QString &interface, const QString &method,
                         const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    // Hanging up must never start a NetworkManager that is not running.
    message.setAutoStartService(false);
    return message;
}

// Reads one property and hands its value to `then` from the event loop; an invalid value when it
// could not be read (no NetworkManager, no such object, an error or the time-out).
void readProperty(const QDBusConnection &bus, const QString &path, const QString &interface,
                  const QString &name, std::function<void(const QVariant &)> then)
{
    const QDBusMessage get = managerCall(path, kPropertiesInterface, u"Get"_s, {interface, name});
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, kStepTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [then = std::move(then)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         const QDBusMessage reply = w->reply();
                         const QVariantList arguments = reply.arguments();
                         if (reply.type() != QDBusMessage::ReplyMessage || arguments.size() != 1
                             || arguments.constFirst().metaType() != QMetaType::fromType<QDBusVariant>()) {
                             then(QVariant());
                             return;
                         }
                         then(qvariant_cast<QDBusVariant>(arguments.constFirst()).variant());
                     });
}

// The object paths of an "ao" value; empty for a value of any other shape.
QList<QDBusObjectPath> objectPaths(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<QDBusObjectPath>>())
        return value.value<QList<QDBusObjectPath>>();
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return {};
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != u"ao")
        return {};
    return qdbus_cast<QList<QDBusObjectPath>>(argument);
}

// NetworkManager's names of the connection types that go through a modem.
bool isDialUpType(const QVariant &type)
{
    if (type.metaType() != QMetaType::fromType<QString>())
        return false;
    const QString name = type.toString();
    return name == u"gsm" || name == u"cdma" || name == u"pppoe";
}

// What is known of the active connections while their types are being read.
struct Survey {
    QList<QDBusObjectPath> listed;
    QList<bool> dialUp;
    qsizetype unanswered = 0;
};

void deactivateLastDialUp(const QDBusConnection &bus, const Survey &survey)
{
    for (qsizetype i = survey.listed.size() - 1; i >= 0; --i) {
        if (!survey.dialUp.at(i))
            continue;
        // A refusal (the line went down meanwhile, no permission) changes nothing for the user.
        bus.send(managerCall(kManagerPath, kService, u"DeactivateConnection"_s,
                             {QVariant::fromValue(survey.listed.at(i))}));
        return;
    }
}

} // namespace

void hangUpDialUp()
{
    hangUpDialUp(QDBusConnection::systemBus());
}

void hangUpDialUp(const QDBusConnection &bus)
{
    if (!QCoreApplication::instance() || !bus.isConnected())
        return;
    readProperty(bus, kManagerPath, kService, u"ActiveConnections"_s, [bus](const QVariant &value) {
        auto survey = std::make_shared<Survey>();
        survey->listed = objectPaths(value);
        survey->dialUp = QList<bool>(survey->listed.size(), false);
        survey->unanswered = survey->listed.size();
        for (qsizetype i = 0; i < survey->listed.size(); ++i) {
            readProperty(bus, survey->listed.at(i).path(), kActiveInterface, u"Type"_s,
                         [bus, survey, i](const QVariant &type) {
                             survey->dialUp[i] = isDialUpType(type);
                             if (--survey->unanswered == 0)
                                 deactivateLastDialUp(bus, *survey);
                         });
        }
    });
}

} // namespace qb
