/*
 * Tests the recurring-event dialog (TCalendarRepForm) through qb::askSeries and the
 * recurring-delete dialog (TCalendarRepDelForm) through qb::askSeriesDelete. Both helpers build
 * the dialog and hand it to a runner lambda, which drives it like a user and returns the dialog's
 * result. askSeries turns that result into an optional SeriesRequest holding an interval and a
 * last day, and askSeriesDelete turns it into a SeriesDeleteChoice. Message boxes are caught with
 * ScopedMessageBoxRecorder. The beep hook is swapped for the delete dialog and put back
 * afterwards.
 */
#include "DialogTesting.h"

#include "calendar/CalendarRepDelForm.h"
#include "calendar/CalendarRepForm.h"
#include "platform/dbui/Beep.h"
#include "platform/dbui/CalendarPopup.h"
#include "platform/dbui/DBDateEdit.h"
#include "platform/dbui/FieldText.h"
#include "platform/system/MessageBoxRecorder.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

using namespace dialogtest;
using qb::CalendarPopup;
using qb::SeriesDeleteChoice;
using qb::TCalendarRepDelForm;
using qb::TCalendarRepForm;

namespace {

// The recurring dialog's last day starts on the day after this one, 7 Dec 1999.
const QDate Selected(1999, 12, 6);

// Requires exactly one box with this caption and text, an information icon and only an OK button.
void expectInvalidDateBox(const qb::ScopedMessageBoxRecorder &boxes)
{
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Invalid date"));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Information);
    EXPECT_EQ(boxes.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QString dayText(const QDate &day)
{
    // Uses the application's date format, so the typed text is parsed back by the date field.
    return day.toString(qb::dbui::dateFormat());
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // Select-all plus Delete clears the field, so the typed text replaces the old text instead of
    // being inserted into it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(RecurringDialog, ShowsItsControlsWithTheSpecifiedTextsAndStartValues)
{
    TCalendarRepForm dialog(Selected);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recurring event"));
    expectDialogFrame(dialog);
    expectCentredOnScreen(dialog);

    // Each label's text and, where it has a mnemonic, the field that mnemonic moves the focus to.
    const struct {
        const char *label;
        const char *text;
        const char *buddy;
    } labels[] = {
        {"RepEveryLabel", "&Recur every", "RepIntervalEdit"},
        {"RepDaysLabel", "day(s)", nullptr},
        {"RepToLabel", "Recur &until", "RepToDateEdit"},
    };
    for (const auto &l : labels) {
        SCOPED_TRACE(l.label);
        QLabel *label = child<QLabel>(dialog, l.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
        if (l.buddy) {
            EXPECT_EQ(label->buddy(), child<QWidget>(dialog, l.buddy));
        }
    }

    QSpinBox *interval = child<QSpinBox>(dialog, "RepIntervalEdit");
    // The named child must be the same widget the accessor returns, since later tests drive the
    // dialog through the accessors.
    ASSERT_EQ(interval, dialog.intervalEdit());
    EXPECT_EQ(interval->minimum(), 1);
    EXPECT_EQ(interval->maximum(), 60);
    EXPECT_EQ(interval->value(), 1);

    qb::DBDateEdit *until = child<qb::DBDateEdit>(dialog, "RepToDateEdit");
    ASSERT_EQ(until, dialog.toDateEdit());
    // The last day starts one day after the selected day.
    EXPECT_EQ(until->date(), QDate(1999, 12, 7));
    EXPECT_EQ(until->calendarTitle(), QStringLiteral("Select date"));
    CalendarPopup *popup = until->popup();
    EXPECT_EQ(popup->navButton(CalendarPopup::PrevYear)->toolTip(), QStringLiteral("Previous year"));
    EXPECT_EQ(popup->navButton(CalendarPopup::PrevMonth)->toolTip(), QStringLiteral("Previous month"));
    EXPECT_EQ(popup->navButton(CalendarPopup::NextMonth)->toolTip(), QStringLiteral("Next month"));
    EXPECT_EQ(popup->navButton(CalendarPopup::NextYear)->toolTip(), QStringLiteral("Next year"));

    const std::pair<const char *, const char *> buttons[] = {
        {"RepFormOkButton", "OK"}, {"RepFormCancelButton", "Cancel"}, {"RepFormHelpButton", "Help"}};
    for (const auto &[name, text] : buttons) {
        QPushButton *button = child<QPushButton>(dialog, name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(text)) << name;
        // Only OK is the default button, so Enter presses OK.
        EXPECT_EQ(button->isDefault(), button == dialog.okButton()) << name;
    }
    expectHelpOpens(dialog.helpButton(), 35);
}

TEST(RecurringDialog, TheLastDayAfterTheEndOfAMonthOrYearStartsOnTheNextDay)
{
    // The default last day crosses a year end (31 Dec to 1 Jan) and reaches a leap day (28 Feb to
    // 29 Feb 2000).
    EXPECT_EQ(TCalendarRepForm(QDate(1999, 12, 31)).toDateEdit()->date(), QDate(2000, 1, 1));
    EXPECT_EQ(TCalendarRepForm(QDate(2000, 2, 28)).toDateEdit()->date(), QDate(2000, 2, 29));
}

TEST(RecurringDialog, PickingADayNotLaterThanTheSelectedDayIsRefusedAndLeavesTheField)
{
    const struct {
        const char *name;
        QDate picked;
        bool taken;
    } cases[] = {
        {"SelectedDay", Selected, false},
        {"DayBefore", Selected.addDays(-1), false},
        {"YearBefore", Selected.addYears(-1), false},
        {"NextDay", Selected.addDays(1), true},
        {"NextYear", QDate(2000, 1, 5), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qb::ScopedMessageBoxRecorder boxes;
        TCalendarRepForm dialog(Selected);
        // 20 Dec is set first, so a refused pick can be seen to leave the field unchanged rather
        // than reset to 7 Dec.
        dialog.toDateEdit()->setDate(QDate(1999, 12, 20));
        dialog.toDateEdit()->showPopup();
        // Emitting picked stands in for clicking a day in the open popup. Whether the pick is
        // taken or refused, the popup must close.
        emit dialog.toDateEdit()->popup()->picked(c.picked);
        if (c.taken) {
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_EQ(dialog.toDateEdit()->date(), c.picked);
        } else {
            expectInvalidDateBox(boxes);
            EXPECT_EQ(dialog.toDateEdit()->date(), QDate(1999, 12, 20));
        }
        EXPECT_FALSE(dialog.toDateEdit()->popup()->isVisible());
    }
}

TEST(RecurringDialog, OkWithoutALaterLastDayStaysOpenWithTheFocusOnTheDate)
{
    const struct {
        const char *name;
        QString typed;
        bool fieldComplains;    // the field itself reports text that is no date when left
    } cases[] = {
        {"SelectedDay", dayText(Selected), false},
        {"EarlierDay", dayText(QDate(1999, 1, 1)), false},
        {"Empty", QString(), false},
        {"Incomplete", QStringLiteral("12") + qb::dbui::dateSeparator(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool ran = false;
        const std::optional<qb::SeriesRequest> answer = qb::askSeries(Selected, nullptr, [&](TCalendarRepForm &d) {
            ran = true;
            if (!showActive(d))
                ADD_FAILURE() << "dialog not active";
            qb::ScopedMessageBoxRecorder boxes;
            // An empty date; the typed text, if any, is then the whole of the field's contents.
            d.toDateEdit()->setDate(QDate());
            if (!c.typed.isEmpty())
                QTest::keyClicks(d.toDateEdit(), c.typed);
            d.intervalEdit()->setFocus();
            click(d.okButton());
            // The unfinished text is reported by the field itself when it loses the focus.
            if (c.fieldComplains) {
                // At least one box is allowed, because the field and then OK may each complain;
                // the last box must still say "Invalid date".
                EXPECT_GE(boxes.count(), 1);
                EXPECT_EQ(boxes.isEmpty() ? QString() : boxes.last().text, QStringLiteral("Invalid date"));
            } else {
                expectInvalidDateBox(boxes);
            }
            EXPECT_TRUE(d.isVisible());
            EXPECT_NE(d.result(), QDialog::Accepted);
            // The refused OK returns the focus to the date field so the user can correct it.
            EXPECT_TRUE(d.toDateEdit()->hasFocus());

            // A later day is taken.
            typeInto(d.toDateEdit(), dayText(QDate(1999, 12, 31)));
            boxes.clear();
            click(d.okButton());
            EXPECT_TRUE(boxes.isEmpty());
            // askSeries gives a request only when this result is Accepted.
            return d.result();
        });
        EXPECT_TRUE(ran);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->lastDay, QDate(1999, 12, 31));
        EXPECT_EQ(answer->interval, 1);
    }
}

TEST(RecurringDialog, TheIntervalTypedIsBroughtIntoOneToSixtyWholeDays)
{
    const struct {
        const char *typed;
        int interval;
    } cases[] = {{"7", 7}, {"60", 60}, {"75", 60}, {"0", 1}, {"7.9", 7}, {"1", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<qb::SeriesRequest> answer = qb::askSeries(Selected, nullptr, [&](TCalendarRepForm &d) {
            if (!showActive(d))
                ADD_FAILURE() << "dialog not active";
            d.intervalEdit()->setFocus();
            d.intervalEdit()->selectAll();
            QTest::keyClick(d.intervalEdit(), Qt::Key_Delete);
            QTest::keyClicks(d.intervalEdit(), QString::fromLatin1(c.typed));
            // Enter in a field presses the default button, as it does for the user.
            QTest::keyClick(d.intervalEdit(), Qt::Key_Return);
            return d.result();
        });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->interval, c.interval);
        // The last day is left at its default, the day after the selected day.
        EXPECT_EQ(answer->lastDay, QDate(1999, 12, 7));
    }
}

TEST(RecurringDialog, CancelOrTheCloseBoxGivesNoRequest)
{
    const std::pair<const char *, qb::DialogRunner<TCalendarRepForm>> runs[] = {
        {"Cancel", [](TCalendarRepForm &d) {
             // The interval is changed before Cancel to show that edits made before cancelling
             // produce no request.
             d.intervalEdit()->setValue(5);
             click(d.cancelButton());
             return d.result();
         }},
        {"Escape", [](TCalendarRepForm &d) {
             QTest::keyClick(&d, Qt::Key_Escape);
             return d.result();
         }},
    };
    for (const auto &[name, run] : runs) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(qb::askSeries(Selected, nullptr, run).has_value());
    }
}

TEST(RecurringDeleteDialog, RingsTheQuestionBeepWhenCreatedAndShowsItsControls)
{
    int beeps = 0;
    // Counts beeps in place of a sound; the previous hook is put back at the end.
    const qb::dbui::BeepHook previous = qb::dbui::setBeepHook([&] { ++beeps; });
    {
        TCalendarRepDelForm dialog;
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quillbook"));
        expectDialogFrame(dialog);
        expectCentredOnScreen(dialog);

        bool sawLabel = false;
        bool sawPicture = false;
        // Scans every label, because the test looks for the text and the picture by content, not
        // by object name.
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            sawLabel |= label->text() == QStringLiteral("Delete recurring event");
            sawPicture |= !label->pixmap().isNull();
        }
        EXPECT_TRUE(sawLabel);
        EXPECT_TRUE(sawPicture);

        QRadioButton *single = child<QRadioButton>(dialog, "CRDFSingleRadioButton");
        QRadioButton *all = child<QRadioButton>(dialog, "CRDFAllRadioButton");
        ASSERT_TRUE(single && all);
        EXPECT_EQ(single->text(), QStringLiteral("Delete &single event"));
        EXPECT_EQ(all->text(), QStringLiteral("Delete &group"));
        EXPECT_TRUE(single->isChecked());
        EXPECT_FALSE(all->isChecked());
        EXPECT_NE(qobject_cast<QGroupBox *>(single->parentWidget()), nullptr);
        // Both radio buttons share one group box, which makes them exclusive.
        EXPECT_EQ(single->parentWidget(), all->parentWidget());

        QPushButton *ok = child<QPushButton>(dialog, "CRDFOKButton");
        QPushButton *cancel = child<QPushButton>(dialog, "CRDFCancelButton");
        ASSERT_TRUE(ok && cancel);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(cancel->text(), QStringLiteral("Отмена"));
    }
    qb::dbui::setBeepHook(previous);
}

TEST(RecurringDeleteDialog, AnswersWhatWasChosenOnlyWithOk)
{
    // Silences the beep the dialog rings on creation for every run in this test.
    const qb::dbui::BeepHook previous = qb::dbui::setBeepHook([] {});
    const struct {
        const char *name;
        bool chooseGroup;
        bool pressOk;
        SeriesDeleteChoice answer;
    } cases[] = {
        {"OkAsOpened", false, true, SeriesDeleteChoice::Single},
        {"GroupThenOk", true, true, SeriesDeleteChoice::Group},
        {"GroupThenCancel", true, false, SeriesDeleteChoice::Cancel},
        {"Cancel", false, false, SeriesDeleteChoice::Cancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Group results only from choosing the group button and then pressing OK; any Cancel gives
        // Cancel whatever was chosen.
        const SeriesDeleteChoice answer = qb::askSeriesDelete(nullptr, [&](TCalendarRepDelForm &d) {
            if (c.chooseGroup)
                click(d.allRadioButton());
            click(c.pressOk ? d.okButton() : d.cancelButton());
            return d.result();
        });
        EXPECT_EQ(answer, c.answer);
    }
    // Enter takes the default answer; Escape cancels.
    EXPECT_EQ(qb::askSeriesDelete(nullptr,
                                  [](TCalendarRepDelForm &d) {
                                      if (!showActive(d))
                                          ADD_FAILURE() << "dialog not active";
                                      // Enter goes to the focused widget when there is one, as a
                                      // keypress from the user would; it presses the default OK
                                      // with Single still checked.
                                      QWidget *focus = QApplication::focusWidget();
                                      QTest::keyClick(focus ? focus : &d, Qt::Key_Return);
                                      return d.result();
                                  }),
              SeriesDeleteChoice::Single);
    EXPECT_EQ(qb::askSeriesDelete(nullptr,
                                  [](TCalendarRepDelForm &d) {
                                      QTest::keyClick(&d, Qt::Key_Escape);
                                      return d.result();
                                  }),
              SeriesDeleteChoice::Cancel);
    qb::dbui::setBeepHook(previous);
}
