/*
 * Maps context numbers to help pages bundled under qrc:/help/ and shows them in one help window
 * shared by every caller. showHelp and showHelpContents first resolve a URL, then openAt reuses
 * the window held in a static guarded pointer: it creates the window or moves it under the
 * caller's top-level window, then brings it to the front. Inside the window, qrc links stay in the
 * browser and other links go to shellOpen, while Back and Forward follow the browser's history
 * signals. Closing the window deletes it, which clears the pointer, so the next request builds a
 * new one.
 */
#include "platform/system/HelpViewer.h"

#include "platform/system/Shell.h"
#include "resources/Resources.h"

#include <QAction>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>

namespace qb {

namespace {
// Context numbers of the windows and dialogs of all four programs.
const std::map<int, const char *> &pages()
{
    // Built once, on first use; std::map keeps the keys sorted, which is why helpContexts lists
    // them in ascending order.
    static const std::map<int, const char *> table{
        {11, "mail-window.html"},
        {12, "preferences.html"},
        {13, "mail-identification.html"},
        {15, "contacts-window.html"},
        {20, "mail-attachments.html"},
        {21, "move-note.html"},
        {23, "move-contact.html"},
        {24, "mail-header.html"},
        {26, "new-calendar-event.html"},
        {27, "notes-window.html"},
        {31, "calendar-window.html"},
        {34, "move-event.html"},
        {35, "recurring-event.html"},
        {38, "calls-window.html"},
        {42, "main-window.html"},
        {43, "quick-schedule.html"},
        {44, "clear-tables.html"},
        {45, "add-data.html"},
        {46, "mailbox-contents.html"},
        {47, "time-synchronization.html"},
        {48, "time-zones.html"},
        {49, "synchronizer.html"},
        {51, "quillpad.html"},
        {61, "quillpad-document.html"},
        {71, "paragraph.html"},
    };
    return table;
}

QUrl pageUrl(const char *page)
{
    // For example, "paragraph.html" becomes qrc:/help/paragraph.html; all the page names in the
    // table are plain ASCII, so Latin-1 is enough.
    return QUrl(QStringLiteral("qrc:/help/") + QString::fromLatin1(page));
}

QPointer<HelpWindow> &openWindow()
{
    // QPointer turns null when the window is destroyed (closing deletes it through
    // WA_DeleteOnClose), so no caller is handed a dangling window.
    static QPointer<HelpWindow> window;
    return window;
}
} // namespace

QList<int> helpContexts()
{
    QList<int> contexts;
    for (const auto &[context, page] : pages())
        contexts.append(context);
    return contexts;
}

QUrl helpContentsUrl()
{
    return pageUrl("contents.html");
}

QUrl helpPageUrl(int context)
{
    const auto found = pages().find(context);
    // A number missing from the table, such as 99, falls back to the contents page instead of
    // failing.
    return found == pages().end() ? helpContentsUrl() : pageUrl(found->second);
}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    initResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Help pages open here; anything else (web, mail) goes to the desktop.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        // Links are resolved against the page being shown, so "preferences.html" clicked on
        // qrc:/help/contents.html becomes qrc:/help/preferences.html and keeps the qrc scheme.
        const QUrl target = m_browser->source().resolved(link);
        if (target.scheme() == QLatin1String("qrc"))
            m_browser->setSource(target);
        else
            shellOpen(target);
    });

    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("HelpToolBar"));
    QAction *back = tools->addAction(tr("Back"), m_browser, &QTextBrowser::backward);
    QAction *forward = tools->addAction(tr("Forward"), m_browser, &QTextBrowser::forward);
    tools->addAction(tr("Contents"), this, [this] { showPage(helpContentsUrl()); });
    // The history is empty at first, so both actions stay disabled until the browser reports
    // something to go back or forward to.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Keeps the title in step when the page changes through links or history; showPage also
    // updates it directly.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_browser);
    resize(520, 420);
}

void HelpWindow::showPage(const QUrl &page)
{
    m_browser->setSource(page);
    updateTitle();
}

QUrl HelpWindow::currentPage() const
{
    return m_browser->source();
}

QString HelpWindow::pageTitle() const
{
    return m_browser->documentTitle();
}

void HelpWindow::updateTitle()
{
    const QString title = pageTitle();
    // A page with no title gives "Quillbook Help"; a page titled "Preferences" gives "Quillbook
    // Help - Preferences".
    setWindowTitle(title.isEmpty() ? tr("Quillbook Help") : tr("Quillbook Help - %1").arg(title));
}

namespace {
HelpWindow *openAt(const QUrl &page, QWidget *parent)
{
    // The window hangs off the caller's top-level window, not the calling widget; with no parent
    // it is an ownerless top-level window.
    QWidget *owner = parent ? parent->window() : nullptr;
    QPointer<HelpWindow> &window = openWindow();
    if (!window)
        window = new HelpWindow(owner);
    else if (window->parentWidget() != owner)
        window->setParent(owner, Qt::Window);
    window->showPage(page);
    // show, raise and activateWindow bring back a window that already exists but is hidden or
    // behind others.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
} // namespace

HelpWindow *showHelp(int context, QWidget *parent)
{
    return openAt(helpPageUrl(context), parent);
}

HelpWindow *showHelpContents(QWidget *parent)
{
    return openAt(helpContentsUrl(), parent);
}

HelpWindow *helpWindow()
{
    // Null once the window has been closed, because closing deletes it.
    return openWindow();
}

} // namespace qb
