/*
 * Tests qb::messageBox against a real QMessageBox and against qb::ScopedMessageBoxRecorder, which
 * answers in place of the box while it lives. For the real box, a polling timer is armed before
 * the blocking call. It fires inside the box's modal loop, snapshots what is shown and clicks the
 * chosen button, which ends the call. The recorder tests check call logging, queued answers with a
 * fallback, nesting, and the caption that qb::showErrorBox takes from the application names.
 */
#include "platform/system/MessageBox.h"
#include "platform/system/MessageBoxRecorder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Waits for a real message box to appear, captures what it shows and presses `press`.
struct RealBoxSeen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

void answerRealBox(RealBoxSeen &seen, QMessageBox::StandardButton press)
{
    // Created before qb::messageBox blocks, so its timeouts are delivered by the box's modal event
    // loop; it deletes itself once a box is found.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, press] {
        // Every 5 ms the top-level widgets are scanned; widgets that are not boxes, or are hidden,
        // are skipped so only the shown box is answered.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            // The snapshot is taken before the click closes the box. `seen` is captured by
            // reference and must outlive the poll.
            seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
            poll->stop();
            poll->deleteLater();
            // The click makes the blocking qb::messageBox return this button, which the test then
            // compares.
            box->button(press)->click();
            return;
        }
    });
    poll->start(5);
}

TEST(MessageBox, RealBoxShowsCaptionTextIconAndButtonsAndReturnsThePressedOne)
{
    RealBoxSeen seen;
    answerRealBox(seen, QMessageBox::No);
    const auto answer = qb::messageBox(QStringLiteral("Delete contact"),
                                       QStringLiteral("Delete the selected contact?"),
                                       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(seen.caption, QStringLiteral("Delete contact"));
    EXPECT_EQ(seen.text, QStringLiteral("Delete the selected contact?"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST(MessageBox, RecorderRecordsEveryCallAndAnswersFromQueueThenDefault)
{
    // Cancel is the answer given once the queue of answers is empty.
    qb::ScopedMessageBoxRecorder boxes(QMessageBox::Cancel);
    boxes.queueAnswer(QMessageBox::Yes);
    boxes.queueAnswer(QMessageBox::No);

    EXPECT_EQ(qb::messageBox(u"A"_s, u"first"_s, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No),
              QMessageBox::Yes);
    // Called without buttons; the recorded call below shows that Ok was used.
    EXPECT_EQ(qb::messageBox(u"B"_s, u"second"_s, QMessageBox::Question), QMessageBox::No);
    // The queue is drained after Yes and No, so the default Cancel answers.
    EXPECT_EQ(qb::messageBox(u"C"_s, u"third"_s, QMessageBox::Information), QMessageBox::Cancel);

    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.calls()[0].caption, u"A"_s);
    EXPECT_EQ(boxes.calls()[0].text, u"first"_s);
    EXPECT_EQ(boxes.calls()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.calls()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes.calls()[1].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes.last().caption, u"C"_s);
}

TEST(MessageBox, RecordersNestAndRestoreTheOuterResponder)
{
    qb::ScopedMessageBoxRecorder outer(QMessageBox::Yes);
    {
        // The inner recorder takes over while it lives, so its No wins over the outer Yes and only
        // the inner one logs the call.
        qb::ScopedMessageBoxRecorder inner(QMessageBox::No);
        EXPECT_EQ(qb::messageBox(u"in"_s, u"x"_s, QMessageBox::Question), QMessageBox::No);
        EXPECT_EQ(inner.count(), 1);
    }
    // Back with the outer recorder; its count of 1 shows the inner call never reached it.
    EXPECT_EQ(qb::messageBox(u"out"_s, u"y"_s, QMessageBox::Question), QMessageBox::Yes);
    ASSERT_EQ(outer.count(), 1);
    EXPECT_EQ(outer.last().caption, u"out"_s);
}

TEST(MessageBox, LastRecorderGoneMeansNoResponder)
{
    { qb::ScopedMessageBoxRecorder boxes; }
    // With no recorder left the responder is empty, so qb::messageBox would show a real box.
    EXPECT_FALSE(qb::messageBoxResponder());
}

struct ErrorCaptionCase {
    const char *label;
    const char *displayName;
    const char *appName;
    const char *expectedCaption;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ErrorCaptionCase &c, std::ostream *os) { *os << c.label; }

class ErrorBoxCaption : public ::testing::TestWithParam<ErrorCaptionCase> {};

TEST_P(ErrorBoxCaption, UsesTheApplicationTitleErrorIconAndOk)
{
    const ErrorCaptionCase c = GetParam();
    const QString oldName = QCoreApplication::applicationName();
    const QString oldDisplay = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(QString::fromUtf8(c.appName));
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(c.displayName));

    qb::ScopedMessageBoxRecorder boxes;
    qb::showErrorBox(QStringLiteral("Cannot open the file."));

    // The names are restored before any ASSERT can return early, so a failure leaves no changed
    // names for later tests.
    QCoreApplication::setApplicationName(oldName);
    QGuiApplication::setApplicationDisplayName(oldDisplay);

    ASSERT_EQ(boxes.count(), 1);
    // The caption is the display name when one is set; the NoDisplayName case expects the bare
    // application name.
    EXPECT_EQ(boxes.last().caption, QString::fromUtf8(c.expectedCaption));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Cannot open the file."));
    // Error boxes use the Critical icon and a lone Ok button in both cases.
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.last().buttons, QMessageBox::Ok);
}

// An empty display name makes Qt fall back to the application name.
INSTANTIATE_TEST_SUITE_P(Captions, ErrorBoxCaption,
                         ::testing::Values(ErrorCaptionCase{"DisplayName", "Quillbook", "qbook", "Quillbook"},
                                           ErrorCaptionCase{"NoDisplayName", "", "qpad", "qpad"}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
