#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace qb::mm {

// Names of ModemManager's D-Bus API (org.freedesktop.ModemManager1) that voice calls use.
inline QString service() { return QStringLiteral("org.freedesktop.ModemManager1"); }
inline QString managerPath() { return QStringLiteral("/org/freedesktop/ModemManager1"); }
inline QString modemInterface() { return QStringLiteral("org.freedesktop.ModemManager1.Modem"); }
inline QString voiceInterface() { return QStringLiteral("org.freedesktop.ModemManager1.Modem.Voice"); }
inline QString callInterface() { return QStringLiteral("org.freedesktop.ModemManager1.Call"); }
inline QString objectManagerInterface() { return QStringLiteral("org.freedesktop.DBus.ObjectManager"); }

// MMCallState values.
enum CallState : int {
    CallStateUnknown = 0,
    CallStateDialing = 1,
    CallStateRingingOut = 2,
    CallStateRingingIn = 3,
    CallStateActive = 4,
    CallStateHeld = 5,
    CallStateWaiting = 6,
    CallStateTerminated = 7,
};

// MMModemState: from "enabled" on a modem can place calls.
constexpr int ModemStateEnabled = 6;

// What GetManagedObjects answers: a{oa{sa{sv}}}, object path -> interface -> properties.
using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

// Makes ManagedObjects known to Qt D-Bus; safe to call any number of times.
void registerTypes();

// The modem to place voice calls on among ModemManager's objects: those with the Voice
// interface, enabled ones first, each group in the order of their numbers. Empty when none.
QString chooseVoiceModem(const ManagedObjects &objects);

// Asks ModemManager for its objects and calls `done` (from the event loop, unless `context` is
// gone by then) with the chosen voice modem, or an empty path when ModemManager is not running
// (it is not started for this), answers with an error or something of another shape, or has
// no voice modem. Never blocks.
void findVoiceModem(const QDBusConnection &bus, QObject *context,
                    std::function<void(const QString &modemPath)> done, int timeoutMs = 5000);

} // namespace qb::mm
