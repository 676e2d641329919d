#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

namespace qbtest {

// A Hayes modem on a pseudo-terminal: devicePath() is a real serial device to open. It answers
// AT commands as a modem does (echo, "\r\n<result>\r\n"), with the answers a test scripts:
//   - "AT..." (not ATD/ATH): plainReply, "OK" unless set;
//   - "ATD...": dialReply, "OK" unless set (a voice modem's answer to "ATD...;"); with no dial
//     reply the modem dials on until the next command, which it first answers "NO CARRIER";
//   - "ATH...": "OK".
// An empty reply is silence. While held, replies wait until releaseReplies(): a slow modem.
// send() puts out a result on its own, such as "NO CARRIER" when the other side hangs up.
class FakeModem : public QObject
{
    Q_OBJECT

public:
    explicit FakeModem(QObject *parent = nullptr);
    ~FakeModem() override;

    bool isReady() const { return m_master >= 0; }
    QString errorString() const { return m_error; }
    QString devicePath() const { return m_path; }

    void setEcho(bool on) { m_echo = on; }
    void setPlainReply(const QByteArray &reply) { m_plainReply = reply; }
    void setDialReply(const QByteArray &reply) { m_dialReply = reply; }
    void holdReplies() { m_holding = true; }
    void releaseReplies();
    void send(const QByteArray &result);

    // Every command line received, in order, without its CR ("AT", "ATDT555;", "ATH").
    QStringList commands() const { return m_commands; }
    bool received(const QString &command) const { return m_commands.contains(command); }
    // How many descriptors of this process have the device open, the fake's own not counted:
    // 0 once the line is closed.
    int openCount() const;

signals:
    void commandReceived(const QString &command);

private:
    void onReadable();
    void answer(const QByteArray &command);
    void put(const QByteArray &bytes);

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_input;
    QStringList m_commands;
    QList<QByteArray> m_held;
    QByteArray m_plainReply = "OK";
    QByteArray m_dialReply = "OK";
    bool m_echo = true;
    bool m_holding = false;
    bool m_dialing = false;
};

} // namespace qbtest
