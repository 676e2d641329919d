/*
 * Picks the ModemManager modem that carries voice calls. findVoiceModem() sends an asynchronous
 * GetManagedObjects to ModemManager's object manager and gives the reply to chooseVoiceModem(),
 * which keeps the objects with the Voice interface and ranks them. registerTypes() runs first so
 * that the reply can be demarshalled into ManagedObjects.
 */
#include "platform/telephony/ModemManagerVoice.h"

#include "platform/telephony/NaturalOrder.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace qb::mm {

void registerTypes()
{
    // The local static is initialised once per process, so the types are registered only on the
    // first call.
    static const bool registered = [] {
        qDBusRegisterMetaType<InterfaceProperties>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    Q_UNUSED(registered);
}

QString chooseVoiceModem(const ManagedObjects &objects)
{
    QStringList enabled, others;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        if (!it.value().contains(voiceInterface()))
            continue;
        // A missing Modem interface or State property yields an invalid variant, whose toInt() is
        // 0, so that modem counts as not enabled.
        const QVariant state = it.value().value(modemInterface()).value(QStringLiteral("State"));
        (state.toInt() >= ModemStateEnabled ? enabled : others) << it.key().path();
    }
    // Numeric order, so the modem ending in 2 comes before the one ending in 10.
    sortNaturally(enabled);
    sortNaturally(others);
    if (!enabled.isEmpty())
        return enabled.constFirst();
    return others.isEmpty() ? QString() : others.constFirst();
}

void findVoiceModem(const QDBusConnection &bus, QObject *context,
                    std::function<void(const QString &modemPath)> done, int timeoutMs)
{
    registerTypes();
    if (!bus.isConnected()) {
        // Even with no bus, `done` is deferred and never runs inside this call.
        QTimer::singleShot(0, context, [done] { done(QString()); });
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(service(), managerPath(), objectManagerInterface(),
                                                      QStringLiteral("GetManagedObjects"));
    // Asking must not start ModemManager: without it the serial modem is used.
    ask.setAutoStartService(false);
    // The watcher is a child of `context`, so if the context goes first the watcher goes with it
    // and `done` is not called.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         const QDBusPendingReply<ManagedObjects> reply = *w;
                         // A reply of another signature counts as an error here, so it also yields
                         // an empty path.
                         done(reply.isError() ? QString() : chooseVoiceModem(reply.value()));
                     });
}

} // namespace qb::mm
