#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>

class QSerialPort;

namespace qb {

// Where modems usually appear: USB modems speaking CDC ACM, then USB serial adapters.
QStringList defaultModemCandidatePatterns();

// The device files matching the patterns (a folder and a wildcard name each), pattern by
// pattern, each pattern's matches in natural order (ttyACM2 before ttyACM10).
QStringList modemCandidates(const QStringList &patterns);

// Finds the first of a list of serial devices that answers "AT" with "OK". All are asked at
// once; the answer is the earliest one in the list that said OK within the timeout, so a silent
// device costs one timeout, not one each. Reports once, from the event loop, after every port
// it opened is closed again.
class ModemProbe : public QObject
{
    Q_OBJECT

public:
    explicit ModemProbe(const QStringList &devices,
                        std::chrono::milliseconds timeout = std::chrono::seconds(1),
                        QObject *parent = nullptr);
    ~ModemProbe() override;

    void start();
    // Closes every port; nothing is reported afterwards.
    void cancel();

signals:
    // The device that answered; empty when none did.
    void finished(const QString &device);

private:
    enum class State { Waiting, Answered, Failed };
    struct Candidate {
        QString path;
        QSerialPort *port = nullptr;
        QByteArray input;
        State state = State::Waiting;
    };

    void ask(qsizetype index);
    void onReadyRead(qsizetype index);
    void settle();
    void finish(const QString &device);
    void closeAll();

    QList<Candidate> m_candidates;
    QTimer m_timer;
    bool m_running = false;
    quint64 m_run = 0; // tells a late callback of an earlier run from the current one
};

} // namespace qb
