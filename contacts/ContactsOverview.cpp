/*
 * Builds the overview page as a horizontal splitter of two columns that must stay row-aligned. For
 * each row from contactsOverviewRows(), the label column gets an Edit button and a bold caption,
 * and the value column gets one data-bound text line per field; both widgets get the same fixed
 * height. Separator rules are likewise added to both columns at one height, and a trailing stretch
 * keeps the rows packed at the top. The label column's width is kept in m_labelWidth, updated
 * whenever the handle is dragged and applied by setLabelWidth.
 */
#include "contacts/ContactsOverview.h"

#include "contacts/ContactsGlyphs.h"
#include "platform/dbui/DBText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

namespace {

// A row's height comes from its line count: rowHeight(2) is 2 * 18 + 4 = 40 pixels. The label row
// and the value row both use it, so the two columns line up.
constexpr int LineHeight = 18;
constexpr int RowPadding = 4;
constexpr int RuleHeight = 9;

int rowHeight(int lines)
{
    return lines * LineHeight + RowPadding;
}

QVBoxLayout *columnLayout(QWidget *column)
{
    auto *layout = new QVBoxLayout(column);
    // Both columns get the same margins and zero spacing, so equal fixed row heights put each
    // label beside its values.
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    return layout;
}

} // namespace

ContactsOverview::ContactsOverview(DataSource *source, QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("ContactsOverviewSplitter"));
    // Dragging the handle can never shrink either column to nothing.
    setChildrenCollapsible(false);
    setHandleWidth(3);

    m_labels = new QWidget(this);
    m_labels->setObjectName(QStringLiteral("COverviewLPanel"));
    m_values = new QWidget(this);
    m_values->setObjectName(QStringLiteral("COverviewRPanel"));
    // A narrow column cuts its labels rather than refusing the stored width.
    m_labels->setMinimumWidth(24);
    m_values->setMinimumWidth(24);
    columnLayout(m_labels);
    columnLayout(m_values);
    addWidget(m_labels);
    addWidget(m_values);
    // On resize the label column keeps its width, and the value column takes all the extra space.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);

    // A rule goes into both columns, before or after a row as that row asks, so the columns stay
    // level.
    for (const OverviewRow &row : contactsOverviewRows()) {
        if (row.ruleAbove)
            addRule();
        addRow(row, source);
        if (row.ruleBelow)
            addRule();
    }
    static_cast<QVBoxLayout *>(m_labels->layout())->addStretch(1);
    static_cast<QVBoxLayout *>(m_values->layout())->addStretch(1);

    // Follows the user's drag; sizes().value(0, ...) keeps the old width if there is no first
    // pane. The setLabelWidth call after it applies the default of 170.
    connect(this, &QSplitter::splitterMoved, this, [this] { m_labelWidth = sizes().value(0, m_labelWidth); });
    setLabelWidth(m_labelWidth);
}

void ContactsOverview::setLabelWidth(int width)
{
    m_labelWidth = width;
    // Before the splitter is laid out its own width may be tiny, so the total is at least the
    // label width + 200. With 170 and a 0-wide splitter, the sizes become {170, 200}.
    const int total = qMax(this->width(), width + 200);
    setSizes({width, total - width});
}

void ContactsOverview::addRow(const OverviewRow &row, DataSource *source)
{
    const int height = rowHeight(int(row.fields.size()));

    auto *labelRow = new QWidget(m_labels);
    labelRow->setFixedHeight(height);
    auto *labelLayout = new QHBoxLayout(labelRow);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->setSpacing(4);

    auto *ball = new QToolButton(labelRow);
    ball->setObjectName(QString::fromLatin1(row.ball));
    ball->setAutoRaise(true);
    ball->setIcon(contactsGlyph(ContactsGlyph::EditBall));
    ball->setIconSize(QSize(16, 16));
    ball->setFixedSize(20, 20);
    ball->setToolTip(QStringLiteral("Edit"));
    ball->setStatusTip(QStringLiteral("Edit"));
    ball->setCursor(Qt::PointingHandCursor);
    ball->setFocusPolicy(Qt::NoFocus);
    // The row is captured by value, so the signal carries this row's fields and names after the
    // loop has moved on.
    connect(ball, &QToolButton::clicked, this, [this, row] { emit editRequested(row); });

    auto *label = new QLabel(QString::fromLatin1(row.label), labelRow);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    labelLayout->addWidget(ball, 0, Qt::AlignTop);
    labelLayout->addWidget(label, 1, Qt::AlignTop);
    labelLayout->setAlignment(label, Qt::AlignTop);
    // Fixed at 20, the height of the Edit button, so both sit together at the top of the row.
    label->setFixedHeight(20);
    m_labels->layout()->addWidget(labelRow);

    auto *valueRow = new QWidget(m_values);
    valueRow->setFixedHeight(height);
    auto *valueLayout = new QVBoxLayout(valueRow);
    valueLayout->setContentsMargins(0, 1, 0, 0);
    valueLayout->setSpacing(0);
    for (const QString &field : row.fields) {
        // One DBText per field, each LineHeight tall, is bound to the data source by field name
        // and can be selected with the mouse.
        auto *value = new DBText(valueRow);
        value->setObjectName(QStringLiteral("COverview%1Text").arg(field));
        value->bind(source, field);
        value->setFixedHeight(LineHeight);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        valueLayout->addWidget(value);
    }
    valueLayout->addStretch(1);
    m_values->layout()->addWidget(valueRow);
}

void ContactsOverview::addRule()
{
    // One rule per column, each of the same fixed height, so the rows below stay level.
    for (QWidget *column : {m_labels, m_values}) {
        auto *rule = new QFrame(column);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        rule->setFixedHeight(RuleHeight);
        column->layout()->addWidget(rule);
    }
}

} // namespace qb
