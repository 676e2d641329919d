#include "mail/MailHeaderForm.h"

#include "platform/system/HelpViewer.h"
#include "shell/DialogPlacement.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

constexpr int HelpContext = 24;
// Header lines run long (Received:, DKIM-Signature:); show a good part of them.
constexpr QSize MemoSize(560, 320);

} // namespace

TmheaderForm::TmheaderForm(const QString &head, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"mheaderForm"_s);
    setWindowTitle(u"Header"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"mhMemo"_s);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setMinimumSize(MemoSize);
    m_memo->setReadOnly(true);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_memo->setPlainText(head);

    m_close = new QPushButton(u"Close"_s, this);
    m_close->setObjectName(u"mhOKButton"_s);
    m_close->setDefault(true);
    m_help = new QPushButton(u"Help"_s, this);
    m_help->setObjectName(u"mhHelpButton"_s);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(HelpContext, this); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);

    setFixedSize(sizeHint());
    m_close->setFocus();
    centreOnScreen(*this);
}

} // namespace qb
