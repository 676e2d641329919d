/*
 * Describes the Mail module to the shell as one ModuleDescription value: its caption, help context
 * and window class name, the Mail menu with each command tied to a MailCommand, the window item on
 * Ctrl+F5, a toolbar button name, a drawn icon, the settings member that keeps the window's
 * placement, the mail table rule and a factory for the window. The menu and icon helpers stay in
 * this file and are reached only through mailModule().
 */
#include "mail/MailModule.h"

#include "mail/MailCommands.h"
#include "mail/MailForm.h"
#include "mail/MailRules.h"
#include "shell/FrameGlyphs.h"

#include <QPainter>

namespace qb {

namespace {

using glyph::Fill;
using glyph::Ink;

using C = MailCommand;

// Rows come in menu order: the first is the disabled "MMMailItem" parent and every later row names
// it as its parent, while separator rows split the commands into message, view, connection and
// mailbox groups.
QList<MenuEntry> mailMenu()
{
    return {
        menuRow("MMMailItem", "", "&Mail", "", Disabled),
        commandRow(C::New, "MMCreateMailItem", "MMMailItem", "&New message", "", "Create new message"),
        commandRow(C::Delete, "MMDeleteMailItem", "MMMailItem", "&Delete message", "", "Delete selected message"),
        separatorRow("MMMailItem"),
        commandRow(C::Attachments, "MMClipItem", "MMMailItem", "A&ttachments...", "", "Show attachments"),
        commandRow(C::Header, "MMHeaderItem", "MMMailItem", "&Header...", "", "Show message's header"),
        commandRow(C::Koi8, "MMKOIItem", "MMMailItem", "KOI&8-R...", "", "Read message in KOI8-R codepage"),
        separatorRow("MMMailItem"),
        commandRow(C::Connect, "MMConnectItem", "MMMailItem", "&Connect", "Ctrl+E", "Connect to server"),
        commandRow(C::Disconnect, "MMDisconnectItem", "MMMailItem", "D&isconnect", "Ctrl+I", "Disconnect from server"),
        separatorRow("MMMailItem"),
        commandRow(C::Summary, "MMMailSummaryItem", "MMMailItem", "Mail&box contents", "", "Show current mailbox contents",
                   Disabled),
        commandRow(C::Deliver, "MMDeliverMailItem", "MMMailItem", "D&eliver all", "Ctrl+L", "Deliver mail messages"),
        commandRow(C::Send, "MMSendMailItem", "MMMailItem", "&Send all", "", "Send all messages"),
        commandRow(C::Receive, "MMGetMailItem", "MMMailItem", "&Recieve all", "", "Recieve all messages"),
    };
}

// Draws an envelope: a filled rectangle, the flap as a V from the top corners down to (12, 13),
// and two lines from the bottom corners toward the middle.
void drawModule(QPainter &p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Fill);
    p.drawRect(QRectF(2.5, 5.5, 19, 14));
    p.drawPolyline(QPolygonF({QPointF(2.5, 5.5), QPointF(12, 13), QPointF(21.5, 5.5)}));
    p.drawLine(QPointF(2.5, 19.5), QPointF(9.5, 11));
    p.drawLine(QPointF(21.5, 19.5), QPointF(14.5, 11));
}

QIcon mailModuleIcon()
{
    // The painting function itself is handed over, not a finished image.
    return frameSizedIcon(drawModule);
}

} // namespace

// The icon is given as a function address and the table rule and window as lambdas, so nothing of
// them is built until the shell calls them with a store or a context.
ModuleDescription mailModule()
{
    return {
        .caption = "Mail",
        .helpContext = 11,
        .className = "TMailForm",
        .menuName = "MMMailItem",
        .menu = mailMenu(),
        .windowItem = itemRow("MMMailModeItem", "", "&Mail", "Ctrl+F5", "Open Mail window"),
        .buttonName = "MMailButton",
        .icon = &mailModuleIcon,
        .placement = &Settings::mailWindow,
        .tableRules = [](DataStore &store) { addMailRules(store); },
        .createWindow = [](ModuleContext &context) -> ModuleWindow * { return new TMailForm(context); },
    };
}

} // namespace qb
