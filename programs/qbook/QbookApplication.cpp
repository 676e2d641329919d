#include "programs/qbook/QbookApplication.h"

#include "data/DataStore.h"
#include "data/RecoveryCopy.h"
#include "platform/system/GuardedApplication.h"
#include "platform/system/MessageBox.h"
#include "platform/system/NamedMutex.h"
#include "platform/system/TerminationSignals.h"
#include "programs/qbook/QbookModules.h"
#include "programs/qbook/QbookTools.h"
#include "shell/MainForm.h"
#include "shell/SettingsStore.h"
#include "shell/SplashForm.h"

#include <QApplication>
#include <QSessionManager>

namespace qb {

QbookStart::QbookStart() = default;
QbookStart::QbookStart(QbookStart &&) noexcept = default;
QbookStart::~QbookStart()
{
    mainForm.reset();
}

QbookStart &QbookStart::operator=(QbookStart &&other) noexcept
{
    // The old window goes before the data it shows.
    mainForm = std::move(other.mainForm);
    data = std::move(other.data);
    splashShown = other.splashShown;
    return *this;
}

std::unique_ptr<TMainForm> createQbookWindows(DataStore &data)
{
    auto main = std::make_unique<TMainForm>(data, qbookModules());
    // Module windows are MDI children: the main window owns and destroys them.
    main->createModuleWindows();
    installQbookTools(*main);
    main->startAutoSave();
    return main;
}

QbookStart openQbook(bool showSplash)
{
    QbookStart start;
    std::unique_ptr<TSplashForm> splash;
    if (showSplash) {
        splash = std::make_unique<TSplashForm>();
        splash->showNow();
        start.splashShown = true;
    }
    try {
        start.data = std::make_unique<DataStore>();
        start.mainForm = createQbookWindows(*start.data);
    } catch (const std::exception &e) {
        splash.reset();
        start.data.reset();
        const auto *db = dynamic_cast<const DbError *>(&e);
        showErrorBox(db ? db->message() : QString::fromLocal8Bit(e.what()));
        return start;
    }
    start.mainForm->show();
    if (const std::optional<QString> copy = takeRecoveryNotice()) {
        messageBox(QStringLiteral("Quillbook"),
                   QStringLiteral("When Quillbook was last closed, some of your data could not be saved in "
                                  "its place. A copy of it was saved in\n%1")
                       .arg(*copy),
                   QMessageBox::Warning, QMessageBox::Ok, start.mainForm.get());
    }
    return start;
}

int runQbook(int argc, char **argv)
{
    // Termination signals wait until their handler is in place, so none is lost during start-up.
    TerminationSignals::blockUntilHandled();

    // One qbook at a time: a second one ends at once, silently.
    NamedMutex mutex(QStringLiteral("QBK_MUTEX"));
    if (!mutex.isHeld() && mutex.errorString().isEmpty())
        return 0;

    const bool showSplash = SettingsStore::readSplash();

    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbook"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillbook"));
    QApplication::setOrganizationName(QStringLiteral("Veltrane"));
    if (!mutex.isHeld()) {
        // Without the lock a second copy could run on the same data unseen: say why, and stop.
        showErrorBox(mutex.errorString());
        return 1;
    }
    // Installed before the windows exist: a signal that arrives during start-up waits in the
    // queue and closes the window, with its saving, once the loop runs.
    TerminationSignals terminationSignals;
    bool terminationRequested = false;
    TMainForm *main = nullptr;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &app, [&] {
        terminationRequested = true;
        if (main)
            main->closeUnattended();
    });

    QbookStart start = openQbook(showSplash);
    if (!start.mainForm)
        return 0;
    main = start.mainForm.get();
    if (terminationRequested) {
        main->closeUnattended();
        return 0;
    }

    // The desktop session ending closes the window like Exit does.
    // Nobody may be there to answer a question then.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, main,
                     [main](QSessionManager &) { main->closeUnattended(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, main, [main] { main->closeUnattended(); });

    QApplication::exec();
    return 0;
}

} // namespace qb
