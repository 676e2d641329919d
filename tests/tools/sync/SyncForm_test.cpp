#include "tools/sync/SyncForm.h"
#include "tools/sync/SyncTool.h"

#include "platform/system/HelpViewer.h"
#include "programs/qbook/fixture/QbookFixture.h"
#include "support/FakeSystemClock.h"
#include "support/FakeTimeServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using qb::TSyncForm;
using qbtest::FakeSystemClock;
using qbtest::FakeTimeServer;

namespace {

// The program with the dialog answered by the test: `inDialog` fills it in and closes it. The
// clock and the dial-up hang-up are the test's own.
class SyncFormTest : public QbookFixture {
protected:
    void SetUp() override
    {
        QbookFixture::SetUp();
        server.setSeconds(86400 + 3600);
    }

    // The dialog takes ports up to 500 only.
    bool serveOnLowPort()
    {
        return server.listenOnLowPort();
    }

    // Opens the dialog from the main menu and runs `inDialog` in it; the dialog's result.
    int openDialog(const std::function<int(TSyncForm &)> &inDialog, const char *button = nullptr)
    {
        int result = -1;
        qb::ScopedSyncToolOverride hooks(
            [&](TSyncForm &form) {
                result = inDialog(form);
                return result;
            },
            {clock, [this] { ++hangUps; }});
        if (button)
            action(button)->trigger();
        else
            action("MMSyncItem")->trigger();
        return result;
    }

    static void setHost(TSyncForm &form, const QString &host)
    {
        form.hostCombo()->setEditText(host);
    }

    // Presses Start and waits for the run to end.
    static void startAndWait(TSyncForm &form)
    {
        QTest::mouseClick(form.goButton(), Qt::LeftButton);
        EXPECT_FALSE(form.goButton()->isEnabled());
        EXPECT_TRUE(qbtest::waitUntil([&] { return form.goButton()->isEnabled(); }, 30000));
    }

    FakeTimeServer server;
    std::shared_ptr<FakeSystemClock> clock =
        std::make_shared<FakeSystemClock>(QDateTime(QDate(2026, 12, 13), QTime(15, 20, 10), QTimeZone::utc()));
    int hangUps = 0;
};

TEST_F(SyncFormTest, OpensFromMenuWithStartValues)
{
    start();
    QAction *item = action("MMSyncItem");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->shortcut(), QKeySequence(u"Ctrl+S"_s));
    main->settings().syncHost = u"my.time.server"_s;
    bool opened = false;
    openDialog([&](TSyncForm &form) {
        opened = true;
        EXPECT_EQ(form.windowTitle(), u"Time synchronization"_s);
        EXPECT_EQ(form.hostCombo()->currentText(), u"my.time.server"_s);
        EXPECT_EQ(form.hostCombo()->count(), 5);
        EXPECT_TRUE(form.hostCombo()->isEditable());
        EXPECT_EQ(form.portEdit()->value(), 37);
        EXPECT_EQ(form.timeoutEdit()->value(), 3);
        EXPECT_TRUE(form.goButton()->isDefault());
        EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
        // Port and time-out stay inside their ranges whatever is typed.
        const struct {
            QSpinBox *edit;
            int typed;
            int kept;
        } ranges[]{{form.portEdit(), 501, 500}, {form.portEdit(), -1, 0}, {form.portEdit(), 500, 500},
                   {form.timeoutEdit(), 0, 1}, {form.timeoutEdit(), 6, 5}, {form.timeoutEdit(), 5, 5}};
        for (const auto &r : ranges) {
            r.edit->setValue(r.typed);
            EXPECT_EQ(r.edit->value(), r.kept) << r.edit->objectName().toStdString() << " " << r.typed;
        }
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(opened);
    // The tool button gives the same command.
    opened = false;
    openDialog([&](TSyncForm &form) {
        opened = true;
        // Port and time-out start over; they are not kept.
        EXPECT_EQ(form.portEdit()->value(), 37);
        EXPECT_EQ(form.timeoutEdit()->value(), 3);
        QTest::mouseClick(form.helpButton(), Qt::LeftButton);
        const QList<qb::HelpWindow *> help = form.findChildren<qb::HelpWindow *>();
        EXPECT_EQ(help.size(), 1);
        if (!help.isEmpty()) {
            EXPECT_TRUE(help[0]->currentPage().toString().endsWith(u"time-synchronization.html"_s))
                << help[0]->currentPage().toString().toStdString();
        }
        return int(QDialog::Rejected);
    }, "MSyncButton");
    EXPECT_TRUE(opened);
}

// Closing without Start keeps the host as typed, in memory and in the settings file.
TEST_F(SyncFormTest, HostIsKeptWhenTheDialogCloses)
{
    start();
    openDialog([&](TSyncForm &form) {
        setHost(form, u"time.example.org"_s);
        QTest::mouseClick(form.closeButton(), Qt::LeftButton);
        return form.result();
    });
    EXPECT_EQ(main->settings().syncHost, u"time.example.org"_s);
    EXPECT_EQ(settingsKey().readString(u"SyncHost"_s).value, u"time.example.org"_s);

    openDialog([&](TSyncForm &form) {
        EXPECT_EQ(form.hostCombo()->currentText(), u"time.example.org"_s);
        setHost(form, u"time-b-g.nist.gov"_s);
        QTest::keyClick(&form, Qt::Key_Escape);
        return form.result();
    });
    EXPECT_EQ(settingsKey().readString(u"SyncHost"_s).value, u"time-b-g.nist.gov"_s);
}

TEST_F(SyncFormTest, StartSetsTheClockQuietly)
{
    if (!serveOnLowPort())
        GTEST_SKIP() << "no loopback port up to 500 can be listened on";
    start();
    openDialog([&](TSyncForm &form) {
        setHost(form, u"127.0.0.1"_s);
        form.portEdit()->setValue(server.port());
        startAndWait(form);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(boxes.isEmpty());
    ASSERT_EQ(clock->settings().size(), 2);
    EXPECT_EQ(clock->localNow(), QDateTime(QDate(2026, 12, 13), QTime(1, 0), QTimeZone::utc()));
    EXPECT_EQ(hangUps, 1);
}

TEST_F(SyncFormTest, FailureShowsSynchronizationError)
{
    start();
    openDialog([&](TSyncForm &form) {
        // Nothing listens on port 1 of the loopback address.
        setHost(form, u"127.0.0.1"_s);
        form.portEdit()->setValue(1);
        startAndWait(form);
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Synchronization error"_s);
    EXPECT_EQ(boxes.last().caption, u"Quillbook"_s);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    EXPECT_TRUE(clock->settings().isEmpty());
    EXPECT_EQ(hangUps, 1);
}

TEST_F(SyncFormTest, RefusedClockSettingIsShownWithItsReason)
{
    if (!serveOnLowPort())
        GTEST_SKIP() << "no loopback port up to 500 can be listened on";
    start();
    clock->refuse(u"Automatic time synchronization is enabled"_s);
    openDialog([&](TSyncForm &form) {
        setHost(form, u"127.0.0.1"_s);
        form.portEdit()->setValue(server.port());
        startAndWait(form);
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Synchronization error\n\nAutomatic time synchronization is enabled"_s);
    EXPECT_EQ(hangUps, 1);
}

// While a silent server is waited for the dialog takes input, and closing it stops the wait
// without a message.
TEST_F(SyncFormTest, ResponsiveWhileWaiting)
{
    server.setMode(FakeTimeServer::Mode::Silent);
    if (!serveOnLowPort())
        GTEST_SKIP() << "no loopback port up to 500 can be listened on";
    start();
    bool waited = false;
    const int result = openDialog([&](TSyncForm &form) {
        setHost(form, u"127.0.0.1"_s);
        form.portEdit()->setValue(server.port());
        QTest::mouseClick(form.goButton(), Qt::LeftButton);
        EXPECT_TRUE(qbtest::waitUntil([&] { return server.connectionCount() == 1; }));
        EXPECT_TRUE(form.isSynchronizing());
        EXPECT_FALSE(form.goButton()->isEnabled());
        // Typing still reaches the dialog.
        form.hostCombo()->lineEdit()->selectAll();
        QTest::keyClicks(form.hostCombo()->lineEdit(), u"typed.while.waiting"_s);
        EXPECT_EQ(form.hostCombo()->currentText(), u"typed.while.waiting"_s);
        waited = true;
        QTest::mouseClick(form.closeButton(), Qt::LeftButton);
        return form.result();
    });
    EXPECT_TRUE(waited);
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(clock->settings().isEmpty());
    EXPECT_EQ(hangUps, 1);
    EXPECT_EQ(main->settings().syncHost, u"typed.while.waiting"_s);
    // The connection is let go, not left waiting for the time-out.
    EXPECT_TRUE(qbtest::waitUntil([&] { return server.openConnections() == 0; }));
}

// Not a check: renders the dialog for a person to look at. Run with
// --gtest_also_run_disabled_tests; the picture goes to the system's temporary folder.
TEST_F(SyncFormTest, DISABLED_RenderDialog)
{
    start();
    main->settings().syncHost = u"time.nist.gov"_s;
    openDialog([&](TSyncForm &form) {
        form.show();
        QApplication::processEvents();
        form.grab().save(QDir::tempPath() + u"/sync-form.png"_s);
        return int(QDialog::Rejected);
    });
}

} // namespace
