/*
 * Drives one voice call on a ModemManager modem through a stage machine. placeCall() sends
 * CreateCall and waits in Creating; onCreated() subscribes to the new call object's StateChanged
 * and sends Start; onStarted() moves to Ringing; onStateChanged() reports connection or
 * termination. Only one D-Bus reply is tracked at a time, in m_pending, and each handler ignores a
 * watcher that is not the current one, so replies for an abandoned call fall through. closeLine()
 * and endByModem() both return to Idle and clean up the call object with D-Bus calls whose answers
 * are not waited for. onNameOwnerChanged() ends the call when ModemManager's bus name changes
 * owner.
 */
#include "platform/telephony/ModemManagerLine.h"

#include "platform/telephony/DialString.h"
#include "platform/telephony/ModemManagerVoice.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

const QString kStateChanged = u"StateChanged"_s;

QDBusMessage voiceCall(const QString &modem, const QString &method)
{
    return QDBusMessage::createMethodCall(mm::service(), modem, mm::voiceInterface(), method);
}

// Sends a call whose answer nobody waits for; the watcher goes when it is answered.
void whenAnswered(const QDBusConnection &bus, const QDBusMessage &message,
                  std::function<void(const QDBusMessage &reply)> then = {})
{
    // The watcher has no parent and deletes itself once answered, so it outlives the line that
    // sent the message.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [then = std::move(then)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         if (then)
                             then(w->reply());
                     });
}

void deleteCall(const QDBusConnection &bus, const QString &modem, const QString &call)
{
    whenAnswered(bus, voiceCall(modem, u"DeleteCall"_s) << QVariant::fromValue(QDBusObjectPath(call)));
}

// Hangs up, and once that is done (or failed: the call may be over already) deletes the call.
// Outlives the line object, so closing a line never waits for ModemManager.
void hangUpAndDelete(const QDBusConnection &bus, const QString &modem, const QString &call)
{
    const QDBusMessage hangup = QDBusMessage::createMethodCall(mm::service(), call, mm::callInterface(), u"Hangup"_s);
    // The Hangup reply is ignored, so DeleteCall follows whether hanging up worked or failed.
    whenAnswered(bus, hangup, [bus, modem, call](const QDBusMessage &) { deleteCall(bus, modem, call); });
}

} // namespace

ModemManagerLine::ModemManagerLine(const QDBusConnection &bus, const QString &modemPath, QObject *parent)
    : LineService(parent), m_bus(bus), m_modem(modemPath)
{
    // ModemManager going away ends the call: its call objects go with it. Matched on any sender
    // and checked in the slot, so connecting needs no round trip to the bus.
    m_watchingOwner = m_bus.connect(QString(), u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s,
                                    u"NameOwnerChanged"_s, {mm::service()}, QString(), this,
                                    SLOT(onNameOwnerChanged(QDBusMessage)));
}

ModemManagerLine::~ModemManagerLine()
{
    // Runs while the owner signal is still connected; closeLine() itself emits nothing.
    closeLine();
    if (m_watchingOwner)
        m_bus.disconnect(QString(), u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, u"NameOwnerChanged"_s,
                         {mm::service()}, QString(), this, SLOT(onNameOwnerChanged(QDBusMessage)));
}

void ModemManagerLine::placeCall(const QString &dialString)
{
    // An earlier call is hung up and forgotten before the new one is created.
    closeLine();
    QVariantMap properties;
    properties.insert(u"number"_s, modemManagerNumber(dialString));
    QDBusMessage create = voiceCall(m_modem, u"CreateCall"_s);
    create << properties;
    m_stage = Stage::Creating;
    m_pending = new QDBusPendingCallWatcher(m_bus.asyncCall(create), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, &ModemManagerLine::onCreated);
}

void ModemManagerLine::closeLine()
{
    // The stage is Idle before anything else happens, so any handler reached later sees Idle and
    // returns.
    const Stage stage = std::exchange(m_stage, Stage::Idle);
    if (stage == Stage::Creating && m_pending) {
        // The call object does not exist yet: remove it once it does.
        const QDBusConnection bus = m_bus;
        const QString modem = m_modem;
        // A second, parentless watcher on the same pending call survives dropPending() deleting
        // m_pending; if CreateCall still succeeds, the call object it made is deleted.
        auto *late = new QDBusPendingCallWatcher(static_cast<const QDBusPendingCall &>(*m_pending));
        QObject::connect(late, &QDBusPendingCallWatcher::finished, late, [bus, modem](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (!reply.isError())
                deleteCall(bus, modem, reply.value().path());
        });
    }
    dropPending();
    watchCall(false);
    // Only Starting, Ringing and Connected have a call object to hang up; Creating was handled
    // above.
    if (stage != Stage::Idle && stage != Stage::Creating && !m_call.isEmpty())
        hangUpAndDelete(m_bus, m_modem, m_call);
    m_call.clear();
    m_owner.clear();
}

void ModemManagerLine::dropPending()
{
    if (m_pending) {
        // Cuts the link to onCreated/onStarted first, so a reply arriving before the deferred
        // delete reaches no handler.
        m_pending->disconnect(this);
        m_pending->deleteLater();
        m_pending = nullptr;
    }
}

void ModemManagerLine::watchCall(bool on)
{
    // Keeps the bus connect and disconnect calls paired: each state is entered once.
    if (on == m_watchingCall)
        return;
    // Any sender on the call's path; onStateChanged() takes only ModemManager's.
    if (on)
        m_watchingCall = m_bus.connect(QString(), m_call, mm::callInterface(), kStateChanged, this,
                                       SLOT(onStateChanged(QDBusMessage)));
    else {
        // The match uses m_call, so this must run before m_call is cleared, as closeLine() and
        // endByModem() both ensure.
        m_bus.disconnect(QString(), m_call, mm::callInterface(), kStateChanged, this,
                         SLOT(onStateChanged(QDBusMessage)));
        m_watchingCall = false;
    }
}

void ModemManagerLine::onCreated(QDBusPendingCallWatcher *watcher)
{
    // A reply for an earlier attempt, or one arriving after the line went back to Idle, is
    // ignored.
    if (watcher != m_pending || m_stage != Stage::Creating)
        return;
    dropPending();
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    if (reply.isError())
        return endByModem(u"ModemManager cannot create the call: %1"_s.arg(reply.error().message()), false);
    m_call = reply.value().path();
    // The reply's sender is ModemManager's unique bus name, which later signals must come from.
    m_owner = reply.reply().service();
    // Listening before Start, so no state change is missed.
    watchCall(true);
    // Without the StateChanged subscription the call is deleted at once rather than started.
    if (!m_watchingCall)
        return endByModem(u"Cannot follow the call's state on the bus"_s, true);
    m_stage = Stage::Starting;
    const QDBusMessage start = QDBusMessage::createMethodCall(mm::service(), m_call, mm::callInterface(), u"Start"_s);
    m_pending = new QDBusPendingCallWatcher(m_bus.asyncCall(start), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, &ModemManagerLine::onStarted);
}

void ModemManagerLine::onStarted(QDBusPendingCallWatcher *watcher)
{
    // The stage is not checked here: a state change may already have moved it on from Starting.
    if (watcher != m_pending)
        return;
    dropPending();
    const QDBusPendingReply<> reply = *watcher;
    if (reply.isError()) {
        // A state change may have ended the call while Start was on its way.
        if (m_stage == Stage::Starting || m_stage == Stage::Ringing)
            endByModem(u"ModemManager cannot start the call: %1"_s.arg(reply.error().message()), true);
        return;
    }
    // If StateChanged already reported ACTIVE, the stage stays Connected instead of going back to
    // Ringing.
    if (m_stage == Stage::Starting)
        m_stage = Stage::Ringing;
}

void ModemManagerLine::onStateChanged(const QDBusMessage &message)
{
    // Signals for another call, from another sender or after the line went idle are dropped.
    if (m_stage == Stage::Idle || message.path() != m_call || message.service() != m_owner)
        return;
    const QVariantList args = message.arguments();
    if (args.size() < 2)
        return;
    bool ok = false;
    // The second argument is the state acted on; anything other than ACTIVE or TERMINATED changes
    // nothing.
    const int state = args.at(1).toInt(&ok);
    if (!ok)
        return;
    // A repeated ACTIVE does not emit callConnected() again.
    if (state == mm::CallStateActive && m_stage != Stage::Connected) {
        m_stage = Stage::Connected;
        emit callConnected();
    } else if (state == mm::CallStateTerminated) {
        // endByModem() turns this into callDisconnected() if the call was connected and into
        // dialFailed() otherwise.
        endByModem(u"The call was refused or did not go through"_s, true);
    }
}

void ModemManagerLine::onNameOwnerChanged(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    // NameOwnerChanged carries the name, its old owner and its new owner.
    if (m_stage == Stage::Idle || message.service() != u"org.freedesktop.DBus"_s || args.size() != 3
        || args.at(0).toString() != mm::service())
        return;
    const QString newOwner = args.at(2).toString();
    // With a known owner, any other new owner (empty when ModemManager left) ends the call; before
    // CreateCall answered, only the name losing its owner does. For example, owner ":1.42" and a
    // new owner ":1.90" end it.
    if (m_owner.isEmpty() ? newOwner.isEmpty() : newOwner != m_owner)
        endByModem(u"ModemManager stopped"_s, false);
}

void ModemManagerLine::endByModem(const QString &reason, bool deleteTheCall)
{
    // Read before the stage is reset, to choose which signal to emit.
    const bool connected = m_stage == Stage::Connected;
    m_stage = Stage::Idle;
    dropPending();
    watchCall(false);
    // No Hangup is sent: the modem already ended the call.
    if (deleteTheCall && !m_call.isEmpty())
        deleteCall(m_bus, m_modem, m_call);
    m_call.clear();
    m_owner.clear();
    if (connected)
        emit callDisconnected();
    else
        emit dialFailed(reason);
}

} // namespace qb
