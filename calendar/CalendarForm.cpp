#include "calendar/CalendarForm.h"

#include "platform/system/Now.h"

#include <QLocale>

namespace qb {

TCalendarForm::TCalendarForm(ModuleContext &context) : ModuleWindow(context), m_selectedDay(currentDate())
{
    setWidget(new QWidget);
    resize(700, 500);
    place();
}

QString TCalendarForm::stateLine() const
{
    return QStringLiteral("Calendar: ") + QLocale().toString(m_selectedDay, QLocale::ShortFormat);
}

} // namespace qb
