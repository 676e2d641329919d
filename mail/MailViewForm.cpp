/*
 * Builds read-only text dialogs: layOutViewDialog puts Close and Help buttons under any content
 * widget, and MailTextViewForm places a non-wrapping, selectable plain-text view above them, at
 * least memoSize large, then fixes the dialog at its size hint and centres it.
 */
#include "mail/MailViewForm.h"

#include "platform/system/HelpViewer.h"
#include "shell/DialogPlacement.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

ViewButtons layOutViewDialog(QDialog &dialog, QWidget *content, const QString &closeName, const QString &helpName,
                             int helpContext)
{
    auto *close = new QPushButton(QStringLiteral("Close"), &dialog);
    close->setObjectName(closeName);
    // Close is the default button, so Enter closes the dialog through accept().
    close->setDefault(true);
    auto *help = new QPushButton(QStringLiteral("Help"), &dialog);
    help->setObjectName(helpName);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    // The dialog is the connection's context, so the connection, and the reference the lambda
    // holds, end with the dialog.
    QObject::connect(help, &QPushButton::clicked, &dialog, [&dialog, helpContext] { showHelp(helpContext, &dialog); });

    auto *buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(&dialog);
    // Stretch 1 gives the content all extra height above the button row.
    layout->addWidget(content, 1);
    layout->addLayout(buttons);
    return {close, help};
}

MailTextViewForm::MailTextViewForm(const Names &names, const QString &caption, const QString &text, int helpContext,
                                   QSize memoSize, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(names.form));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QString::fromLatin1(names.memo));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setMinimumSize(memoSize);
    m_memo->setReadOnly(true);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_memo->setPlainText(text);

    m_buttons = layOutViewDialog(*this, m_memo, QString::fromLatin1(names.close), QString::fromLatin1(names.help),
                                 helpContext);
    // Fixed at the size hint, which includes the memo's minimum size and the buttons, so the user
    // cannot resize it.
    setFixedSize(sizeHint());
    // Focus starts on Close rather than the text, so Enter closes at once.
    m_buttons.close->setFocus();
    centreOnScreen(*this);
}

} // namespace qb
