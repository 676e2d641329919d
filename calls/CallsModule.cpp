#include "calls/CallsModule.h"

#include "calls/CallsCommands.h"
#include "calls/CallsForm.h"
#include "platform/telephony/SystemLineService.h"
#include "shell/FrameGlyphs.h"
#include "shell/SettingsStore.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

using glyph::Ink;

using C = CallsCommand;

QList<MenuEntry> callsMenu()
{
    return {
        menuRow("MMCallsItem", "", "Ca&lls", "", Disabled),
        menuRow("NumItem", "MMCallsItem", "&Number", "Phone numbers operations"),
        commandRow(C::Dial, "MMCallsDialItem", "NumItem", "&Dial", "", "Dial phone number"),
        commandRow(C::Incoming, "MMCallsOuterItem", "NumItem", "&Incoming", "", "Incoming call registration"),
        commandRow(C::Save, "MMCallsSaveItem", "NumItem", "&Save", "", "Save phone information", Disabled),
        commandRow(C::Clear, "MMCallsClearItem", "NumItem", "&Clear", "", "Delete phone number information", Disabled),
        separatorRow("MMCallsItem"),
        commandRow(C::Delete, "MMCallsDeleteItem", "MMCallsItem", "&Delete calls", "", "Delte selected calls"),
        commandMenuRow(C::Statistics, "MMCallsStatItem", "MMCallsItem", "&Statistics", "Show statistics"),
        commandRow(C::StatisticsByAbonent, "MMCallsStatByAbonentItem", "MMCallsStatItem", "&Abonent...", "Ctrl+Alt+A",
                   "Show statistics for specified abonent"),
        commandRow(C::StatisticsByNumber, "MMCallsStatByNumberItem", "MMCallsStatItem", "&Number...", "Ctrl+Alt+N",
                   "Show statistics for specified number"),
        separatorRow("MMCallsItem"),
        commandRow(C::Today, "MMCallsTodayItem", "MMCallsItem", "&Today", "", "Переход к сегоднящней дате"),
        commandRow(C::PreviousYear, "MMCallsPrevYItem", "MMCallsItem", "P&revious year", "", "Переход к предыдущему году"),
        commandRow(C::PreviousMonth, "MMCallsPrevMItem", "MMCallsItem", "Previ&ous month", "",
                   "Переход к предыдущему месяцу"),
        commandRow(C::NextMonth, "MMCallsNextMItem", "MMCallsItem", "N&ext month", "", "Переход к следующему месяцу"),
        commandRow(C::NextYear, "MMCallsNextYItem", "MMCallsItem", "Next &year", "", "Переход к следующему году"),
    };
}

// The line the dialer places its calls on: a voice modem of ModemManager, else the serial modem
// of the "Telephony\ModemPort" setting or the first that answers; with neither every dial fails
// with "Unable to dial number", and the call is still timed and can be logged.
std::unique_ptr<LineService> createLineService()
{
    return createSystemLineService(nullptr, SettingsStore::keyPath());
}

void drawModule(QPainter &p)
{
    // A telephone handset.
    QPainterPath handset;
    handset.moveTo(6, 3);
    handset.lineTo(9.5, 3);
    handset.lineTo(10.5, 8);
    handset.lineTo(8, 10);
    handset.cubicTo(9.5, 13.5, 11, 15, 14, 16.5);
    handset.lineTo(16, 14);
    handset.lineTo(21, 15);
    handset.lineTo(21, 18.5);
    handset.cubicTo(21, 20.5, 19, 21.5, 17, 21);
    handset.cubicTo(10, 19.5, 4.5, 14, 3, 7);
    handset.cubicTo(2.5, 5, 4, 3, 6, 3);
    p.setPen(QPen(Ink.darker(120), 1));
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    p.drawPath(handset);
}

QIcon callsModuleIcon()
{
    return frameSizedIcon(drawModule);
}

} // namespace

ModuleDescription callsModule()
{
    return {
        .caption = "Calls",
        .helpContext = 38,
        .className = "TCallsForm",
        .menuName = "MMCallsItem",
        .menu = callsMenu(),
        .windowItem = itemRow("MMCallsModeItem", "", "Ca&lls", "Ctrl+F4", "Open Calls window"),
        .buttonName = "MCallsButton",
        .icon = &callsModuleIcon,
        .placement = &Settings::callsWindow,
        .tableRules = {},
        .createWindow = [](ModuleContext &context) -> ModuleWindow * {
            return new TCallsForm(context, createLineService());
        },
    };
}

} // namespace qb
