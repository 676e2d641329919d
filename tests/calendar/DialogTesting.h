#pragma once

#include "platform/system/HelpViewer.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

// Helpers for the calendar's dialogs in the offscreen platform.
namespace dialogtest {

template <class T>
T *child(const QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no child " << name;
    return found;
}

// Shows the dialog as exec() would and waits until it has the focus, so that focus moves can
// be seen.
inline bool showActive(QDialog &dialog)
{
    dialog.show();
    dialog.activateWindow();
    return qbtest::waitUntil([&] { return QApplication::activeWindow() == &dialog; });
}

// Clicks near the left edge, where a radio button's indicator is: only its indicator and text
// take clicks, not the whole width the layout gives it.
inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(qMin(8, button->width() / 2), button->height() / 2));
}

// The Help button opens the help window on the dialog's page.
inline void expectHelpOpens(QAbstractButton *help, int context)
{
    click(help);
    ASSERT_NE(qb::helpWindow(), nullptr);
    EXPECT_EQ(qb::helpWindow()->currentPage(), qb::helpPageUrl(context));
    qb::helpWindow()->close();
}

// The window has a title and a close box, and no buttons to minimise or maximise it.
inline void expectDialogFrame(const QWidget &dialog)
{
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

inline void expectCentredOnScreen(const QWidget &dialog)
{
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QPoint offset = dialog.geometry().center() - centre;
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

} // namespace dialogtest
