#pragma once

#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;
class QTimer;

namespace qb {

// The dialer of the calls window: the number, the other party ("abonent") and the length of the
// call in progress, the keypad, and the buttons that start, save and clear a call. It keeps the
// call in progress: whether one is timed, whether it came in, and its length, counted by
// DialerTimer once a second from the moment it started until it is saved or cleared. What the
// buttons do to the line and the log is the window's business.
class CallsDialer : public QWidget {
    Q_OBJECT

public:
    explicit CallsDialer(QWidget *parent = nullptr);

    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *abonentEdit() const { return m_abonent; }
    QLineEdit *lengthEdit() const { return m_length; }
    QPushButton *dialButton() const { return m_dial; }
    QPushButton *incomingButton() const { return m_incoming; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *clearButton() const { return m_clear; }
    QTimer *timer() const { return m_timer; }

    QString number() const;
    QString abonent() const;
    bool isTiming() const { return m_timing; }
    bool isIncoming() const { return m_incomingCall; }
    int seconds() const { return m_seconds; }

    // Starts timing a call from zero (also over a call being timed).
    void startCall(bool incoming);
    // Stops and starts the count without ending the call.
    void pauseCall();
    void resumeCall();
    // Ends the call: the count stops, number, abonent and length are emptied.
    void endCall();
    // What the contacts window hands over; no call starts.
    void fill(const QString &number, const QString &abonent);

public slots:
    // One second more.
    void DialerTimerTimer();
    // Appends one character to the number: a digit, or "W" to wait for the dial tone.
    void appendKey(QChar key);
    void CallDialerClearNumBClick();

signals:
    // A call began or ended.
    void timingChanged(bool timing);

private:
    QWidget *buildFields();
    QWidget *buildKeys();

    QLineEdit *m_number = nullptr;
    QLineEdit *m_abonent = nullptr;
    QLineEdit *m_length = nullptr;
    QPushButton *m_dial = nullptr;
    QPushButton *m_incoming = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_clear = nullptr;
    QTimer *m_timer = nullptr;
    bool m_timing = false;
    bool m_incomingCall = false;
    int m_seconds = 0;
};

} // namespace qb
