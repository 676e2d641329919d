/*
 * Checks the printed day list by printing to a PDF file and reading it back. `qb::printDayList` is
 * given a table, a day and the shared printer, and the PDF is read back as text lines with
 * `pdfLines`, as word boxes in millimetres with `pdfWords`, and as pixels with `pdftoppm` for
 * ruled lines that have no text. The fixture gives each test a freshly loaded store and points the
 * current printer at a new scratch PDF. It also records message boxes, so tests can check that
 * nothing was reported or that exactly one error was.
 */
#include "calendar/DayListReport.h"
#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "platform/system/MessageBoxRecorder.h"
#include "shell/CurrentPrinter.h"
#include "support/PdfText.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QTime>
#include <gtest/gtest.h>

using qb::DataStore;

namespace {

// --- reading the printed PDF back ------------------------------------------------------------

using qbtest::PdfPage;
using qbtest::PdfWord;
using qbtest::pdfLines;
using qbtest::pdfWords;

// The first page rendered in grey at `dpi`.
QImage renderFirstPage(const QString &path, int dpi)
{
    // pdftoppm adds ".png" to this base name itself when -singlefile is given, which is why the
    // image is loaded from `out + ".png"` below.
    const QString out = qbtest::makeScratchDir(QStringLiteral("rendered")) + QStringLiteral("/page");
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), path, out});
    // A failure is recorded but the image is still returned; if no file was written, it is a null
    // QImage and later size checks fail instead of crashing here.
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        ADD_FAILURE() << "pdftoppm (poppler-utils) could not render " << qPrintable(path);
    return QImage(out + QStringLiteral(".png"));
}

// The dark stretches of the pixel row at `y` millimetres, as [left, right] in millimetres.
QList<std::pair<double, double>> darkStretches(const QImage &page, int dpi, double y)
{
    // At 200 dpi this is about 7.874 px per mm, so y = 20 mm reads pixel row 157.
    const double pxPerMm = dpi / 25.4;
    const int row = int(y * pxPerMm);
    QList<std::pair<double, double>> stretches;
    int start = -1;
    // The loop runs one step past the last column and treats that step as light, so a stretch that
    // reaches the right edge is still closed and appended.
    for (int x = 0; x <= page.width(); ++x) {
        // Grey below 128 counts as dark. Anti-aliased edges can therefore shift a stretch's ends
        // by a pixel, which the 0.5 mm tolerance absorbs.
        const bool dark = x < page.width() && qGray(page.pixel(x, row)) < 128;
        if (dark && start < 0)
            start = x;
        if (!dark && start >= 0) {
            stretches.append({start / pxPerMm, x / pxPerMm});
            start = -1;
        }
    }
    return stretches;
}

// Millimetres of the layout: bands 5.8 mm high stacked from the 10 mm margin, texts 1.1 mm
// below a band's top. Where the PDF puts a word's top depends on the font's ascent, so
// vertical positions get a little more room than horizontal ones.
constexpr double Margin = 10.0;
constexpr double Band = 5.8;
constexpr double TextTop = 1.1;
constexpr double XTolerance = 0.5;
constexpr double YTolerance = 1.0;

// The expected top of the text in band `band`: band 0 (title) gives 11.1 mm, band 1 (column
// header) 16.9 mm, band 2 (first record) 22.7 mm.
double bandTop(int band) { return Margin + band * Band + TextTop; }

// --- the fixture -------------------------------------------------------------------------------

class DayListReportTest : public ::testing::Test {
protected:
    // The store is loaded from a freshly prepared installation folder, so every test starts with
    // empty tables. The printer is the process-wide current printer, so its output file is reset
    // for each test.
    void SetUp() override
    {
        const QString installDir = qbtest::makeScratchDir(QStringLiteral("install"));
        ASSERT_TRUE(qb::prepareInstallationFolder(installDir).ok);
        store.loadAll(installDir);
        pdf = qbtest::makeScratchDir(QStringLiteral("printed")) + QStringLiteral("/day.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }

    // An invalid `time` leaves TIME unset, which is how the to-do rows are added. Each call posts,
    // so the record is stored and not left in an edit state.
    void add(qb::Table &table, QDate date, const QString &subject, QTime time = {}, bool done = false)
    {
        table.append();
        table.setValue(u"DATE", date);
        table.setValue(u"SUBJECT", subject);
        if (time.isValid())
            table.setValue(u"TIME", time);
        table.setValue(u"DONE", done);
        table.post();
    }

    // The report's date line is compared against the default locale's short format, so the
    // expectations follow whatever locale the test runs in.
    static QString dateText(QDate date) { return QLocale().toString(date, QLocale::ShortFormat); }

    const QDate day{2000, 3, 5};
    const QDate otherDay{2000, 3, 6};
    DataStore store;
    QPrinter &printer = qb::currentPrinter();
    QString pdf;
    qb::ScopedMessageBoxRecorder boxes;
};

} // namespace

// Events are added out of time order and with another day in between. The printout must keep the
// table's order (14:00, 09:30, 08:00), include the finished Dentist event, and leave out the other
// day.
TEST_F(DayListReportTest, TheScheduleListsTheDaysEventsInTheTablesOrderWithoutTouchingTheTable)
{
    qb::Table &schedule = store.scheduleTable();
    add(schedule, day, QStringLiteral("Lunch with Anna"), QTime(14, 0));
    add(schedule, otherDay, QStringLiteral("Not this day"), QTime(9, 0));
    add(schedule, day, QStringLiteral("Dentist"), QTime(9, 30), true);
    add(schedule, day, QStringLiteral("Встреча в офисе"), QTime(8, 0));
    // The window shows the day with the cursor on an event whose subject is being typed.
    schedule.setFilter(QStringLiteral("DATE='%1'").arg(qb::Table::dateLiteral(day)));
    // The cursor is moved and SUBJECT changed without posting, so the table is in Edit. The
    // expected lines show the posted subject "Dentist", not the typed text.
    schedule.moveTo(1);
    schedule.setValue(u"SUBJECT", QStringLiteral("Typed, not posted"));

    EXPECT_TRUE(qb::printDayList(schedule, day, printer));

    const QList<QStringList> pages = pdfLines(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], (QStringList{dateText(day), QStringLiteral("Time Event"),
                                     QStringLiteral("14:00 Lunch with Anna"), QStringLiteral("09:30 Dentist"),
                                     QStringLiteral("08:00 Встреча в офисе"), QStringLiteral("Page 1")}));
    EXPECT_TRUE(boxes.isEmpty());
    // Printing must not post, cancel or move the pending edit. The record count of 3 is the
    // filtered view of the day.
    EXPECT_EQ(schedule.state(), qb::TableState::Edit);
    EXPECT_EQ(schedule.recNo(), 1);
    EXPECT_EQ(schedule.value(u"SUBJECT").toString(), QStringLiteral("Typed, not posted"));
    EXPECT_EQ(schedule.recordCount(), 3);
}

// The to-do table has no time column in the report: the header is just "Event", each line is the
// subject alone, and finished items are still listed.
TEST_F(DayListReportTest, TheToDoListPrintsSubjectsOnly)
{
    qb::Table &todo = store.toDoTable();
    add(todo, day, QStringLiteral("Buy stamps"));
    add(todo, otherDay, QStringLiteral("Not this day"));
    add(todo, day, QStringLiteral("Call the plumber"), {}, true);

    EXPECT_TRUE(qb::printDayList(todo, day, printer));

    const QList<QStringList> pages = pdfLines(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], (QStringList{dateText(day), QStringLiteral("Event"), QStringLiteral("Buy stamps"),
                                     QStringLiteral("Call the plumber"), QStringLiteral("Page 1")}));
}

// Each case prints two records and measures where every part lands. The schedule has a Time column
// at 0.3 mm and Event at 21.7 mm from the margin; the to-do list has only Event at 0.3 mm.
TEST_F(DayListReportTest, BandsSitWhereTheLayoutPutsThem)
{
    struct Case {
        DataStore::TableId table;
        QList<std::pair<QString, double>> headings;     // word and its left edge in the band
        double subjectLeft;
        bool withTime;
    };
    const Case cases[] = {
        {DataStore::Schedule, {{QStringLiteral("Time"), 0.3}, {QStringLiteral("Event"), 21.7}}, 21.2, true},
        {DataStore::ToDo, {{QStringLiteral("Event"), 0.3}}, 0.3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        qb::Table &table = store.table(c.table);
        add(table, day, QStringLiteral("First"), c.withTime ? QTime(7, 45) : QTime());
        add(table, day, QStringLiteral("Second"), c.withTime ? QTime(8, 15) : QTime());
        ASSERT_TRUE(qb::printDayList(table, day, printer));

        const QList<PdfPage> pages = pdfWords(pdf);
        ASSERT_EQ(pages.size(), 1);
        const PdfPage &page = pages[0];
        // The report prints on A4 (210 x 297 mm) regardless of the printer's page.
        EXPECT_NEAR(page.mm.width(), 210.0, 0.5);
        EXPECT_NEAR(page.mm.height(), 297.0, 0.5);

        // Title band: the date centred, 1.1 mm below the top margin.
        const QList<PdfWord> date = page.find(dateText(day));
        ASSERT_EQ(date.size(), 1);
        // Centred between the 10 mm margins of a 210 mm page means a centre at 105 mm.
        EXPECT_NEAR(date[0].mm.center().x(), 105.0, XTolerance);
        EXPECT_NEAR(date[0].mm.top(), bandTop(0), YTolerance);

        // Column header band.
        for (const auto &[text, left] : c.headings) {
            const QList<PdfWord> heading = page.find(text);
            ASSERT_EQ(heading.size(), 1) << qPrintable(text);
            EXPECT_NEAR(heading[0].mm.left(), Margin + left, XTolerance) << qPrintable(text);
            EXPECT_NEAR(heading[0].mm.top(), bandTop(1), YTolerance) << qPrintable(text);
        }

        // A line under each heading, below its text and within its band.
        double headingBottom = 0;
        for (const auto &[text, left] : c.headings)
            headingBottom = std::max(headingBottom, page.find(text).value(0).mm.bottom());
        const QImage rendered = renderFirstPage(pdf, 200);
        QList<std::pair<double, double>> under;
        // Scans down from the lowest heading's bottom in 0.05 mm steps until a pixel row has dark
        // pixels, stopping at the header band's bottom (21.6 mm). That first dark row is taken to
        // be the underline.
        for (double y = headingBottom; y < Margin + 2 * Band && under.isEmpty(); y += 0.05)
            under = darkStretches(rendered, 200, y);
        ASSERT_EQ(under.size(), c.headings.size());
        for (qsizetype i = 0; i < under.size(); ++i) {
            EXPECT_NEAR(under[i].first, Margin + c.headings[i].second, XTolerance);
            // The underline of a heading that is not last ends at 10 + 0.3 + 18.8 = 29.1 mm. The
            // last one runs to the right margin at 200 mm.
            const double right = i + 1 < under.size() ? Margin + 0.3 + 18.8 : 200.0;
            EXPECT_NEAR(under[i].second, right, XTolerance);
        }

        // One detail band per record.
        const QString subjects[] = {QStringLiteral("First"), QStringLiteral("Second")};
        const QString times[] = {QStringLiteral("07:45"), QStringLiteral("08:15")};
        for (int i = 0; i < 2; ++i) {
            const QList<PdfWord> subject = page.find(subjects[i]);
            ASSERT_EQ(subject.size(), 1);
            EXPECT_NEAR(subject[0].mm.left(), Margin + c.subjectLeft, XTolerance);
            // Detail bands follow the header band, so record i has its text top at bandTop(2 + i):
            // 22.7 mm, then 28.5 mm.
            EXPECT_NEAR(subject[0].mm.top(), bandTop(2 + i), YTolerance);
            if (c.withTime) {
                const QList<PdfWord> time = page.find(times[i]);
                ASSERT_EQ(time.size(), 1);
                EXPECT_NEAR(time[0].mm.left(), Margin + 0.3, XTolerance);
                // The time and subject share a band, so their tops must agree closely (0.1 mm),
                // more tightly than the font-dependent YTolerance.
                EXPECT_NEAR(time[0].mm.top(), subject[0].mm.top(), 0.1);
            }
        }

        // Page footer: right-aligned in the last band above the bottom margin.
        const QList<PdfWord> pageWord = page.find(QStringLiteral("Page"));
        // Searching for the word "1" relies on no other word on the page being exactly "1".
        const QList<PdfWord> number = page.find(QStringLiteral("1"));
        ASSERT_EQ(pageWord.size(), 1);
        ASSERT_EQ(number.size(), 1);
        EXPECT_NEAR(number[0].mm.right(), 200.0, XTolerance);
        // The footer is the last band above the bottom margin: its text top is 297 - 10 - 5.8 +
        // 1.1 = 282.3 mm.
        EXPECT_NEAR(pageWord[0].mm.top(), 297.0 - Margin - Band + TextTop, YTolerance);
        EXPECT_LT(pageWord[0].mm.right(), number[0].mm.left());
        // Emptying the table keeps its records out of later cases in this test.
        table.emptyTable();
    }
}

TEST_F(DayListReportTest, ADayTooLongForOnePageGoesOnOverSeveralWithHeaderAndFooterOnEach)
{
    qb::Table &schedule = store.scheduleTable();
    QStringList expected;
    // Sixty records are more than one page holds. The times step backwards through the hours, e.g.
    // i = 0 gives 23:00, i = 25 gives 22:25, so the expected order can only come from the table
    // order.
    for (int i = 0; i < 60; ++i) {
        // Deliberately not in time order: the table's order is what counts.
        const QTime time(23 - i % 24, i % 60);
        const QString subject = QStringLiteral("Event number %1").arg(i + 1);
        add(schedule, day, subject, time);
        expected << time.toString(QStringLiteral("hh:mm")) + QLatin1Char(' ') + subject;
    }

    ASSERT_TRUE(qb::printDayList(schedule, day, printer));

    const QList<QStringList> pages = pdfLines(pdf);
    ASSERT_GE(pages.size(), 2);
    QStringList printed;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        QStringList lines = pages[p];
        // Only the first page carries the date title. Every page repeats the column header and
        // ends with its own page number.
        if (p == 0) {
            EXPECT_EQ(lines.takeFirst(), dateText(day));
        }
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("Time Event"));
        EXPECT_EQ(lines.takeLast(), QStringLiteral("Page %1").arg(p + 1));
        EXPECT_FALSE(lines.isEmpty());
        EXPECT_FALSE(lines.contains(dateText(day)));
        printed << lines;
    }
    // All pages' detail lines together must equal every record exactly once, in order, with none
    // dropped or repeated at a page break.
    EXPECT_EQ(printed, expected);

    // No record runs into the footer band.
    const double footerTop = 297.0 - Margin - Band;
    const QList<PdfPage> words = pdfWords(pdf);
    for (int p = 0; p < words.size(); ++p) {
        for (const PdfWord &word : words[p].words) {
            const bool footer = (word.text == QStringLiteral("Page") || word.text == QString::number(p + 1))
                                && word.mm.top() > footerTop;
            if (!footer) {
                EXPECT_LT(word.mm.bottom(), footerTop + 0.2) << qPrintable(word.text);
            }
        }
    }
}

TEST_F(DayListReportTest, ALongSubjectWrapsWithinItsColumnAndPushesTheNextEventDown)
{
    struct Case {
        DataStore::TableId table;
        double subjectLeft;
        QString subject;
    };
    // One case wraps at spaces in a long sentence. The other is a single 200-character word with
    // no space, which must be broken inside the word.
    const QString words = QStringLiteral("Review the quarterly figures with the whole team and prepare "
                                         "the slides for the board meeting including the budget for "
                                         "next year, the hiring plan, the office move and the new "
                                         "supplier contracts that still wait for a signature today");
    const QString oneWord = QString(200, QLatin1Char('x'));
    const Case cases[] = {
        {DataStore::Schedule, 21.2, words},
        {DataStore::ToDo, 0.3, words},
        {DataStore::Schedule, 21.2, oneWord},
        {DataStore::ToDo, 0.3, oneWord},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << ' ' << c.subject.left(10).toStdString());
        qb::Table &table = store.table(c.table);
        const bool schedule = c.table == DataStore::Schedule;
        add(table, day, c.subject, schedule ? QTime(10, 0) : QTime());
        add(table, day, QStringLiteral("Afterwards"), schedule ? QTime(11, 0) : QTime());
        ASSERT_TRUE(qb::printDayList(table, day, printer));

        const QList<PdfPage> pages = pdfWords(pdf);
        ASSERT_EQ(pages.size(), 1);
        // Subject words are taken as those whose top lies from the first detail band (less the
        // tolerance) down to just above "Afterwards". The time is excluded by its ':'.
        const double firstTop = bandTop(2) - YTolerance;
        QList<double> lineTops;
        double subjectBottom = 0;
        const QList<PdfWord> next = pages[0].find(QStringLiteral("Afterwards"));
        ASSERT_EQ(next.size(), 1);
        for (const PdfWord &word : pages[0].words) {
            // The subject's words: below the header, above the next event, not the time.
            const bool subject = word.mm.top() >= firstTop && word.mm.top() < next[0].mm.top() - 0.1
                                 && !word.text.contains(QLatin1Char(':'));
            if (!subject)
                continue;
            EXPECT_GE(word.mm.left(), Margin + c.subjectLeft - XTolerance) << qPrintable(word.text);
            EXPECT_LE(word.mm.right(), 200.0 + XTolerance) << qPrintable(word.text);
            // Tops are compared exactly, so words on one wrapped line must share an identical top.
            // At least two distinct tops show the subject took more than one line.
            if (!lineTops.contains(word.mm.top()))
                lineTops << word.mm.top();
            subjectBottom = std::max(subjectBottom, word.mm.bottom());
        }
        EXPECT_GE(lineTops.size(), 2);
        // The next event must start below the subject's last line, i.e. the wrapped subject's band
        // grew and pushed it down.
        EXPECT_GT(next[0].mm.top(), subjectBottom);
        // Nothing of the subject is lost at the breaks.
        const QString printed = pdfLines(pdf).value(0).join(QString()).remove(QLatin1Char(' '));
        EXPECT_TRUE(printed.contains(QString(c.subject).remove(QLatin1Char(' '))));
        table.emptyTable();
    }
}

TEST_F(DayListReportTest, AnEmptyDayPrintsNothing)
{
    // For each table there is one record on another day and one unposted record on the printed
    // day. The unposted record must not count, so nothing is printed.
    for (DataStore::TableId id : {DataStore::Schedule, DataStore::ToDo}) {
        SCOPED_TRACE(id);
        qb::Table &table = store.table(id);
        const QTime time = id == DataStore::Schedule ? QTime(9, 0) : QTime();
        add(table, otherDay, QStringLiteral("Another day"), time);
        // A new event still being typed on the day is not one yet.
        table.append();
        table.setValue(u"DATE", day);
        table.setValue(u"SUBJECT", QStringLiteral("Not posted"));

        EXPECT_FALSE(qb::printDayList(table, day, printer));
        // No output file is created at all, and no message box is shown for the empty day.
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_TRUE(boxes.isEmpty());
        // The unposted record is still being inserted after the call; cancel() discards it before
        // the next table is tried.
        EXPECT_EQ(table.state(), qb::TableState::Insert);
        table.cancel();
    }
}

TEST_F(DayListReportTest, APrinterThatCannotPrintIsReportedAndTheTableIsLeftAsItWas)
{
    qb::Table &todo = store.toDoTable();
    add(todo, day, QStringLiteral("Buy stamps"));
    // With the output path blocked, printing fails. The failure must be reported in exactly one
    // critical message box, while the table keeps its record and stays in Browse.
    ASSERT_TRUE(qbtest::blockFile(pdf));

    EXPECT_FALSE(qb::printDayList(todo, day, printer));

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    EXPECT_EQ(todo.recordCount(), 1);
    EXPECT_EQ(todo.state(), qb::TableState::Browse);
    // The printer can print again once the way is clear.
    ASSERT_TRUE(qbtest::unblockFile(pdf));
    // After unblocking, the same printer succeeds, and the box count staying at 1 shows no further
    // message was raised.
    EXPECT_TRUE(qb::printDayList(todo, day, printer));
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(DayListReportTest, ThePrintersOwnPageSettingsComeBackAfterTheReport)
{
    // The printer is given settings unlike the report's: Letter, landscape, odd margins, 3 copies
    // and a document name. The report must still print A4 portrait and then restore all of these.
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8),
                             QPageLayout::Millimeter);
    printer.setPageLayout(letter);
    printer.setCopyCount(3);
    printer.setDocName(QStringLiteral("earlier job"));
    add(store.toDoTable(), day, QStringLiteral("Buy stamps"));

    ASSERT_TRUE(qb::printDayList(store.toDoTable(), day, printer));

    const QList<PdfPage> pages = pdfWords(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].mm.width(), 210.0, 0.5);
    EXPECT_NEAR(pages[0].mm.height(), 297.0, 0.5);
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(letter));
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_FALSE(printer.fullPage());
    EXPECT_EQ(printer.docName(), QStringLiteral("earlier job"));
}

// Not a check: prints a sample schedule and to-do list for a person to look at. Run with
// --gtest_also_run_disabled_tests; the PDF files go to the system's temporary folder.
TEST_F(DayListReportTest, DISABLED_PrintSamples)
{
    const char *subjects[] = {"Breakfast with the team", "Dentist", "Call the bank about the new account",
                              "Review the quarterly figures with the whole team and prepare the slides for the "
                              "board meeting including the budget for next year and the hiring plan",
                              "Pick up the children", "Встреча в офисе"};
    // Times cycle from 07:00 to 18:xx in 15-minute steps. Every third schedule event and every
    // fourth to-do item is marked done, so both looks appear in the samples.
    for (int i = 0; i < 70; ++i) {
        const QString subject = QString::fromUtf8(subjects[i % 6]);
        add(store.scheduleTable(), day, subject, QTime(7 + i % 12, (i * 15) % 60), i % 3 == 0);
        add(store.toDoTable(), day, subject, {}, i % 4 == 0);
    }
    for (auto [id, name] : {std::pair{DataStore::Schedule, "schedule"}, std::pair{DataStore::ToDo, "todo"}}) {
        const QString file = QStringLiteral("report-%1.pdf").arg(QLatin1String(name));
        printer.setOutputFileName(QDir::temp().filePath(file));
        EXPECT_TRUE(qb::printDayList(store.table(id), day, printer));
    }
}
