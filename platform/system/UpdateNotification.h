#pragma once

#include <QObject>
#include <functional>

namespace qb {

// "QBK_UPNOTIFY": qbook announces that it has written its data files; qbkqs reloads.
// It travels as a D-Bus signal on the session bus, so every listener of the user's session
// hears it, the sending process included when it listens itself.
inline constexpr char kUpdateNotificationPath[] = "/com/veltrane/Quillbook";
inline constexpr char kUpdateNotificationInterface[] = "com.veltrane.Quillbook";
inline constexpr char kUpdateNotificationMember[] = "QBK_UPNOTIFY";

// Broadcasts the notification. Returns whether it reached the bus; without a session bus
// nothing is sent and nothing else happens. The message is flushed before returning, so a
// program may post it and exit at once.
bool postUpdateNotification();

// Calls back on every notification from any process of the session, the own one included.
// Without a session bus it stays silent.
class UpdateNotificationListener : public QObject
{
    Q_OBJECT
public:
    explicit UpdateNotificationListener(QObject *parent = nullptr);
    explicit UpdateNotificationListener(std::function<void()> callback, QObject *parent = nullptr);
    ~UpdateNotificationListener() override;

    bool isListening() const { return m_listening; }

signals:
    void notified();

private slots:
    void onSignal();

private:
    std::function<void()> m_callback;
    bool m_listening = false;
};

} // namespace qb
