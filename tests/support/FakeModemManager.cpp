/*
 * Serves ModemManager's bus name and every object below its root, and handle() sorts each message
 * by path, interface and member. GetManagedObjects lists the modems from m_modems. CreateCall and
 * DeleteCall on a voice modem add and remove entries in m_calls. Start and Hangup on a call answer
 * first and then emit StateChanged through setCallState(). Each method handled is written to m_log
 * through note(); a CreateCall that is held is only logged once it is released.
 */
#include "FakeModemManager.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace qbtest {

namespace {

const QString kService = u"org.freedesktop.ModemManager1"_s;
const QString kRoot = u"/org/freedesktop/ModemManager1"_s;
const QString kModemInterface = u"org.freedesktop.ModemManager1.Modem"_s;
const QString kVoiceInterface = u"org.freedesktop.ModemManager1.Modem.Voice"_s;
const QString kCallInterface = u"org.freedesktop.ModemManager1.Call"_s;

using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

} // namespace

// The subtree flag lets the modem and call paths below the root reach handle().
FakeModemManager::FakeModemManager(QObject *parent)
    : FakeBusService(kService, kRoot, true, parent)
{
    // Registering the nested maps lets QVariant::fromValue(objects) be sent as the ObjectManager's
    // a{oa{sa{sv}}}.
    qDBusRegisterMetaType<InterfaceProperties>();
    qDBusRegisterMetaType<ManagedObjects>();
}

FakeModemManager::~FakeModemManager() = default;

QString FakeModemManager::addModem(bool voice, int state)
{
    // The index is the number of modems so far: the first is ".../Modem/0", the next
    // ".../Modem/1". Modems are never removed, so paths do not repeat.
    const QString path = u"%1/Modem/%2"_s.arg(kRoot).arg(m_modems.size());
    m_modems.insert(path, Modem{voice, state});
    return path;
}

// A match needs the method name followed by a space, so methodCount("Start") counts "Start
// .../Call/1" but not an entry for another method that only begins with those letters.
int FakeModemManager::methodCount(const QString &method) const
{
    int n = 0;
    for (const QString &entry : m_log)
        if (entry.startsWith(method + u' '))
            ++n;
    return n;
}

// The entry is logged before the signal, so a slot sees it in log().
void FakeModemManager::note(const QString &entry)
{
    m_log << entry;
    emit methodCalled(entry);
}

void FakeModemManager::reply(const QDBusMessage &answer) { bus().send(answer); }

void FakeModemManager::handle(const QDBusMessage &message)
{
    // After stop() messages are left unanswered and are not logged.
    if (!isServing())
        return;
    const QString path = message.path();
    const QString member = message.member();
    const QString iface = message.interface();
    const QVariantList args = message.arguments();

    if (path == kRoot && member == u"GetManagedObjects") {
        note(u"GetManagedObjects "_s + path);
        return managedObjects(message);
    }
    // Voice methods only reach modems added with voice; on a modem without voice they fall through
    // to UnknownMethod.
    if (m_modems.contains(path) && m_modems.value(path).voice && iface == kVoiceInterface) {
        if (member == u"CreateCall")
            return createCall(message);
        // The call is logged even when it does not exist; remove() returns 0 then, and that gives
        // NotFound.
        if (member == u"DeleteCall" && args.size() == 1) {
            const QString call = qdbus_cast<QDBusObjectPath>(args.at(0)).path();
            note(u"DeleteCall %1 %2"_s.arg(path, call));
            if (m_calls.remove(call) == 0)
                return reply(message.createErrorReply(u"org.freedesktop.ModemManager1.Error.Core.NotFound"_s,
                                                      u"No such call"_s));
            return reply(message.createReply());
        }
    }
    // A Start that fails leaves the call in state 0. When it succeeds the reply is sent before the
    // StateChanged signal, so the caller has its answer first.
    if (m_calls.contains(path) && iface == kCallInterface) {
        if (member == u"Start") {
            note(u"Start "_s + path);
            if (!m_startError.isEmpty())
                return reply(message.createErrorReply(m_startError, u"Cannot start the call"_s));
            reply(message.createReply());
            return setCallState(path, 1); // dialling
        }
        if (member == u"Hangup") {
            note(u"Hangup "_s + path);
            reply(message.createReply());
            return setCallState(path, 7);
        }
    }
    // Every other message is logged with "(unknown)" and refused.
    note(u"%1 %2 (unknown)"_s.arg(member, path));
    reply(message.createErrorReply(QDBusError::UnknownMethod, u"Not in this fake"_s));
}

void FakeModemManager::managedObjects(const QDBusMessage &message)
{
    // The reply is a plain list of modem paths instead of the dictionary the client expects.
    if (m_brokenList)
        return reply(message.createReply(QStringList(m_modems.keys())));
    ManagedObjects objects;
    for (auto it = m_modems.cbegin(); it != m_modems.cend(); ++it) {
        InterfaceProperties interfaces;
        // Each modem carries the Modem interface with its State, and voice modems also carry the
        // Voice interface, which is how a client tells them apart.
        interfaces.insert(kModemInterface, QVariantMap{{u"State"_s, it->state}});
        if (it->voice)
            interfaces.insert(kVoiceInterface, QVariantMap{{u"EmergencyOnly"_s, false}});
        objects.insert(QDBusObjectPath(it.key()), interfaces);
    }
    reply(message.createReply(QVariant::fromValue(objects)));
}

void FakeModemManager::createCall(const QDBusMessage &message)
{
    // A held message is neither logged nor answered until releaseCreateCalls().
    if (m_holdCreate) {
        m_heldCreates << message;
        return;
    }
    const QVariantList args = message.arguments();
    // With no argument the properties are empty and the number is an empty string.
    const QVariantMap properties = args.isEmpty() ? QVariantMap() : qdbus_cast<QVariantMap>(args.at(0));
    const QString number = properties.value(u"number"_s).toString();
    note(u"CreateCall %1 %2"_s.arg(message.path(), number));
    // An error leaves m_nextCall alone, so the next call that succeeds still gets the next number.
    if (!m_createError.isEmpty())
        return reply(message.createErrorReply(m_createError, u"Cannot create the call"_s));
    // Call numbers start at 1 and only grow: ".../Call/1", ".../Call/2", even after a call is
    // deleted.
    const QString call = u"%1/Call/%2"_s.arg(kRoot).arg(m_nextCall++);
    m_calls.insert(call, Call{message.path(), number, 0});
    reply(message.createReply(QVariant::fromValue(QDBusObjectPath(call))));
}

// The hold is cleared first so createCall() answers the calls instead of queueing them again. They
// are answered in the order they arrived, with whatever error is set at release.
void FakeModemManager::releaseCreateCalls()
{
    m_holdCreate = false;
    for (const QDBusMessage &message : std::exchange(m_heldCreates, {}))
        createCall(message);
}

// An unknown call path is ignored. Otherwise the signal carries old state, new state and reason;
// Start on a new call sends (0, 1, 0).
void FakeModemManager::setCallState(const QString &callPath, int state, uint reason)
{
    auto it = m_calls.find(callPath);
    if (it == m_calls.end())
        return;
    const int old = std::exchange(it->state, state);
    QDBusMessage signal = QDBusMessage::createSignal(callPath, kCallInterface, u"StateChanged"_s);
    signal << old << state << reason;
    bus().send(signal);
}

} // namespace qbtest
