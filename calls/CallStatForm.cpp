/*
 * Builds the read-only statistics dialog over the call table: a grid, bound through the dialog's
 * own DataSource, showing the statistics columns, with Close and Help buttons. The dialog has a
 * fixed size. The last column is stretched to fill what the fixed columns and a scroll bar leave,
 * once after the layout is activated and again whenever the grid's model resets.
 */
#include "calls/CallStatForm.h"

#include "calls/CallsColumns.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DataSource.h"
#include "platform/system/HelpViewer.h"
#include "shell/DialogPlacement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr int HelpContext = 38;
constexpr QSize DialogSize(680, 380);
// What the columns before Abonent take.
constexpr int OtherColumns = 394;

} // namespace

TCallStatForm::TCallStatForm(Table &calls, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CallStatForm"));
    setWindowTitle(QStringLiteral("Statistics"));
    // A fixed dialog border: no resizing, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The data source is parented to the dialog and goes with it.
    m_source = new DataSource(&calls, this);
    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("CStatDBGrid"));
    m_grid->setOptions(DBGrid::Titles | DBGrid::ColumnLines | DBGrid::RowLines | DBGrid::RowSelect
                       | DBGrid::AlwaysShowSelection);
    m_grid->setReadOnly(true);
    m_grid->setDataSource(m_source);
    m_grid->setColumns(statisticsColumns());
    // Rows are at least 19 pixels, or the font's height plus 4 when that is more.
    m_grid->verticalHeader()->setDefaultSectionSize(qMax(19, m_grid->fontMetrics().height() + 4));

    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("CStatOKButton"));
    // As the default button, Close is what Enter presses.
    m_close->setDefault(true);
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setObjectName(QStringLiteral("CStatHelpButton"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(HelpContext, this); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    setFixedSize(DialogSize);
    // Activating the layout first gives the grid its final width before the last column is fitted
    // to it.
    layout->activate();
    fitAbonentColumn();
    // A reset of the grid gives the columns their designed widths again.
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, &TCallStatForm::fitAbonentColumn);
    m_close->setFocus();
    centreOnScreen(*this);
}

void TCallStatForm::fitAbonentColumn()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int last = m_grid->model()->columnCount() - 1;
    // Nothing is sized without columns. Otherwise 394 is 86 + 64 + 64 + 80 + 100, the widths
    // before Abonent; for example, a 660-pixel grid with a 17-pixel scroll bar leaves 249. 40 is
    // the floor.
    if (last >= 0)
        m_grid->setColumnWidth(last, qMax(40, m_grid->width() - scrollBar - OtherColumns));
}

} // namespace qb
