/*
 * Routes every message box through one function, which either hands the request to an installed
 * responder or shows a real modal QMessageBox. The responder is kept in a function-local static,
 * so setMessageBoxResponder and messageBoxResponder let a test swap it and later put back the
 * earlier one.
 */
#include "platform/system/MessageBox.h"

#include <QGuiApplication>
#include <QAbstractButton>
#include <QMessageBox>

namespace qb {

namespace {
MessageBoxResponder &responder()
{
    static MessageBoxResponder installed;
    return installed;
}
} // namespace

QMessageBox::StandardButton messageBox(const QString &caption, const QString &text,
                                       QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons, QWidget *parent)
{
    return messageBox(MessageBoxCall{caption, text, icon, buttons, {}}, parent);
}

QMessageBox::StandardButton messageBox(const MessageBoxCall &call, QWidget *parent)
{
    // An empty std::function tests false, so a real box appears only when no responder is
    // installed.
    if (const MessageBoxResponder &answer = responder())
        return answer(call);

    QMessageBox box(call.icon, call.caption, call.text, call.buttons, parent);
    for (auto it = call.buttonTexts.begin(); it != call.buttonTexts.end(); ++it) {
        // box.button returns null for a button that is not in call.buttons, so a text given for
        // such a button is ignored.
        if (QAbstractButton *button = box.button(it.key()))
            button->setText(it.value());
    }
    box.setWindowModality(Qt::ApplicationModal);
    // exec returns the value of the standard button pressed, so the cast maps it back.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void showErrorBox(const QString &text, QWidget *parent)
{
    QString caption = QGuiApplication::applicationDisplayName();
    if (caption.isEmpty())
        caption = QCoreApplication::applicationName();
    messageBox(caption, text, QMessageBox::Critical, QMessageBox::Ok, parent);
}

void setMessageBoxResponder(MessageBoxResponder newResponder)
{
    responder() = std::move(newResponder);
}

MessageBoxResponder messageBoxResponder()
{
    return responder();
}

} // namespace qb
