/*
 * Builds the Move, Recurring, Recurring-delete and Meeting dialogs for a fixed day, plus the
 * folders' Move dialog, and saves a picture of each as a PNG named after the dialog. Message boxes
 * are captured by a recorder for the whole run.
 */
#include "calendar/CalendarMoveForm.h"
#include "calendar/CalendarRepDelForm.h"
#include "calendar/CalendarRepForm.h"
#include "calendar/CreateMeetForm.h"
#include "platform/system/MessageBoxRecorder.h"
#include "shell/FolderMoveForm.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Not a check: renders the calendar's dialogs and the folders' Move dialog for a person to look
// at. Run with --gtest_also_run_disabled_tests; the pictures go to the system's temporary folder.
TEST(CalendarDialogs, DISABLED_RenderDialogs)
{
    qb::ScopedMessageBoxRecorder boxes;
    const QString dir = QDir::tempPath();
    const QDate day(2021, 3, 25);
    // adjustSize, show and processEvents come before grab so the dialog is laid out and painted at
    // its natural size.
    const auto save = [&dir](QWidget &dialog, const char *name) {
        dialog.adjustSize();
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    };
    qb::TCalendarMoveForm move(day);
    save(move, "dialog-move-event");
    qb::TCalendarRepForm rep(day);
    save(rep, "dialog-recurring");
    qb::TCalendarRepDelForm repDel;
    save(repDel, "dialog-recurring-delete");
    qb::TCreateMeetForm meet(QStringLiteral("Anna Berg"), day);
    save(meet, "dialog-meeting");
    // Writes a three-line folder file in a scratch directory for the folders' Move dialog to read.
    const QString folders = qbtest::makeScratchDir(QStringLiteral("folders")) + QStringLiteral("/contacts.fld");
    QFile file(folders);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("All\r\n\tFamily\r\n\tWork\r\n");
    file.close();
    qb::TFolderMoveForm folderMove(QStringLiteral("Move contact"), 23, folders);
    save(folderMove, "dialog-move-folder");
}
