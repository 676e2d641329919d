#pragma once

#include <QObject>
#include <QString>

namespace qb {

// A telephone line the dialer places calls on. Nothing blocks: placeCall() starts an attempt and
// returns; its outcome arrives later as one of the signals, on the thread the service lives on
// (the user-interface thread).
//
// Dial strings use the dialable-address syntax: digits, "+", "*", "#", "P" or "T" to select
// pulse or tone dialling, and "W" to wait for a dial tone.
class LineService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens a line and places a call; an attempt still running is abandoned (its line closed)
    // and only the new one is reported on.
    virtual void placeCall(const QString &dialString) = 0;
    // Ends the call, if any, and frees the line. Safe to call at any time.
    virtual void closeLine() = 0;

signals:
    // The other side answered.
    void callConnected();
    // The call ended (hung up, busy, no carrier).
    void callDisconnected();
    // No line device could place the call, or the device refused it.
    void dialFailed(const QString &reason);
};

} // namespace qb
