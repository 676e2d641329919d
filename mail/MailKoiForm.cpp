/*
 * Opens the shared text view form on a message body passed through koi8rAsWindows1251, titled as a
 * KOI8-R message.
 */
#include "mail/MailKoiForm.h"

#include "mail/Koi8View.h"

namespace qb {

TmKOIForm::TmKOIForm(const QString &body, QWidget *parent)
    : MailTextViewForm({"mKOIForm", "mKOIMemo", "mKOIOKButton", "mKOIHelpButton"}, QStringLiteral("KOI8-R message"),
                       koi8rAsWindows1251(body), 24, QSize(560, 320), parent)
{
}

} // namespace qb
