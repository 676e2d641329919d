#pragma once

#include "programs/qbook/fixture/QbookFixture.h"

#include "FakeLineService.h"
#include "calls/CallTimes.h"
#include "calls/CallsDialer.h"
#include "calls/CallsForm.h"
#include "platform/db/TableView.h"
#include "platform/dbui/DBGrid.h"
#include "platform/system/Now.h"
#include "shell/MonthCalendar.h"
#include "shell/SelectedDay.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// The whole program started in-process on a fixed "now", with the calls window in front on a
// telephone line the test plays, and helpers to seed the log.
class CallsFixture : public QbookFixture {
protected:
    struct Call {
        const char *abonent;
        const char *number;
        QDate day;
        QTime time = QTime(9, 0);
        int seconds = 60;
        bool incoming = false;
    };

    inline static const QDate Today{2021, 3, 25};
    inline static const QDateTime Now{Today, QTime(14, 30, 5)};

    qb::TCallsForm &startCalls(bool fakeLine = true)
    {
        start();
        qb::TCallsForm &f = form();
        if (fakeLine) {
            auto line = std::make_unique<FakeLineService>();
            this->line = line.get();
            f.setLineService(std::move(line));
        }
        f.bringForward();
        return f;
    }

    qb::TCallsForm &form() const { return moduleWindow<qb::TCallsForm>(); }
    qb::CallsDialer &dialer() const { return form().dialer(); }
    qb::Table &calls() const { return data->callsTable(); }
    QTimer *timer() const { return form().findChild<QTimer *>(QStringLiteral("DialerTimer")); }
    QString text(const char *edit) const { return widget<QLineEdit>(edit)->text(); }
    void type(const char *edit, const QString &text) { widget<QLineEdit>(edit)->setText(text); }

    // Stored on their own days, whatever day is shown.
    void addCalls(std::initializer_list<Call> log)
    {
        qb::Table &t = calls();
        for (const Call &c : log) {
            t.append();
            t.setValue(u"AB", QString::fromUtf8(c.abonent));
            t.setValue(u"NUMBER", QString::fromUtf8(c.number));
            t.setValue(u"DATE", c.day);
            t.setValue(u"TIME", c.time);
            t.setValue(u"LENGTH", qb::lengthOf(c.seconds));
            t.setValue(u"TYPE", c.incoming ? QStringLiteral("Incoming") : QStringLiteral("Outcoming"));
            t.post();
        }
        t.first();
    }

    // Shows the day again, as a user coming back to it would.
    void showDay(const QDate &day)
    {
        form().selectDay(day.addDays(1));
        form().selectDay(day);
    }

    QStringList column(const char *field) const
    {
        QStringList values;
        const int f = calls().fieldIndex(QString::fromLatin1(field));
        for (int pos = 0; pos < calls().recordCount(); ++pos)
            values << calls().textAt(pos, f);
        return values;
    }

    // Every record of the log, whatever the filter shows, by field name.
    QList<QVariantMap> wholeLog() const
    {
        qb::TableView all(calls());
        all.setFiltered(false);
        QList<QVariantMap> records;
        for (int pos = 0; pos < all.recordCount(); ++pos) {
            QVariantMap values;
            for (int f = 0; f < calls().fieldCount(); ++f)
                values.insert(calls().field(f).name, all.valueAt(pos, f));
            records << values;
        }
        return records;
    }

    void selectRows(std::initializer_list<int> rows)
    {
        qb::DBGrid *grid = form().grid();
        grid->setFocus();
        grid->clearSelection();
        for (const int row : rows)
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Answers the window's statistics dialog with `look`, which sees it open.
    void answerDialogs(std::function<int(QDialog &)> look) { form().setDialogRunner(std::move(look)); }

    qb::ScopedClockOverride clock{Now};
    FakeLineService *line = nullptr;
};
