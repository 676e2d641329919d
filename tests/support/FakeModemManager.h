#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include "FakeBusService.h"
#include <QString>
#include <QStringList>

namespace qbtest {

// ModemManager as far as voice calls go, served on a D-Bus connection of the test's own (a
// private bus): the ObjectManager list of modems, the Voice interface's CreateCall and
// DeleteCall, and call objects with Start, Hangup and the StateChanged signal. Calls stay in
// the state they are put in: the test moves them with setCallState().
class FakeModemManager : public FakeBusService
{
    Q_OBJECT

public:
    explicit FakeModemManager(QObject *parent = nullptr);
    ~FakeModemManager() override;


    // Adds a modem (MMModemState `state`, 8 is "registered"); returns its object path.
    QString addModem(bool voice = true, int state = 8);

    // Answers GetManagedObjects with something of another shape (a list of strings).
    void breakObjectList() { m_brokenList = true; }
    // Makes the next CreateCall or Start calls fail with this D-Bus error name; empty: succeed.
    void setCreateCallError(const QString &errorName) { m_createError = errorName; }
    void setStartError(const QString &errorName) { m_startError = errorName; }
    // Holds the answers to CreateCall until releaseCreateCalls(): a slow ModemManager.
    void holdCreateCalls() { m_holdCreate = true; }
    void releaseCreateCalls();

    // Moves a call to a new MMCallState and emits StateChanged (old, new, reason).
    void setCallState(const QString &callPath, int state, uint reason = 0);

    // Call objects that exist (created and not deleted).
    QStringList calls() const { return m_calls.keys(); }
    QString numberOf(const QString &callPath) const { return m_calls.value(callPath).number; }
    int stateOf(const QString &callPath) const { return m_calls.value(callPath).state; }
    // Every method call received, as "<Method> <object path>[ <argument>]": "CreateCall
    // /org/freedesktop/ModemManager1/Modem/0 555", "Start .../Call/1", "Hangup .../Call/1",
    // "DeleteCall /org/freedesktop/ModemManager1/Modem/0 .../Call/1".
    QStringList log() const { return m_log; }
    bool logged(const QString &entry) const { return m_log.contains(entry); }
    int methodCount(const QString &method) const;

signals:
    void methodCalled(const QString &entry);

private:
    struct Call {
        QString modem;
        QString number;
        int state = 0;
    };
    struct Modem {
        bool voice = true;
        int state = 8;
    };

    void handle(const QDBusMessage &message) override;
    void reply(const QDBusMessage &answer);
    void note(const QString &entry);
    void managedObjects(const QDBusMessage &message);
    void createCall(const QDBusMessage &message);

    QMap<QString, Modem> m_modems;
    QMap<QString, Call> m_calls;
    QList<QDBusMessage> m_heldCreates;
    QStringList m_log;
    QString m_createError;
    QString m_startError;
    bool m_holdCreate = false;
    bool m_brokenList = false;
    int m_nextCall = 1;
};

} // namespace qbtest
