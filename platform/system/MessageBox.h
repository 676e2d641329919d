#pragma once

#include <QMap>
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace qb {

// Every message box of the programs goes through messageBox(), so tests can answer them.
struct MessageBoxCall {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Own captions for some of the buttons (a choice that Yes and No would not make clear).
    QMap<QMessageBox::StandardButton, QString> buttonTexts;
};

using MessageBoxResponder = std::function<QMessageBox::StandardButton(const MessageBoxCall &)>;

// Shows a modal box (or asks the installed responder) and returns the button pressed.
QMessageBox::StandardButton messageBox(const QString &caption, const QString &text,
                                       QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QWidget *parent = nullptr);

// The same with every detail of the box in `call`.
QMessageBox::StandardButton messageBox(const MessageBoxCall &call, QWidget *parent = nullptr);

// The application's standard error box: caption = application title, error icon, OK.
void showErrorBox(const QString &text, QWidget *parent = nullptr);

// Installs a responder that answers instead of a real box; an empty one restores real boxes.
void setMessageBoxResponder(MessageBoxResponder responder);

// The responder in force (empty when real boxes are shown), so it can be restored later.
MessageBoxResponder messageBoxResponder();

} // namespace qb
