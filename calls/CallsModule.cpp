#include "calls/CallsModule.h"

#include "calls/CallsForm.h"
#include "shell/FrameGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

using glyph::Ink;

QList<MenuEntry> callsMenu()
{
    return {
        menuRow("MMCallsItem", "", "Ca&lls", "", Disabled),
        menuRow("NumItem", "MMCallsItem", "&Number", "Phone numbers operations"),
        itemRow("MMCallsDialItem", "NumItem", "&Dial", "", "Dial phone number"),
        itemRow("MMCallsOuterItem", "NumItem", "&Incoming", "", "Incoming call registration"),
        itemRow("MMCallsSaveItem", "NumItem", "&Save", "", "Save phone information", Disabled),
        itemRow("MMCallsClearItem", "NumItem", "&Clear", "", "Delete phone number information", Disabled),
        separatorRow("MMCallsItem"),
        itemRow("MMCallsDeleteItem", "MMCallsItem", "&Delete calls", "", "Delte selected calls"),
        menuRow("MMCallsStatItem", "MMCallsItem", "&Statistics", "Show statistics"),
        itemRow("MMCallsStatByAbonentItem", "MMCallsStatItem", "&Abonent...", "Ctrl+Alt+A",
                "Show statistics for specified abonent"),
        itemRow("MMCallsStatByNumberItem", "MMCallsStatItem", "&Number...", "Ctrl+Alt+N",
                "Show statistics for specified number"),
        separatorRow("MMCallsItem"),
        itemRow("MMCallsTodayItem", "MMCallsItem", "&Today", "", "Переход к сегоднящней дате"),
        itemRow("MMCallsPrevYItem", "MMCallsItem", "P&revious year", "", "Переход к предыдущему году"),
        itemRow("MMCallsPrevMItem", "MMCallsItem", "Previ&ous month", "", "Переход к предыдущему месяцу"),
        itemRow("MMCallsNextMItem", "MMCallsItem", "N&ext month", "", "Переход к следующему месяцу"),
        itemRow("MMCallsNextYItem", "MMCallsItem", "Next &year", "", "Переход к следующему году"),
    };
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
        .createWindow = [](ModuleContext &context) -> ModuleWindow * { return new TCallsForm(context); },
    };
}

} // namespace qb
