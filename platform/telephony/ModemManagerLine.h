#pragma once

#include "platform/telephony/LineService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>

class QDBusPendingCallWatcher;

namespace qb {

// Places voice calls on one ModemManager modem: CreateCall({"number": ...}) on the modem's
// Voice interface, then Start on the new call object, whose StateChanged signal tells the rest.
// ACTIVE is callConnected(); TERMINATED after that is callDisconnected(), before it (refused,
// busy, no answer) dialFailed(), as is any error of CreateCall or Start. closeLine() hangs up
// (Hangup) and removes the call (DeleteCall); so does a call that ended by itself. Every D-Bus
// call is asynchronous.
class ModemManagerLine : public LineService
{
    Q_OBJECT

public:
    ModemManagerLine(const QDBusConnection &bus, const QString &modemPath, QObject *parent = nullptr);
    ~ModemManagerLine() override;

    QString modemPath() const { return m_modem; }
    // The call object of the call in progress; empty before CreateCall answered and when idle.
    QString callPath() const { return m_call; }

    void placeCall(const QString &dialString) override;
    void closeLine() override;

private slots:
    void onStateChanged(const QDBusMessage &message);
    void onNameOwnerChanged(const QDBusMessage &message);

private:
    enum class Stage { Idle, Creating, Starting, Ringing, Connected };

    void onCreated(QDBusPendingCallWatcher *watcher);
    void onStarted(QDBusPendingCallWatcher *watcher);
    void watchCall(bool on);
    void dropPending();
    // Ends the attempt or the call ModemManager ended: forgets the call (deleting it when
    // `deleteCall`), then reports.
    void endByModem(const QString &reason, bool deleteCall);

    QDBusConnection m_bus;
    QString m_modem;
    QString m_call;
    QString m_owner; // ModemManager's unique bus name, the only sender we listen to
    Stage m_stage = Stage::Idle;
    QPointer<QDBusPendingCallWatcher> m_pending;
    bool m_watchingCall = false;
    bool m_watchingOwner = false;
};

} // namespace qb
