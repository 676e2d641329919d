/*
 * Builds the index bar from an inner panel of letter buttons between an up and a down arrow.
 * SetIndexes recreates one button per letter, and SetVSize sizes the panel to whole buttons and
 * moves the down arrow under it. The arrows rotate button texts, not buttons, and
 * m_selectedPosition follows the rotated highlight. A held arrow repeats through m_repeatTimer in
 * the direction of m_repeatUp.
 */
#include "components/TVertIndexBar.h"

#include "components/Bevel.h"
#include "components/IndexBarButtons.h"
#include "components/IndexBarPanel.h"

#include <QPainter>
#include <QTimer>

namespace qb {

namespace {

constexpr int EdgeMargin = 3;            // left of every button; top of the up arrow and the letters
constexpr int InnerPanelTop = 20;
constexpr int InnerPanelFrame = 4;       // inner panel height beyond its visible letters
constexpr int DownArrowGap = 22;         // down arrow top below the inner panel's height
constexpr int MinimumFitHeight = 44;
constexpr int BarFrame = 45;             // bar height beyond its visible letters

} // namespace

TVertIndexBar::TVertIndexBar(QWidget *parent)
    : QWidget(parent)
    , m_color(palette().color(QPalette::Button))
    , m_innerPanel(new TIndexInnerPanel(this))
    , m_upButton(new TIndexArrowButton(true, this))
    , m_downButton(new TIndexArrowButton(false, this))
    , m_repeatTimer(new QTimer(this))
{
    m_innerPanel->setObjectName(QStringLiteral("IndexPanel"));
    m_upButton->setObjectName(QStringLiteral("UpButton"));
    m_downButton->setObjectName(QStringLiteral("DownButton"));

    // Up arrow at (3, 3); the panel starts at y 20 with only its 4-pixel frame, and the bar starts
    // 45 high, with no letters visible.
    m_upButton->setGeometry(EdgeMargin, EdgeMargin, ArrowWidth, ArrowHeight);
    m_innerPanel->setGeometry(0, InnerPanelTop, BarWidth, InnerPanelFrame);
    m_downButton->resize(ArrowWidth, ArrowHeight);
    placeDownButton();
    resize(BarWidth, BarFrame);
    m_verticalSize = BarFrame;

    m_repeatTimer->setInterval(RepeatIntervalMs);
    connect(m_repeatTimer, &QTimer::timeout, this, &TVertIndexBar::TimerDing);

    // Press starts the repeat, release stops it, and the click that ends the press is one more
    // step, so a short click moves the letters by exactly one.
    connect(m_upButton, &QAbstractButton::pressed, this, &TVertIndexBar::StartTimerUp);
    connect(m_downButton, &QAbstractButton::pressed, this, &TVertIndexBar::StartTimerDown);
    // released() also covers the pointer sliding off a held arrow; letGo() a release outside it.
    for (TIndexArrowButton *arrow : {m_upButton, m_downButton}) {
        connect(arrow, &QAbstractButton::released, this, &TVertIndexBar::StopTimer);
        connect(arrow, &TIndexArrowButton::letGo, this, &TVertIndexBar::StopTimer);
    }
    connect(m_upButton, &QAbstractButton::clicked, this, &TVertIndexBar::UpButtonsPress);
    connect(m_downButton, &QAbstractButton::clicked, this, &TVertIndexBar::DownButtonsPress);
}

TVertIndexBar::~TVertIndexBar() = default;

void TVertIndexBar::SetBevelInner(TBevelCut bevel)
{
    m_bevelInner = bevel;
    update();
}

void TVertIndexBar::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    update();
}

QColor TVertIndexBar::Color() const
{
    if (m_parentColor && parentWidget())
        return parentWidget()->palette().color(parentWidget()->backgroundRole());
    return m_color;
}

void TVertIndexBar::SetColor(const QColor &color)
{
    m_color = color;
    m_parentColor = false;
    update();
}

void TVertIndexBar::SetParentColor(bool parentColor)
{
    if (parentColor && parentWidget())
        m_color = parentWidget()->palette().color(parentWidget()->backgroundRole());
    m_parentColor = parentColor;
    update();
}

void TVertIndexBar::SetIndexes(const QString &indexes)
{
    // Cut to 70 letters first, so there are never more than MaxLetters buttons.
    m_indexes = indexes.left(MaxLetters);

    // Deleted later: the old buttons may be the ones whose click led here.
    for (TIndexLetterButton *button : std::as_const(m_buttons)) {
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    // The highlighted button is gone with the others.
    m_selectedPosition = -1;

    for (int i = 0; i < m_indexes.size(); ++i) {
        auto *button = new TIndexLetterButton(m_innerPanel);
        button->setObjectName(QStringLiteral("IndexButton%1").arg(i));
        // Each button sits 20 pixels below the last; the buttons past the panel's height are
        // clipped by it, not hidden.
        button->setGeometry(EdgeMargin, i * LetterSide + EdgeMargin, LetterSide, LetterSide);
        button->setText(QString(m_indexes.at(i)));
        button->setLetterColor(m_normalColor);
        button->SetTag(i);
        // The lambda captures the button, so ButtonsPress gets it directly rather than through
        // sender().
        connect(button, &QAbstractButton::clicked, this, [this, button] { ButtonsPress(button); });
        button->show();
        m_buttons.append(button);
    }
}

void TVertIndexBar::SetUpHint(const QString &hint)
{
    m_upHint = hint;
    m_upButton->setToolTip(hint);
}

void TVertIndexBar::SetDownHint(const QString &hint)
{
    m_downHint = hint;
    m_downButton->setToolTip(hint);
}

void TVertIndexBar::SetVSize(int height)
{
    if (height < MinimumFitHeight || m_buttons.isEmpty())
        height = MinimumFitHeight;
    // E.g. a height of 150 with 10 letters gives (150 - 44) / 20 = 5 visible buttons and a bar 5 *
    // 20 + 45 = 145 high; below 44, or with no letters, 0 are visible and the bar is 45 high.
    const int visible = std::min((height - MinimumFitHeight) / LetterSide, LetterCount());

    const int barHeight = visible * LetterSide + BarFrame;
    resize(width(), barHeight);
    m_verticalSize = barHeight;

    // In that example the panel is 5 * 20 + 4 = 104 high, and the down arrow goes to y 104 + 22 =
    // 126.
    m_innerPanel->resize(m_innerPanel->width(), visible * LetterSide + InnerPanelFrame);
    placeDownButton();
    // Layouts then re-read sizeHint, which returns the stored m_verticalSize.
    updateGeometry();
}

TIndexLetterButton *TVertIndexBar::letterButton(int position) const
{
    return position >= 0 && position < m_buttons.size() ? m_buttons.at(position) : nullptr;
}

QSize TVertIndexBar::sizeHint() const
{
    return {BarWidth, m_verticalSize};
}

void TVertIndexBar::ButtonsPress(QAbstractButton *button)
{
    auto *pressed = qobject_cast<TIndexLetterButton *>(button);
    // Ignores buttons that are no longer in m_buttons, such as old ones awaiting deleteLater, and
    // buttons with empty text.
    if (!pressed || !m_buttons.contains(pressed) || pressed->text().isEmpty())
        return;

    for (TIndexLetterButton *each : std::as_const(m_buttons)) {
        each->setLetterColor(Qt::black);
        each->setMarked(false);
    }
    pressed->setLetterColor(m_selectColor);
    pressed->setMarked(true);
    // Tag is the fixed position, which the arrows leave alone as texts rotate.
    m_selectedPosition = pressed->Tag();

    const QChar letter = pressed->text().at(0);
    // A repeated click on the same letter re-highlights it but raises nothing.
    if (letter != m_index) {
        m_index = letter;
        IndexChange();
    }
}

void TVertIndexBar::UpButtonsPress()
{
    const int count = LetterCount();
    if (count == 0)
        return;
    const QString last = m_buttons.at(count - 1)->text();
    // Texts shift down: A B C D on four buttons become D A B C after one step.
    for (int i = count - 1; i > 0; --i)
        m_buttons.at(i)->setText(m_buttons.at(i - 1)->text());
    m_buttons.at(0)->setText(last);

    // The highlight moves with its letter: from position 3 of 4, (3 + 1) % 4 = 0.
    if (m_selectedPosition >= 0)
        moveHighlight((m_selectedPosition + 1) % count);
}

void TVertIndexBar::DownButtonsPress()
{
    const int count = LetterCount();
    if (count == 0)
        return;
    const QString first = m_buttons.at(0)->text();
    for (int i = 0; i < count - 1; ++i)
        m_buttons.at(i)->setText(m_buttons.at(i + 1)->text());
    m_buttons.at(count - 1)->setText(first);

    // Adding count first keeps the value non-negative: from 0 of 4, (0 + 4 - 1) % 4 = 3.
    if (m_selectedPosition >= 0)
        moveHighlight((m_selectedPosition + count - 1) % count);
}

void TVertIndexBar::moveHighlight(int to)
{
    // Called only with a highlight present; the old button goes back to NormalColor.
    TIndexLetterButton *from = m_buttons.at(m_selectedPosition);
    from->setLetterColor(m_normalColor);
    from->setMarked(false);
    m_selectedPosition = to;
    TIndexLetterButton *target = m_buttons.at(to);
    target->setLetterColor(m_selectColor);
    target->setMarked(true);
}

void TVertIndexBar::StartTimerUp()
{
    m_repeatUp = true;
    // start() restarts a running timer, so each press waits a full interval before its first
    // repeat.
    m_repeatTimer->start();
}

void TVertIndexBar::StartTimerDown()
{
    m_repeatUp = false;
    m_repeatTimer->start();
}

void TVertIndexBar::StopTimer()
{
    m_repeatTimer->stop();
}

void TVertIndexBar::TimerDing()
{
    // Each tick is one step in the direction of the arrow pressed last.
    if (m_repeatUp)
        UpButtonsPress();
    else
        DownButtonsPress();
}

void TVertIndexBar::IndexChange()
{
    // The callback runs before the signal, and both see the updated m_index.
    if (m_onIndexChange)
        m_onIndexChange(this);
    emit indexChanged(m_index);
}

void TVertIndexBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect area = rect();
    p.fillRect(area, Color());
    // The outer ring comes first, on the bar's edge; bvSpace leaves a blank pixel, and bvNone
    // takes no room.
    for (TBevelCut bevel : {m_bevelOuter, m_bevelInner}) {
        if (bevel == bvLowered || bevel == bvRaised)
            drawBevelRing(p, area, bevel == bvRaised, palette());
        else if (bevel == bvSpace)
            area.adjust(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth);
    }
}

void TVertIndexBar::placeDownButton()
{
    // Depends on the panel's current height, so it must run after every panel resize.
    m_downButton->move(EdgeMargin, m_innerPanel->height() + DownArrowGap);
}

} // namespace qb
