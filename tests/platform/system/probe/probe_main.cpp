// Helper process for the system tests.
//   probe lock <name>   takes the named lock, prints "held", "busy" or "unavailable", then waits
//                       for stdin to close
//   probe post          posts the update notification, prints "sent" or "not sent"
//   probe listen        prints "listening" or "deaf" for a listener made in this process
#include "platform/system/NamedMutex.h"
#include "platform/system/UpdateNotification.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    const QString command = args.value(1);

    if (command == QLatin1String("lock") && args.size() == 3) {
        qb::NamedMutex lock(args[2]);
        out << (lock.isHeld() ? "held" : lock.errorString().isEmpty() ? "busy" : "unavailable") << Qt::endl;
        // Hold until the test closes our stdin or kills us.
        while (std::fgetc(stdin) != EOF) {
        }
        return 0;
    }
    if (command == QLatin1String("post")) {
        out << (qb::postUpdateNotification() ? "sent" : "not sent") << Qt::endl;
        return 0;
    }
    if (command == QLatin1String("listen")) {
        qb::UpdateNotificationListener listener;
        out << (listener.isListening() ? "listening" : "deaf") << Qt::endl;
        return 0;
    }
    return 2;
}
