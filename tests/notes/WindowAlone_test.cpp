#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "notes/NotesForm.h"
#include "notes/NotesModule.h"
#include "platform/system/MessageBoxRecorder.h"
#include "shell/CommandSet.h"
#include "shell/FolderTreeBinding.h"
#include "shell/ModuleContext.h"
#include "shell/SharedDialogs.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The least a module window needs of a frame: an MDI area and a status line.
class StubHost : public qb::ModuleHost {
public:
    QMdiArea *mdiArea() const override { return area.get(); }
    void addModuleWindow(qb::ModuleWindow *window) override { added = window; }
    void moduleActivated(qb::ModuleWindow &window) override { setStateLine(window.stateLine()); }
    void setStateLine(const QString &text) override { stateLine = text; }
    bool isShuttingDown() const override { return false; }
    void setOutgoingMessageHandler(OutgoingMessageHandler) override {}
    void startOutgoingMessage(const QString &, const std::optional<QString> &) const override {}
    void setMeetingHandler(MeetingHandler) override {}
    void startMeeting(const QString &) const override {}
    void setDialHandler(DialHandler) override {}
    void startDial(const QString &, const QString &) const override {}

    std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();
    qb::ModuleWindow *added = nullptr;
    QString stateLine;
};

} // namespace

// A module window runs on its context alone: no main window, no menus, no other module.
TEST(NotesWindowAlone, RunsOnAContextWithoutTheMainWindow)
{
    const QString installDir = qbtest::makeScratchDir(QStringLiteral("install"));
    ASSERT_TRUE(qb::prepareInstallationFolder(installDir).ok);
    qb::ScopedMessageBoxRecorder boxes;
    qb::DataStore data;
    data.loadAll(installDir);
    qb::Settings settings;
    settings.path = installDir;
    QWidget dialogParent;
    qb::SharedDialogs dialogs(&dialogParent);
    StubHost host;
    const qb::ModuleDescription module = qb::notesModule();
    qb::ModuleContext context(module, data, settings, dialogs, host);

    qb::ModuleWindow *created = module.createWindow(context);
    auto *window = qobject_cast<qb::TNotesForm *>(created);
    ASSERT_TRUE(window);
    EXPECT_EQ(host.added, created);
    EXPECT_EQ(host.area->subWindowList().size(), 1);
    // Without a main menu only the commands that are nothing but menu items lack a control.
    ASSERT_EQ(window->commandSets().size(), 1);
    EXPECT_EQ(window->commandSets().constFirst()->problems(),
              (QStringList{QStringLiteral("TNotesForm: SortAscendingItem has no control"),
                           QStringLiteral("TNotesForm: SortDescendingItem has no control"),
                           QStringLiteral("TNotesForm: GotoBookmarkItem has no control")}));

    // A new folder, a note in it, and the state line reaches the frame.
    const int folder = window->folders().newFolder(QStringLiteral("Home"));
    window->folders().selectFolder(folder);
    auto *newNote = window->findChild<QAbstractButton *>(QStringLiteral("NotesNewNoteButton"));
    ASSERT_TRUE(newNote);
    ASSERT_TRUE(newNote->isEnabled());
    QTest::mouseClick(newNote, Qt::LeftButton);
    data.notesTable().setValue(u"SUBJECT", QStringLiteral("Alone"));
    data.notesTable().post();
    EXPECT_EQ(data.notesTable().value(u"FOLDER").toInt(), folder);
    window->bringForward();
    EXPECT_EQ(host.stateLine, QStringLiteral("Notes: 1 rec."));
    delete created;
}
