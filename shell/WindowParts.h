#pragma once

class QAction;
class QDialog;
class QFrame;
class QLayout;
class QPushButton;
class QIcon;
class QMenu;
class QToolBar;
class QToolButton;
class QString;
class QWidget;

// Building blocks the module windows and note panels lay themselves out with.
namespace qb::parts {

// A flat tool button with a picture and a hint (tool tip and status bar), added to `bar`. It
// takes no focus, so clicking it leaves the focus in the editor.
QToolButton *addToolButton(QToolBar *bar, const char *name, const QIcon &icon, const char *hint);
QToolButton *addToolButton(QToolBar *bar, const QString &name, const QIcon &icon, const QString &hint);

// A named menu item whose hint shows in the status bar.
QAction *addMenuItem(QMenu *menu, const char *name, const char *caption, const char *hint);
QAction *addMenuItem(QMenu *menu, const QString &name, const char *caption, const QString &hint);

// A cool bar: bands stacked top to bottom.
QWidget *coolBar(const char *name);
// A band of a cool bar: a raised strip holding one control.
QFrame *coolBarBand(QWidget *content, QWidget *parent);

// The OK, Cancel and Help buttons of a dialog, named as given. OK is the default button; Cancel
// rejects the dialog and Help opens the help page `helpContext`. What OK does is the dialog's.
struct DialogButtons {
    QPushButton *ok;
    QPushButton *cancel;
    QPushButton *help;
};
DialogButtons addDialogButtons(QDialog *dialog, const char *okName, const char *cancelName, const char *helpName,
                               int helpContext);
// Lays a dialog out: its fields at the left, the buttons stacked at the right.
void layOutDialog(QDialog *dialog, QLayout *fields, const DialogButtons &buttons);

} // namespace qb::parts
