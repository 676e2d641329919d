#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace qb {

// Context numbers that have a page of their own, in ascending order.
QList<int> helpContexts();
// The page of a context number; unknown numbers get the contents page.
QUrl helpPageUrl(int context);
QUrl helpContentsUrl();

// The built-in help viewer: one non-modal window, reused for every request.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void showPage(const QUrl &page);
    QUrl currentPage() const;
    QString pageTitle() const;
    QTextBrowser *browser() const { return m_browser; }

private:
    void updateTitle();

    QTextBrowser *m_browser;
};

// Opens the help window on the page of `context` (the contents page for an unknown number),
// in front, without blocking. With a parent it belongs to the parent's window, so the help
// stays usable while a modal dialog that asked for it is open.
HelpWindow *showHelp(int context, QWidget *parent = nullptr);
HelpWindow *showHelpContents(QWidget *parent = nullptr);

// The help window if one is open, else nullptr.
HelpWindow *helpWindow();

} // namespace qb
