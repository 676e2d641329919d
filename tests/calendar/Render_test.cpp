#include "CalendarFixture.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>

// Not a check: renders the window with a day holding events of every mark for a person to look
// at. Run with --gtest_also_run_disabled_tests; the picture goes to the system's temporary folder.
TEST_F(CalendarFixture, DISABLED_RenderWindow)
{
    qb::TCalendarForm &f = startCalendar();
    addEvents(schedule(), {{"Team meeting", Today, false, 3},
                           {"Lunch with Anna", Today, true, 2},
                           {"Dentist", Today, false, 1, true},
                           {"Call the plumber", Today, false, 2}});
    schedule().first();
    schedule().edit();
    schedule().setValue(u"TIME", QTime(9, 30));
    schedule().setValue(u"NOTIFY", true);
    schedule().post();
    addEvents(toDo(), {{"Buy stamps", Today, true, 2}, {"Tax return", Today, false, 3, true},
                       {"Water the plants", Today, false, 1}});
    f.selectDay(Today.addDays(1));
    f.selectDay(Today);
    main->resize(900, 640);
    f.setGeometry(0, 0, 700, 500);
    QApplication::processEvents();
    f.grab().save(QDir::tempPath() + QStringLiteral("/calendar-window.png"));
}
