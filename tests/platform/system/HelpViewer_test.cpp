/*
 * Checks the help system stored in the program's resources. Every named context number maps to its
 * own titled page. The contents page links exactly those pages, and every link on a page resolves
 * to an existing resource. Unknown contexts fall back to contents. showHelp keeps a single
 * non-modal window that it reuses, gives to a requesting dialog and that hands links outside help
 * to the desktop shell. The fixture loads the resources before each test and deletes any help
 * window after it, so every test starts without one.
 */
#include "platform/system/HelpViewer.h"
#include "platform/system/Shell.h"
#include "resources/Resources.h"

#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// ":/help/x.html" for "qrc:/help/x.html".
QString resourcePath(const QUrl &url)
{
    // The qrc URL's path already starts with '/', so prefixing ':' gives the resource path Qt
    // files open.
    return QLatin1Char(':') + url.path();
}

QString readPage(const QUrl &url)
{
    QFile file(resourcePath(url));
    // A page that cannot be opened reads as an empty string, which the tests treat as a missing
    // page.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString titleOf(const QString &html)
{
    // The first title, trimmed. When no title matches, captured(1) is empty.
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
    return title.match(html).captured(1).trimmed();
}

QSet<QString> linksOf(const QString &html)
{
    // Collects every double-quoted href value. Repeated links collapse in the set.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    QSet<QString> links;
    for (auto it = href.globalMatch(html); it.hasNext();)
        links.insert(it.next().captured(1));
    return links;
}

class HelpViewer : public ::testing::Test
{
protected:
    void SetUp() override { qb::initResources(); }
    void TearDown() override
    {
        // helpWindow() returns null once the window is gone, as the dialog test shows, so this
        // deletes only a window that still exists.
        if (qb::HelpWindow *window = qb::helpWindow())
            delete window;
    }
};

// The context numbers the programs open from their windows, dialogs and Help buttons.
const QList<int> kNamedContexts{11, 12, 13, 15, 20, 21, 23, 24, 26, 27, 31, 34, 35,
                                38, 42, 43, 44, 45, 46, 47, 48, 49, 51, 61, 71};

TEST_F(HelpViewer, EveryNamedContextHasAPageOfItsOwnWithATitle)
{
    // QList equality is ordered, so helpContexts must return exactly these numbers in this order.
    EXPECT_EQ(qb::helpContexts(), kNamedContexts);
    QSet<QString> seen;
    for (int context : kNamedContexts) {
        SCOPED_TRACE(context);
        const QUrl url = qb::helpPageUrl(context);
        EXPECT_NE(url, qb::helpContentsUrl());
        const QString html = readPage(url);
        ASSERT_FALSE(html.isEmpty()) << url.toString().toStdString();
        EXPECT_FALSE(titleOf(html).isEmpty());
        // No two contexts may share a page.
        EXPECT_FALSE(seen.contains(url.toString()));
        seen.insert(url.toString());
    }
}

TEST_F(HelpViewer, ContentsLinksEveryPageAndNoLinkIsBroken)
{
    const QString contents = readPage(qb::helpContentsUrl());
    ASSERT_FALSE(titleOf(contents).isEmpty());

    QSet<QString> expected;
    for (int context : qb::helpContexts())
        expected.insert(qb::helpPageUrl(context).fileName());
    // The contents page's hrefs are compared with the pages' file names, so it must link every
    // page and nothing else.
    EXPECT_EQ(linksOf(contents), expected);

    for (int context : qb::helpContexts()) {
        const QUrl page = qb::helpPageUrl(context);
        for (const QString &link : linksOf(readPage(page))) {
            SCOPED_TRACE(link.toStdString());
            // Each link is resolved against its own page's URL, so relative links are looked up
            // beside that page.
            EXPECT_TRUE(QFile::exists(resourcePath(page.resolved(QUrl(link)))));
        }
    }
}

class HelpViewerUnknown : public HelpViewer, public ::testing::WithParamInterface<int> {};

TEST_P(HelpViewerUnknown, OpensTheContentsPage)
{
    EXPECT_EQ(qb::helpPageUrl(GetParam()), qb::helpContentsUrl());
    qb::HelpWindow *window = qb::showHelp(GetParam());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentPage(), qb::helpContentsUrl());
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Quillbook Help"));
}

// Zero, a negative number, gaps in the numbering and a very large number all count as unknown.
INSTANTIATE_TEST_SUITE_P(Contexts, HelpViewerUnknown, ::testing::Values(0, -1, 14, 25, 100000));

TEST_F(HelpViewer, ShowHelpOpensOneNonModalWindowOnThePageAndReusesIt)
{
    qb::HelpWindow *window = qb::showHelp(42);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->currentPage(), qb::helpPageUrl(42));
    EXPECT_EQ(window->pageTitle(), QStringLiteral("The Quillbook window"));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("The Quillbook window")));
    EXPECT_FALSE(window->browser()->toPlainText().isEmpty());

    // A second request returns the same window and moves it to the new page.
    EXPECT_EQ(qb::showHelp(71), window);
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Paragraph"));
    EXPECT_EQ(qb::showHelpContents(), window);
    EXPECT_EQ(window->currentPage(), qb::helpContentsUrl());
    EXPECT_EQ(qb::helpWindow(), window);
}

TEST_F(HelpViewer, AHelpWindowAskedForByADialogBelongsToIt)
{
    // Deleting the dialog also deletes its child help window, after which helpWindow() reports
    // none.
    auto *dialog = new QDialog;
    dialog->setModal(true);
    qb::HelpWindow *window = qb::showHelp(35, dialog);
    EXPECT_EQ(window->parentWidget(), dialog);
    EXPECT_TRUE(window->isWindow());
    delete dialog;
    EXPECT_EQ(qb::helpWindow(), nullptr);
}

TEST_F(HelpViewer, ClickingALinkFollowsHelpPagesAndHandsOtherLinksToTheDesktop)
{
    qb::ScopedShellRecorder shell;
    qb::HelpWindow *window = qb::showHelpContents();
    // A relative link resolves to a help page and opens in the window. The mailto link leaves the
    // page unchanged and is passed to the shell, which ScopedShellRecorder records instead of
    // opening.
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("time-zones.html")));
    EXPECT_EQ(window->currentPage(), qb::helpPageUrl(48));

    emit window->browser()->anchorClicked(QUrl(QStringLiteral("mailto:help@veltrane.com")));
    EXPECT_EQ(window->currentPage(), qb::helpPageUrl(48));
    EXPECT_EQ(shell.openedTargets(), QStringList{QStringLiteral("mailto:help@veltrane.com")});
}

} // namespace
