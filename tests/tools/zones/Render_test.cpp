#include "programs/qbook/fixture/QbookFixture.h"

#include "platform/system/Now.h"
#include "tools/zones/TZForm.h"
#include "tools/zones/TimeZonesCommand.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimeZone>

// Not a check: renders the time zones window for a person to look at. Run with
// --gtest_also_run_disabled_tests; the picture goes to the system's temporary folder.
TEST_F(QbookFixture, DISABLED_RenderTimeZones)
{
    qb::ScopedClockOverride clock(QDateTime(QDate(2026, 7, 15), QTime(10, 9, 41), QTimeZone::utc()));
    start();
    main->findChild<qb::TimeZonesCommand *>()->setDialogRunner([](qb::TTZForm &form) {
        form.list(0)->setCurrentIndex(27);
        form.list(1)->setCurrentIndex(31);
        form.list(3)->setCurrentIndex(46);
        form.show();
        QApplication::processEvents();
        form.grab().save(QDir::tempPath() + QStringLiteral("/time-zones.png"));
        return int(QDialog::Rejected);
    });
    action("MMTZItem")->trigger();
}
