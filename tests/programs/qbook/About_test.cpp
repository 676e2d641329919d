/*
 * Tests the About box that the main window opens from its About menu action, on top of
 * QbookFixture. openAbout installs a dialog runner that receives the dialog the window runs,
 * checks it is a TAboutForm, shows it without a nested loop, hands it to a callback and returns
 * the box's result. The fixture's boxes list records any message boxes. Tests cover closing by OK
 * and by Enter, label texts and their top-to-bottom order, the mail link through
 * ScopedShellRecorder, and the system lines driven by ScopedSystemInfoOverride or taken from the
 * real machine.
 */
#include "programs/qbook/fixture/QbookFixture.h"

#include "platform/system/Shell.h"
#include "platform/system/SystemInfo.h"
#include "shell/AboutForm.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class AboutBox : public QbookFixture {
protected:
    // Chooses "&About..." and hands the box, shown, to `look`; returns the box's result code.
    int openAbout(const std::function<void(qb::TAboutForm &)> &look)
    {
        int result = -1;
        // The runner stands in for running the dialog; its return value becomes the dialog's
        // result.
        main->setDialogRunner([&](QDialog &dialog) {
            auto *box = qobject_cast<qb::TAboutForm *>(&dialog);
            EXPECT_TRUE(box);
            // A dialog of another type is rejected after the failed expectation, so the test goes
            // on.
            if (!box)
                return int(QDialog::Rejected);
            opened = box;
            // open() shows the box without blocking, so `look` runs with the box already visible.
            box->open();
            look(*box);
            result = box->result();
            return result;
        });
        // result stays -1 if the runner never ran.
        action("MMAboutItem")->trigger();
        return result;
    }

    static QString text(qb::TAboutForm &box, const char *label)
    {
        // Labels are found by object name; a missing one yields an empty string after the failed
        // expectation.
        auto *l = box.findChild<QLabel *>(QString::fromLatin1(label));
        EXPECT_TRUE(l) << label;
        return l ? l->text() : QString();
    }

    static QStringList systemLines(qb::TAboutForm &box)
    {
        return {text(box, "AboutOSLabel"), text(box, "AboutCPULabel"), text(box, "AboutMemoryLabel")};
    }

    // QPointer turns null once the box is destroyed, which lets tests check that it did not
    // outlive its showing.
    QPointer<qb::TAboutForm> opened;
};

TEST_F(AboutBox, OpensFromTheHelpMenuAndOkClosesAndDestroysIt)
{
    start();
    const int result = openAbout([](qb::TAboutForm &box) {
        EXPECT_EQ(box.windowTitle(), u"About"_s);
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(box.okButton()->text(), u"OK"_s);
        EXPECT_TRUE(box.okButton()->isDefault());
        QTest::mouseClick(box.okButton(), Qt::LeftButton);
        EXPECT_FALSE(box.isVisible());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Made for the one showing and gone after it.
    EXPECT_TRUE(opened.isNull());
    // No message box was shown along the way.
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(AboutBox, EnterPressesTheDefaultOkButton)
{
    start();
    const int result = openAbout([](qb::TAboutForm &box) {
        // Return triggers the default OK button, which accepts and hides the box.
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_FALSE(box.isVisible());
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(AboutBox, ShowsVersionMakerAndTheMailLinkInOrder)
{
    start();
    openAbout([](qb::TAboutForm &box) {
        EXPECT_EQ(text(box, "AboutVersionLabel"), u"Version 1.05"_s);
        EXPECT_TRUE(text(box, "AboutEmptyLabel").isEmpty());
        const QString maker = text(box, "AboutCopyrightLabel");
        EXPECT_TRUE(maker.contains(u"Veltrane"_s)) << maker.toStdString();
        // A four-digit year starting with 19 or 20, matched as a whole word.
        EXPECT_TRUE(maker.contains(QRegularExpression(u"\\b(19|20)\\d\\d\\b"_s))) << maker.toStdString();

        QLabel *mail = box.mailLabel();
        EXPECT_EQ(mail->text(), QString::fromLatin1(qb::TAboutForm::MakerAddress));
        EXPECT_TRUE(mail->font().underline());
        EXPECT_EQ(mail->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_EQ(mail->cursor().shape(), Qt::PointingHandCursor);

        // Top to bottom: title, version, maker, link, rule, the three system lines, OK.
        const char *order[] = {"AboutTitleImage", "AboutVersionLabel", "AboutCopyrightLabel", "AboutMailLabel",
                               "AboutBevel",      "AboutOSLabel",      "AboutCPULabel",       "AboutMemoryLabel",
                               "AboutOKButton"};
        // Starting at -1 lets the first widget sit at top 0.
        int previousBottom = -1;
        for (const char *name : order) {
            auto *w = box.findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_TRUE(w) << name;
            // QRect::bottom() is top + height - 1, so neighbouring widgets may touch but never
            // overlap.
            EXPECT_GE(w->geometry().top(), previousBottom) << name;
            previousBottom = w->geometry().bottom();
        }
        // The column picture stands left of everything else, as tall as the box.
        auto *column = box.findChild<QWidget *>(u"AboutColumnImage"_s);
        ASSERT_TRUE(column);
        EXPECT_LT(column->geometry().right(), box.findChild<QWidget *>(u"AboutTitleImage"_s)->geometry().left());
        EXPECT_EQ(column->height(), box.height());
        box.accept();
    });
}

TEST_F(AboutBox, ClickingTheAddressAsksTheDesktopToMailTheMaker)
{
    start();
    // Shell requests are recorded here instead of reaching the desktop.
    qb::ScopedShellRecorder shell;
    openAbout([](qb::TAboutForm &box) {
        QTest::mouseClick(box.mailLabel(), Qt::LeftButton);
        // The box stays open for the user to close.
        EXPECT_TRUE(box.isVisible());
        // Only the left button follows the link.
        QTest::mouseClick(box.mailLabel(), Qt::RightButton);
        box.accept();
    });
    // Exactly one target, the mailto link, so the right click added nothing.
    EXPECT_EQ(shell.openedTargets(), QStringList{u"mailto:quillbook@veltrane.com"_s});
    EXPECT_TRUE(shell.startedPrograms().isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(AboutBox, AMailLinkTheDesktopCannotOpenIsReported)
{
    start();
    // With false, the recorder reports that it could not open the target.
    qb::ScopedShellRecorder shell(false);
    openAbout([](qb::TAboutForm &box) {
        QTest::mouseClick(box.mailLabel(), Qt::LeftButton);
        EXPECT_TRUE(box.isVisible());
        box.accept();
    });
    // The failure is shown as one critical message box after the About box has closed.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, u"Quillbook"_s);
    EXPECT_EQ(boxes.last().text, u"Unable to open the mail program"_s);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
}

TEST_F(AboutBox, MemoryLineWithAFaked64MBShows65536K)
{
    // The override must be in place before start() so the box reads the faked values.
    qb::ScopedSystemInfoOverride system;
    // Trace: 64 * 1024 * 1024 = 67108864 bytes, and / 1024 = 65536 kilobytes; the second figure
    // does not appear in the line.
    system.setMemory(qb::MemoryInfo{64ull * 1024 * 1024, 12ull * 1024 * 1024});
    start();
    openAbout([](qb::TAboutForm &box) {
        const QString line = text(box, "AboutMemoryLabel");
        EXPECT_EQ(line, u"Memory: 65536 \u041A"_s);
        // A blank, then the Cyrillic capital Ka, never the Latin K.
        EXPECT_EQ(line.right(2), QString(QChar(u' ')) + QChar(0x041A));
        box.accept();
    });
}

struct SystemCase {
    const char *label;
    const char *release;
    const char *machine;
    // nullopt stands for memory that cannot be read, shown as "unknown".
    std::optional<quint64> memoryBytes;
    const char *os;
    const char *cpu;
    const char *memory;
};

TEST_F(AboutBox, SystemLinesFollowWhatTheSystemReports)
{
    const SystemCase cases[] = {
        {"Debian on a PC", "6.1.0-28-amd64", "x86_64", 64ull << 20, "OS: Linux 6.1 (Build 0)", "CPU: 8664",
         "Memory: 65536 К"},
        {"Fourth number and odd bytes", "5.15.153.1-microsoft-standard-WSL2", "aarch64", (2ull << 30) + 1023,
         "OS: Linux 5.15 (Build 153)", "CPU: 64", "Memory: 2097152 К"},
        {"Old PC, two-part release", "2.6-rc3", "i686", 96ull << 20, "OS: Linux 2.6 (Build 0)", "CPU: 686",
         "Memory: 98304 К"},
        {"Beyond 4 GB", "6.12.5", "x86_64", 16ull << 30, "OS: Linux 6.12 (Build 5)", "CPU: 8664",
         "Memory: 16777216 К"},
        {"Nothing known", "custom-build", "riscv64", std::nullopt, "OS: Linux custom-build", "CPU: riscv64",
         "Memory: unknown"},
    };
    start();
    for (const SystemCase &c : cases) {
        SCOPED_TRACE(c.label);
        // The override is made inside the loop, so each case starts from its own values and is
        // undone before the next.
        qb::ScopedSystemInfoOverride system;
        system.setKernelRelease(QString::fromLatin1(c.release));
        system.setMachine(QString::fromLatin1(c.machine));
        system.setMemory(c.memoryBytes ? std::optional(qb::MemoryInfo{*c.memoryBytes, 0}) : std::nullopt);
        openAbout([&](qb::TAboutForm &box) {
            EXPECT_EQ(systemLines(box), (QStringList{QString::fromUtf8(c.os), QString::fromUtf8(c.cpu),
                                                     QString::fromUtf8(c.memory)}));
            box.accept();
        });
    }
}

TEST_F(AboutBox, SystemLinesDescribeThisMachine)
{
    start();
    const auto memory = qb::physicalMemory();
    ASSERT_TRUE(memory.has_value());
    const qb::KernelInfo kernel = qb::kernelInfo();
    openAbout([&](qb::TAboutForm &box) {
        const QStringList lines = systemLines(box);
        // Expected lines are built from the same parsing helpers on this machine's real values, so
        // only the line format is checked.
        const auto version = qb::parseKernelRelease(kernel.release);
        ASSERT_TRUE(version.has_value());
        EXPECT_EQ(lines[0], u"OS: Linux %1.%2 (Build %3)"_s.arg(version->major).arg(version->minor).arg(version->patch));
        const auto type = qb::processorTypeNumber(kernel.machine);
        // A machine with no type number shows its name as reported.
        EXPECT_EQ(lines[1], u"CPU: %1"_s.arg(type ? QString::number(*type) : kernel.machine));
        EXPECT_EQ(lines[2], u"Memory: %1 К"_s.arg(memory->totalBytes / 1024));
        box.accept();
    });
}

TEST_F(AboutBox, IsAFixedBoxInTheMiddleOfTheScreen)
{
    start();
    openAbout([](qb::TAboutForm &box) {
        // Equal minimum and maximum sizes keep the box from being resized.
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        EXPECT_EQ(box.size(), box.minimumSize());
        const QPoint middle = box.screen()->availableGeometry().center();
        // Within the width of the window frame.
        EXPECT_LE((box.frameGeometry().center() - middle).manhattanLength(), 6);
        box.accept();
    });
}

// Renders the box to /tmp/about-box.png to look at.
TEST_F(AboutBox, DISABLED_RenderToPng)
{
    // The DISABLED_ prefix keeps it out of normal runs; it runs only with
    // --gtest_also_run_disabled_tests.
    start();
    openAbout([](qb::TAboutForm &box) {
        EXPECT_TRUE(box.grab().save(u"/tmp/about-box.png"_s));
        box.accept();
    });
}

} // namespace
