/*
 * Hands an open serial port to an object that deletes itself once done: it sends ATH, counts the
 * owed final results and closes the port when that count runs out, when the port reports a
 * resource error or when its timer fires. A process-wide registry, keyed by the device's canonical
 * path, records which devices are still being hung up. The constructor inserts into it, and
 * finish() and the destructor remove from it. isModemHangingUp() and whenModemFree() only read the
 * registry; the latter runs its callback after the hang-up's done signal, or on the next
 * event-loop pass when no hang-up holds the device.
 */
#include "platform/telephony/ModemHangUp.h"

#include "platform/telephony/ModemReply.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>

namespace qb {

namespace {

// The device behind a path: links to one modem are one modem.
QString deviceKey(const QString &path)
{
    // canonicalFilePath() is empty for a file that does not exist, so a vanished device still gets
    // a key: its path as given.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

class HangUp : public QObject
{
    Q_OBJECT

public:
    HangUp(const QString &devicePath, std::unique_ptr<QSerialPort> port, int resultsOwed,
           std::chrono::milliseconds timeout)
        : m_port(std::move(port)), m_key(deviceKey(devicePath)), m_owed(resultsOwed)
    {
        // A second hang-up of the same device replaces the earlier entry; the earlier one's
        // destructor then leaves the new entry alone.
        registry().insert(m_key, this);
        // Drops every connection the port's previous owner made, so its slots no longer see the
        // replies meant for this hang-up.
        m_port->disconnect();
        connect(m_port.get(), &QSerialPort::readyRead, this, &HangUp::onReadyRead);
        connect(m_port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
            // Only a resource error (the device went away) ends it early; other errors wait for
            // the results or the timeout.
            if (error == QSerialPort::ResourceError)
                finish();
        });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &HangUp::finish);
        m_timer.start(timeout);
        // Any character stops a modem that is still dialling; ATH then puts it on hook.
        m_port->write("ATH\r");
        m_port->flush();
    }

    ~HangUp() override
    {
        // Removes the entry only if it is still this object's, since a later hang-up of the same
        // device may own it now.
        if (registry().value(m_key) == this)
            registry().remove(m_key);
    }

    static QHash<QString, QPointer<HangUp>> &registry()
    {
        static QHash<QString, QPointer<HangUp>> hangUps;
        return hangUps;
    }

signals:
    void done();

private:
    void onReadyRead()
    {
        m_input += m_port->readAll();
        qsizetype end;
        // A CR is used first and an LF only when no CR is left. In "OK\r\n" the CR gives "OK";
        // removing it leaves "\n", whose empty line is Other, so CRLF is counted once.
        while ((end = m_input.indexOf('\r')) >= 0 || (end = m_input.indexOf('\n')) >= 0) {
            const ModemReplyKind kind = classifyModemReply(m_input.left(end)).kind;
            m_input.remove(0, end + 1);
            // The echoed "ATH" and unsolicited lines are Other and are not counted; with 2 owed,
            // "NO CARRIER" then "OK" finishes.
            if (kind != ModemReplyKind::Other && --m_owed <= 0)
                return finish();
        }
        // A partial line is not kept beyond 1024 bytes.
        if (m_input.size() > 1024)
            m_input.clear();
    }

    void finish()
    {
        // Results, a port error and the timer can each reach here; the flag makes the work happen
        // once.
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        m_port->close();
        registry().remove(m_key);
        emit done();
        // finish() runs inside a slot of its own port or timer, so the object is deleted later
        // rather than now.
        deleteLater();
    }

    std::unique_ptr<QSerialPort> m_port;
    QString m_key;
    QByteArray m_input;
    QTimer m_timer;
    int m_owed;
    bool m_finished = false;
};

} // namespace

void hangUpInBackground(const QString &devicePath, std::unique_ptr<QSerialPort> port, int resultsOwed,
                        std::chrono::milliseconds timeout)
{
    // Nothing is registered for a null or closed port, so whenModemFree() does not wait on it.
    if (!port || !port->isOpen())
        return;
    new HangUp(devicePath, std::move(port), resultsOwed, timeout); // deletes itself when done
}

bool isModemHangingUp(const QString &devicePath)
{
    return !HangUp::registry().value(deviceKey(devicePath)).isNull();
}

void whenModemFree(const QString &devicePath, QObject *context, std::function<void()> then)
{
    HangUp *hangUp = HangUp::registry().value(deviceKey(devicePath));
    if (!hangUp) {
        // Deferred even when the device is free, so `then` never runs inside this call; the
        // context drops it if it is destroyed first.
        QTimer::singleShot(0, context, std::move(then));
        return;
    }
    // Queued, so `then` runs only after finish() has closed the port and removed the registry
    // entry.
    QObject::connect(hangUp, &HangUp::done, context, std::move(then), Qt::QueuedConnection);
}

} // namespace qb

#include "ModemHangUp.moc"
