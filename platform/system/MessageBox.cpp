#include "platform/system/MessageBox.h"

#include <QGuiApplication>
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
    if (const MessageBoxResponder &answer = responder())
        return answer(MessageBoxCall{caption, text, icon, buttons});

    QMessageBox box(icon, caption, text, buttons, parent);
    box.setWindowModality(Qt::ApplicationModal);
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
