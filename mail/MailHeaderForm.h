#pragma once

#include "mail/MailViewForm.h"

namespace qb {

// The header lines of a received message, to read and copy from.
class TmheaderForm : public MailTextViewForm {
    Q_OBJECT

public:
    explicit TmheaderForm(const QString &head, QWidget *parent = nullptr);
};

} // namespace qb
