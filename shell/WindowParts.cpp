/*
 * Small factory functions for the controls the windows share: flat tool buttons and menu items
 * that carry a hint, a bar of raised bands stacked vertically, and the OK, Cancel and Help column
 * of dialogs. The object names they set let the rest of the program and tests find the controls.
 * The const char* overloads convert with fromLatin1 and forward to the QString ones. A dialog is
 * built by calling addDialogButtons first and then layOutDialog with its own fields layout.
 */
#include "shell/WindowParts.h"

#include "platform/system/HelpViewer.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb::parts {

QToolButton *addToolButton(QToolBar *bar, const QString &name, const QIcon &icon, const QString &hint)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setIcon(icon);
    // Auto-raise draws the button flat until the mouse is over it.
    button->setAutoRaise(true);
    button->setToolTip(hint);
    // Setting the status tip as well shows the hint in the status bar while hovering.
    button->setStatusTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

QToolButton *addToolButton(QToolBar *bar, const char *name, const QIcon &icon, const char *hint)
{
    return addToolButton(bar, QString::fromLatin1(name), icon, QString::fromLatin1(hint));
}

QAction *addMenuItem(QMenu *menu, const QString &name, const char *caption, const QString &hint)
{
    QAction *item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(name);
    item->setStatusTip(hint);
    item->setToolTip(hint);
    return item;
}

QAction *addMenuItem(QMenu *menu, const char *name, const char *caption, const char *hint)
{
    return addMenuItem(menu, QString::fromLatin1(name), caption, QString::fromLatin1(hint));
}

QWidget *coolBar(const char *name)
{
    // The bar has no parent; the caller must add it to a widget or layout to give it an owner.
    auto *bar = new QWidget;
    bar->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // Bands sit 1 px apart with no margin around the stack.
    layout->setSpacing(1);
    return bar;
}

QFrame *coolBarBand(QWidget *content, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *layout = new QHBoxLayout(frame);
    // Keeps 2 px left and right and 1 px above and below the control.
    layout->setContentsMargins(2, 1, 2, 1);
    layout->addWidget(content);
    return frame;
}

DialogButtons addDialogButtons(QDialog *dialog, const char *okName, const char *cancelName, const char *helpName,
                               int helpContext)
{
    const auto button = [dialog](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, dialog);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    DialogButtons buttons{button(okName, QStringLiteral("OK")), button(cancelName, QStringLiteral("Cancel")),
                          button(helpName, QStringLiteral("Help"))};
    buttons.ok->setDefault(true);
    // Only Cancel and Help are connected; what OK does is left to the dialog.
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // With the dialog as context, the Help connection ends when the dialog is destroyed.
    QObject::connect(buttons.help, &QPushButton::clicked, dialog,
                     [dialog, helpContext] { showHelp(helpContext, dialog); });
    return buttons;
}

void layOutDialog(QDialog *dialog, QLayout *fields, const DialogButtons &buttons)
{
    auto *column = new QVBoxLayout;
    column->addWidget(buttons.ok);
    column->addWidget(buttons.cancel);
    column->addWidget(buttons.help);
    // The stretch below the buttons keeps them at the top of the column.
    column->addStretch(1);
    // Passing the dialog installs this layout as the dialog's layout.
    auto *layout = new QHBoxLayout(dialog);
    // Stretch factor 1 gives the fields all extra width, while the button column keeps its natural
    // size.
    layout->addLayout(fields, 1);
    layout->addSpacing(8);
    layout->addLayout(column);
}

} // namespace qb::parts
