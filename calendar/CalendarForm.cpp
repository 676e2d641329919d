#include "calendar/CalendarForm.h"

#include "platform/system/Now.h"
#include "shell/LayoutSettings.h"
#include "shell/MainForm.h"

#include <QLocale>

namespace qb {

TCalendarForm::TCalendarForm(TMainForm &mainForm)
    : ModuleWindow(mainForm, Module::Calendar), m_selectedDay(currentDate())
{
    setWidget(new QWidget);
    resize(700, 500);
    place(modulePlacement(mainForm.settings(), Module::Calendar));
}

QString TCalendarForm::stateLine() const
{
    return QStringLiteral("Calendar: ") + QLocale().toString(m_selectedDay, QLocale::ShortFormat);
}

} // namespace qb
