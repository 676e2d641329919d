#include "mail/MailAttachForm.h"

#include "shell/DialogPlacement.h"
#include "shell/WindowParts.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

constexpr int HelpContext = 20;
// Room for a few full paths without scrolling sideways.
constexpr QSize MemoSize(400, 220);

} // namespace

TmattachForm::TmattachForm(const QString &attachments, bool outgoing, std::function<QStringList()> chooseFiles,
                           QWidget *parent)
    : QDialog(parent), m_chooseFiles(std::move(chooseFiles))
{
    setObjectName(u"mattachForm"_s);
    setWindowTitle(u"Attachment"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"maMemo"_s);
    // One path per line, however long: scroll sideways rather than wrap.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setMinimumSize(MemoSize);
    m_memo->setPlainText(attachments);
    m_memo->setReadOnly(!outgoing);
    if (!outgoing)
        m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    const parts::DialogButtons buttons =
        parts::addDialogButtons(this, "maOKButton", "maCancelButton", "maHelpButton", HelpContext);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    m_cancel->setEnabled(outgoing);
    m_file = new QPushButton(u"Attach..."_s, this);
    m_file->setObjectName(u"maFileButton"_s);
    m_file->setEnabled(outgoing && bool(m_chooseFiles));

    auto *column = new QVBoxLayout;
    column->addWidget(m_ok);
    column->addWidget(m_cancel);
    column->addWidget(m_help);
    column->addStretch(1);
    column->addWidget(m_file);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addSpacing(8);
    layout->addLayout(column);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_file, &QPushButton::clicked, this, &TmattachForm::maFileButtonClick);

    setFixedSize(sizeHint());
    // A list being written is typed into at once; one that is only shown is closed with Enter.
    if (outgoing)
        m_memo->setFocus();
    else
        m_ok->setFocus();
    centreOnScreen(*this);
}

QString TmattachForm::text() const
{
    return m_memo->toPlainText();
}

void TmattachForm::maFileButtonClick()
{
    const QStringList files = m_chooseFiles();
    if (files.isEmpty())
        return;
    // Each file on a line of its own, after what is there; kept in the editor's undo.
    QString added;
    const QString current = m_memo->toPlainText();
    if (!current.isEmpty() && !current.endsWith(u'\n'))
        added += u'\n';
    added += files.join(u'\n');
    QTextCursor cursor(m_memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(added);
    m_memo->setTextCursor(cursor);
}

} // namespace qb
