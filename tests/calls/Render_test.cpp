#include "CallsFixture.h"

#include <QApplication>
#include <QDir>

// Not a check: renders the window with a day of calls and a call being timed, for a person to
// look at. Run with --gtest_also_run_disabled_tests; the picture goes to the system's temporary
// folder.
TEST_F(CallsFixture, DISABLED_RenderWindow)
{
    qb::TCallsForm &f = startCalls();
    addCalls({{"Anna Petrova", "8 (095) 123-45-67", Today, QTime(9, 12, 40), 312},
              {"Boris O'Brien", "555-0199", Today, QTime(11, 3, 2), 75, true},
              {"Dentist", "9W4411", Today, QTime(13, 45, 10), 48},
              {"Clara", "+44 20 7946 0958", Today, QTime(16, 20, 0), 1865, true}});
    calls().first();
    calls().setValue(u"NOTE", QByteArray("{\\rtf1\\ansi Asked to call back on {\\b Monday}.\\par}"));
    calls().post();
    showDay(Today);
    type("CallsDialerEdit", QStringLiteral("8W4951234567"));
    type("CallsDialerToEdit", QStringLiteral("Anna Petrova"));
    click("CallsDialerOuterButton");
    for (int i = 0; i < 83; ++i)
        dialer().DialerTimerTimer();
    main->resize(900, 640);
    f.setGeometry(0, 0, 700, 500);
    QApplication::processEvents();
    f.grab().save(QDir::tempPath() + QStringLiteral("/calls-window.png"));

    QDialog *shown = nullptr;
    answerDialogs([&](QDialog &dialog) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(QDir::tempPath() + QStringLiteral("/calls-statistics.png"));
        shown = &dialog;
        return int(QDialog::Accepted);
    });
    calls().moveTo(1);
    f.showStatistics(qb::CallField::Abonent);
    EXPECT_TRUE(shown);
}
