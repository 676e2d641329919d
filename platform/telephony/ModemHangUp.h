#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QSerialPort;

namespace qb {

// A modem whose line we close may still owe results: to the command it was working on, and to
// the "ATH" that hangs it up. Opened again at once, those late results would read as answers to
// the next call's commands, and a modem still hanging up may miss them. So the port is handed
// over here: "ATH" goes out, the owed results are read (or the timeout passes), and only then
// is the port closed and the device free again. Nothing waits for this; whoever wants the
// device next asks whenModemFree().

// Sends "ATH" on the open `port` of the device at `devicePath` and closes it once `resultsOwed`
// results (ATH's own included) have come or `timeout` has passed.
void hangUpInBackground(const QString &devicePath, std::unique_ptr<QSerialPort> port, int resultsOwed,
                        std::chrono::milliseconds timeout);

// Whether a hang-up still holds the device (the same file, whatever path names it).
bool isModemHangingUp(const QString &devicePath);

// Calls `then` from the event loop once no hang-up holds the device, unless `context` is gone.
void whenModemFree(const QString &devicePath, QObject *context, std::function<void()> then);

} // namespace qb
