#pragma once

#include "mail/MailViewForm.h"

namespace qb {

// A message body read as KOI8-R text (see Koi8View.h), to read and copy from. The body itself
// is not changed.
class TmKOIForm : public MailTextViewForm {
    Q_OBJECT

public:
    explicit TmKOIForm(const QString &body, QWidget *parent = nullptr);
};

} // namespace qb
