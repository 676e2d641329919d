/*
 * Checks the printed contact sheet by printing to a PDF in a scratch folder and reading it back.
 * The current contact's fields must come out as label-and-value lines on one page, at fixed
 * millimetre positions. Empty fields leave bare labels, an unposted edit is printed and kept, and
 * long values stop at the margin. With no contact, or with a failing printer, nothing is printed
 * and the contact is left untouched.
 */
#include "ContactsFixture.h"

#include "contacts/ContactSheetReport.h"
#include "data/TableSchemas.h"
#include "shell/CurrentPrinter.h"
#include "support/PdfText.h"

#include <QDir>
#include <QLocale>
#include <QPrinter>
#include <QRectF>

namespace {

// --- reading the printed PDF back ------------------------------------------------------------

using qbtest::PdfPage;
using qbtest::PdfWord;
using qbtest::pdfLines;
using qbtest::pdfWords;

// --- the sheet ---------------------------------------------------------------------------------

struct SheetLine {
    double top;             // millimetres from the paper's top edge
    const char *label;      // "" for the further lines of an address
    const char *field;
    const char *value;      // one the test gives the contact
};

// One row per sheet line, in printed order. The same table seeds the full contact and builds the
// expected text and positions. The Birth date row has no value text because it is seeded as a
// date.
const SheetLine sheet[] = {
    {21.2, "Name", "NAME", "Иван Петров"},
    {29.6, "Birth date", "BIRTHDAY", nullptr},
    {38.1, "Company", "COMPANY", "Nordlicht GmbH"},
    {46.6, "Home phone 1", "H_PHONE1", "(040)555-1234"},
    {55.0, "Home phone 2", "H_PHONE2", "(040)555-2345"},
    {63.5, "Business phone 1", "C_PHONE1", "(040)555-9876"},
    {72.0, "Business phone 2", "C_PHONE2", "(040)555-8765"},
    {82.6, "Phone", "P_PHONE", "555-0100"},
    {91.0, "Abonent", "P_ABONENT", "4711"},
    {99.5, "E-Mail", "P_EMAIL", "pager@example.org"},
    {110.1, "E-Mail", "EMAIL", "ivan@example.org"},
    {118.5, "URL", "URL", "www.example.org"},
    {129.1, "Home address", "H_INDEX", "20095"},
    {137.6, "", "H_COUNTRY", "Germany"},
    {146.1, "", "H_CITY", "Hamburg"},
    {154.5, "", "H_ADRESS", "Elbchaussee 12"},
    {165.1, "Business address", "C_INDEX", "10115"},
    {173.6, "", "C_COUNTRY", "Deutschland"},
    {182.0, "", "C_CITY", "Berlin"},
    {190.5, "", "C_ADRESS", "Unter den Linden 5"},
};

const QDate birthday(1980, 4, 12);

QString valueText(const SheetLine &line)
{
    // The birth date is expected in the current locale's short date format; it is the only row
    // without a fixed value.
    return line.value ? QString::fromUtf8(line.value) : QLocale().toString(birthday, QLocale::ShortFormat);
}

class ContactSheetTest : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        // The program's current printer is redirected to a PDF file, so every print path in the
        // tests lands there.
        pdf = qbtest::makeScratchDir(QStringLiteral("printed")) + QStringLiteral("/sheet.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }

    // The contacts file the program finds at its start: one record per entry, of field
    // names and values.
    void seedContacts(const QList<QList<std::pair<QString, QVariant>>> &records)
    {
        // The file is built outside the program and saved where the program loads its contacts at
        // start, so seeding must come before startContacts().
        qb::Table file(qb::schemas::contacts());
        for (const auto &record : records) {
            file.append();
            for (const auto &[field, value] : record)
                file.setValue(field, value);
            file.post();
        }
        file.saveToFile(installDir + QLatin1Char('/') + QLatin1String(qb::schemas::ContactsFile));
    }

    // Two contacts; the second in name order has every field of the sheet filled and is current.
    void startWithFullContact()
    {
        QList<std::pair<QString, QVariant>> full;
        for (const SheetLine &line : sheet)
            full.append({QString::fromLatin1(line.field),
                         line.value ? QVariant(QString::fromUtf8(line.value)) : QVariant(birthday)});
        // The second record holds only a name.
        seedContacts({full, {{QStringLiteral("NAME"), QStringLiteral("Anna Berg")}}});
        startContacts();
        // Moves to the last record in name order, which is the full contact.
        table().last();
    }

    static QString printedLine(const SheetLine &line)
    {
        // Trimming drops the space left by an empty label, so address continuation lines read as
        // the value alone.
        return (QString::fromLatin1(line.label) + QLatin1Char(' ') + valueText(line)).trimmed();
    }

    QPrinter &printer = qb::currentPrinter();
    QString pdf;
};

} // namespace

TEST_F(ContactSheetTest, PrintPutsTheCurrentContactAloneOnOnePage)
{
    startWithFullContact();
    // The record number is kept to show that printing does not move the cursor.
    const int current = table().recNo();
    ASSERT_EQ(currentName(), QStringLiteral("Иван Петров"));

    click("ContactsReportButton");

    QStringList expected;
    for (const SheetLine &line : sheet) {
        // "Pager" heads the line of its phone.
        const bool pager = QString::fromLatin1(line.field) == u"P_PHONE";
        expected << (pager ? QStringLiteral("Pager ") : QString()) + printedLine(line);
    }
    const QList<QStringList> pages = pdfLines(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], expected);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(table().recNo(), current);
    EXPECT_EQ(table().state(), qb::TableState::Browse);

    // The main menu's item prints the same sheet.
    ASSERT_TRUE(QFile::remove(pdf));
    // The file was removed first, so equal lines prove that the menu item wrote a new PDF.
    action("MMPrintContactItem")->trigger();
    EXPECT_EQ(pdfLines(pdf), pages);
}

TEST_F(ContactSheetTest, LabelsEndAndValuesStartWhereTheSheetPutsThem)
{
    startWithFullContact();
    click("ContactsReportButton");

    const QList<PdfPage> pages = pdfWords(pdf);
    ASSERT_EQ(pages.size(), 1);
    const PdfPage &page = pages[0];
    // A word's top in the PDF depends on the font's ascent: a little more room than sideways.
    constexpr double XTolerance = 0.5;
    constexpr double YTolerance = 1.0;
    // Keeps only matches whose top lies within 1 mm of the row; labels such as E-Mail occur twice
    // and are told apart this way.
    const auto onLine = [&page](const QString &text, double top) {
        QList<PdfWord> found;
        for (const PdfWord &w : page.find(text)) {
            if (std::abs(w.mm.top() - top) < YTolerance)
                found << w;
        }
        return found;
    };
    for (const SheetLine &line : sheet) {
        SCOPED_TRACE(line.field);
        const QList<PdfWord> value = onLine(valueText(line), line.top);
        ASSERT_EQ(value.size(), 1);
        // Values all start at one column, 61.4 mm, while labels end right-aligned at 57.9 mm.
        EXPECT_NEAR(value[0].mm.left(), 61.4, XTolerance);
        if (*line.label) {
            const QList<PdfWord> label = onLine(QString::fromLatin1(line.label), line.top);
            ASSERT_EQ(label.size(), 1);
            EXPECT_NEAR(label[0].mm.right(), 57.9, XTolerance);
        }
    }
    const QList<PdfWord> pager = onLine(QStringLiteral("Pager"), 82.6);
    ASSERT_EQ(pager.size(), 1);
    // The Pager heading stands further left, at 25.4 mm, on the pager phone line.
    EXPECT_NEAR(pager[0].mm.left(), 25.4, XTolerance);
}

TEST_F(ContactSheetTest, EmptyFieldsLeaveTheirLabelsAlone)
{
    seedContacts({{{QStringLiteral("NAME"), QStringLiteral("Anna Berg")}}});
    startContacts();
    click("ContactsReportButton");

    const QList<QStringList> pages = pdfLines(pdf);
    ASSERT_EQ(pages.size(), 1);
    QStringList expected{QStringLiteral("Name Anna Berg")};
    for (const SheetLine &line : sheet) {
        // Every labelled line except Name appears as the bare label, the pager line reads Pager
        // Phone, and address continuation lines vanish.
        if (*line.label && QString::fromLatin1(line.field) != u"NAME")
            expected << (QString::fromLatin1(line.field) == u"P_PHONE" ? QStringLiteral("Pager Phone")
                                                                        : QString::fromLatin1(line.label));
    }
    EXPECT_EQ(pages[0], expected);
}

TEST_F(ContactSheetTest, AContactBeingEditedIsPrintedAsItStandsAndStaysInEditing)
{
    startWithFullContact();
    // Sets a value without posting it, so the table stays in Edit.
    table().setValue(u"COMPANY", QStringLiteral("Typed, not posted"));

    click("ContactsReportButton");

    const QList<QStringList> pages = pdfLines(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Company Typed, not posted")));
    EXPECT_EQ(table().state(), qb::TableState::Edit);
    EXPECT_EQ(table().value(u"COMPANY").toString(), QStringLiteral("Typed, not posted"));
}

TEST_F(ContactSheetTest, AValueTooLongForTheLineIsCutAtTheMargin)
{
    // A 255-character address: a 17-character phrase repeated 15 times.
    seedContacts({{{QStringLiteral("NAME"), QStringLiteral("Anna Berg")},
                   {QStringLiteral("H_ADRESS"), QStringLiteral("Long street name ").repeated(15)}}});
    startContacts();
    click("ContactsReportButton");

    const QList<PdfPage> pages = pdfWords(pdf);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_FALSE(pages[0].find(QStringLiteral("Long street")).isEmpty());
    // No printed word may end more than 200.5 mm from the left edge.
    for (const PdfWord &word : pages[0].words)
        EXPECT_LE(word.mm.right(), 200.5) << qPrintable(word.text);
}

TEST_F(ContactSheetTest, WithoutAContactNothingIsPrinted)
{
    startContacts();
    EXPECT_FALSE(isOn("ContactsReportButton"));
    // Called directly as well, so the refusal does not rest on the disabled button.
    EXPECT_FALSE(qb::printContactSheet(table(), printer));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ContactSheetTest, APrinterThatCannotPrintIsReportedAndTheContactIsLeftAsItWas)
{
    startWithFullContact();
    // Blocks the output path so that printing fails.
    ASSERT_TRUE(qbtest::blockFile(pdf));

    click("ContactsReportButton");

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    EXPECT_EQ(table().state(), qb::TableState::Browse);
    EXPECT_EQ(currentName(), QStringLiteral("Иван Петров"));
    // Both contacts remain, and the full one stays current, in Browse.
    EXPECT_EQ(table().recordCount(), 2);
}

// Not a check: prints a sample sheet for a person to look at. Run with
// --gtest_also_run_disabled_tests; the PDF file goes to the system's temporary folder.
TEST_F(ContactSheetTest, DISABLED_PrintSample)
{
    startWithFullContact();
    // Overrides the scratch output with a file in the temporary folder.
    printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("report-contact.pdf")));
    click("ContactsReportButton");
}
