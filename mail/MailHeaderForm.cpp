#include "mail/MailHeaderForm.h"

namespace qb {

// Header lines run long (Received:, DKIM-Signature:); show a good part of them.
TmheaderForm::TmheaderForm(const QString &head, QWidget *parent)
    : MailTextViewForm({"mheaderForm", "mhMemo", "mhOKButton", "mhHelpButton"}, QStringLiteral("Header"), head, 24,
                       QSize(560, 320), parent)
{
}

} // namespace qb
