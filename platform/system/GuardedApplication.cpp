#include "platform/system/GuardedApplication.h"

#include "platform/system/MessageBox.h"

#include <exception>

namespace qb {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // The errors of the lower layers (DbError among them) carry their message as UTF-8.
        showErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("An unexpected error occurred."));
    }
    return false;
}

} // namespace qb
