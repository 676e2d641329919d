#include "programs/qbook/QbookApplication.h"

#include "calendar/CalendarForm.h"
#include "calls/CallsForm.h"
#include "contacts/ContactsForm.h"
#include "mail/MailForm.h"
#include "notes/NotesForm.h"
#include "platform/system/MessageBox.h"
#include "platform/system/NamedMutex.h"
#include "platform/system/TerminationSignals.h"
#include "shell/MainForm.h"
#include "shell/SettingsStore.h"
#include "shell/SplashForm.h"

#include <QApplication>
#include <QSessionManager>

namespace qb {

std::unique_ptr<TMainForm> createQbookWindows()
{
    auto main = std::make_unique<TMainForm>();
    // Module windows are MDI children: the main window owns and destroys them.
    new TMailForm(*main);
    new TCallsForm(*main);
    new TCalendarForm(*main);
    new TNotesForm(*main);
    new TContactsForm(*main);
    return main;
}

int runQbook(int argc, char **argv)
{
    // 1. One qbook at a time: a second one ends at once, silently.
    NamedMutex mutex(QStringLiteral("QBK_MUTEX"));
    if (!mutex.isHeld())
        return 0;

    // 2. The splash setting, read alone.
    const bool showSplash = SettingsStore::readSplash();

    // 3. The application.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbook"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillbook"));
    QApplication::setOrganizationName(QStringLiteral("Veltrane"));

    std::unique_ptr<TSplashForm> splash;
    if (showSplash) {
        splash = std::make_unique<TSplashForm>();
        splash->showNow();
    }

    std::unique_ptr<TMainForm> main;
    try {
        main = createQbookWindows();
    } catch (const std::exception &e) {
        splash.reset();
        const auto *db = dynamic_cast<const DbError *>(&e);
        showErrorBox(db ? db->message() : QString::fromLocal8Bit(e.what()));
        return 0;
    }
    main->show();
    splash.reset();

    // The desktop session ending and the termination signals close the window like Exit does,
    // so the data are saved.
    TerminationSignals signals_;
    QObject::connect(&signals_, &TerminationSignals::terminationRequested, main.get(), &TMainForm::close);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, main.get(),
                     [&main](QSessionManager &) { main->close(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, main.get(), [&main] { main->close(); });

    QApplication::exec();
    return 0;
}

} // namespace qb
