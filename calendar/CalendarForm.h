#pragma once

#include "shell/ModuleWindow.h"

#include <QDate>

namespace qb {

// The calendar window: the schedule and the to-do list of the selected day.
class TCalendarForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TCalendarForm(ModuleContext &context);
    QString stateLine() const override;

    QDate selectedDay() const { return m_selectedDay; }

private:
    QDate m_selectedDay;
};

} // namespace qb
