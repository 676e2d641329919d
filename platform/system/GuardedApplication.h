#pragma once

#include <QApplication>

namespace qb {

// The application object of the programs: an exception that escapes an event handler (a
// failed save in a command, a bad file in a timer) is shown in the application's standard
// error box with its own message, and the event loop goes on, instead of the exception tearing
// through Qt and ending the program unsaved.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace qb
