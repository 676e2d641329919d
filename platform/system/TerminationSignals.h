#pragma once

#include <QObject>

class QSocketNotifier;

namespace qb {

// Turns SIGTERM, SIGINT and SIGHUP (the desktop session ending, a kill, a closed terminal) into a
// Qt signal on the user-interface thread, so the program can shut down in order and save its data.
// One instance per process; the handlers are restored to the defaults when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isActive() const { return m_notifier != nullptr; }

    // Blocks the three signals for the process until an instance installs its handlers: a
    // signal sent meanwhile stays pending instead of killing the process unsaved.
    static void blockUntilHandled();

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace qb
