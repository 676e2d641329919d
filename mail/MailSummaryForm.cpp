#include "mail/MailSummaryForm.h"

#include "mail/MailViewForm.h"
#include "shell/DialogPlacement.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <array>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

constexpr int HelpContext = 46;
constexpr std::array<int, 3> ColumnWidths{166, 169, 94};
constexpr int RowHeight = 18;
constexpr int VisibleRows = 12;

// A header text shows on one line: a folded one is unfolded, and any other line break (only
// hostile mail has them) becomes a space rather than a row too tall to read.
QString oneLine(QString text)
{
    static const QRegularExpression fold(u"\\r?\\n(?=[ \\t])"_s);
    static const QRegularExpression breaks(u"[\\r\\n\\t]"_s);
    return text.remove(fold).replace(breaks, u" "_s);
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

TmSummaryForm::TmSummaryForm(const QList<MailboxRow> &rows, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"mSummaryForm"_s);
    setWindowTitle(u"Mailbox contents"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(u"msGrid"_s);
    m_grid->setColumnCount(int(ColumnWidths.size()));
    m_grid->setHorizontalHeaderLabels({u"From"_s, u"Subject"_s, u"Size"_s});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    QHeaderView *titles = m_grid->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSectionsMovable(false);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    for (int column = 0; column < int(ColumnWidths.size()); ++column)
        m_grid->setColumnWidth(column, ColumnWidths[column]);
    QHeaderView *rowsHeader = m_grid->verticalHeader();
    rowsHeader->setMinimumSectionSize(RowHeight);
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowsHeader->setDefaultSectionSize(RowHeight);

    // Wide enough for the three columns and a vertical scroll bar, high enough for a dozen rows.
    const int frame = 2 * m_grid->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    int columns = 0;
    for (int width : ColumnWidths)
        columns += width;
    m_grid->setMinimumSize(columns + scrollBar + frame,
                           titles->sizeHint().height() + VisibleRows * RowHeight + scrollBar + frame);

    fill(rows);

    const ViewButtons buttons = layOutViewDialog(*this, m_grid, u"msOKButton"_s, u"msHelpButton"_s, HelpContext);
    m_close = buttons.close;
    m_help = buttons.help;

    setFixedSize(sizeHint());
    m_grid->setFocus();
    centreOnScreen(*this);
}

void TmSummaryForm::fill(const QList<MailboxRow> &rows)
{
    // The grid always has a row under its titles, even for an empty mailbox.
    m_grid->setRowCount(qMax(1, int(rows.size())));
    for (int row = 0; row < rows.size(); ++row) {
        const MailboxRow &message = rows.at(row);
        m_grid->setItem(row, 0, cell(oneLine(message.from)));
        m_grid->setItem(row, 1, cell(oneLine(message.subject)));
        m_grid->setItem(row, 2, cell(QString::number(message.size), Qt::AlignRight | Qt::AlignVCenter));
    }
    // The first message starts selected; the empty row of an empty mailbox is not worth it.
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

} // namespace qb
