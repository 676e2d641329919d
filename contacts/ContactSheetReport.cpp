#include "contacts/ContactSheetReport.h"

#include "platform/db/Table.h"
#include "shell/ReportPage.h"

namespace qb {

namespace {

// One line of the sheet: its top in millimetres from the paper's corner, the bold label
// ending at LabelRight (none for the further lines of an address) and the field beside it.
struct SheetLine {
    qreal top;
    const char *label;
    const char *field;
};

constexpr SheetLine SheetLines[] = {
    {21.2, "Name", "NAME"},
    {29.6, "Birth date", "BIRTHDAY"},
    {38.1, "Company", "COMPANY"},
    {46.6, "Home phone 1", "H_PHONE1"},
    {55.0, "Home phone 2", "H_PHONE2"},
    {63.5, "Business phone 1", "C_PHONE1"},
    {72.0, "Business phone 2", "C_PHONE2"},
    {82.6, "Phone", "P_PHONE"},
    {91.0, "Abonent", "P_ABONENT"},
    {99.5, "E-Mail", "P_EMAIL"},
    {110.1, "E-Mail", "EMAIL"},
    {118.5, "URL", "URL"},
    {129.1, "Home address", "H_INDEX"},
    {137.6, nullptr, "H_COUNTRY"},
    {146.1, nullptr, "H_CITY"},
    {154.5, nullptr, "H_ADRESS"},
    {165.1, "Business address", "C_INDEX"},
    {173.6, nullptr, "C_COUNTRY"},
    {182.0, nullptr, "C_CITY"},
    {190.5, nullptr, "C_ADRESS"},
};

// The pager lines are headed by "Pager" on the line of its phone.
constexpr qreal PagerTop = 82.6;
constexpr qreal PagerLeft = 25.4;

constexpr qreal LabelRight = 57.9;
constexpr qreal ValueLeft = 61.4;
constexpr qreal LineHeight = 4.5;
constexpr qreal PointSize = 10;

} // namespace

bool printContactSheet(const Table &contacts, QPrinter &printer)
{
    if (contacts.isEmpty())
        return false;

    ReportPage page(printer, QStringLiteral("Contact sheet"));
    if (!page.begin())
        return false;

    const QFont labelFont = ReportPage::sansSerif(PointSize, QFont::Bold);
    const QFont valueFont = ReportPage::sansSerif(PointSize);
    const qreal labelLeft = ReportPage::Margin;
    const qreal valueWidth = ReportPage::PaperWidth - ReportPage::Margin - ValueLeft;

    page.setFont(labelFont);
    page.text(QRectF(PagerLeft, PagerTop, LabelRight - PagerLeft, LineHeight), QStringLiteral("Pager"));
    for (const SheetLine &line : SheetLines) {
        if (line.label) {
            page.setFont(labelFont);
            page.text(QRectF(labelLeft, line.top, LabelRight - labelLeft, LineHeight),
                      QString::fromLatin1(line.label), Qt::AlignRight);
        }
        page.setFont(valueFont);
        const int field = contacts.fieldIndex(QString::fromLatin1(line.field));
        page.text(QRectF(ValueLeft, line.top, valueWidth, LineHeight), contacts.text(field));
    }
    return page.end();
}

} // namespace qb
