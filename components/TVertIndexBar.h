#pragma once

#include <QChar>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QTimer;

namespace qb {

class TIndexArrowButton;
class TIndexInnerPanel;
class TIndexLetterButton;

// A narrow vertical column of one-letter buttons between an up and a down arrow. Clicking a
// letter chooses it and tells the owner; when the column is too short for every letter, the
// arrows rotate the letters through the visible buttons, and holding an arrow repeats it.
class TVertIndexBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(QString Indexes READ Indexes WRITE SetIndexes)
    Q_PROPERTY(QColor SelectColor READ SelectColor WRITE SetSelectColor)
    Q_PROPERTY(QColor NormalColor READ NormalColor WRITE SetNormalColor)
    Q_PROPERTY(QString UpHint READ UpHint WRITE SetUpHint)
    Q_PROPERTY(QString DownHint READ DownHint WRITE SetDownHint)
    Q_PROPERTY(QChar Index READ Index NOTIFY indexChanged)
    Q_PROPERTY(int VerticalSize READ VerticalSize WRITE SetVSize)

public:
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)

    using TNotifyEvent = std::function<void(QObject *sender)>;

    static constexpr int MaxLetters = 70;
    static constexpr int BarWidth = 26;
    static constexpr int LetterSide = 20;
    static constexpr int ArrowWidth = 20;
    static constexpr int ArrowHeight = 16;
    static constexpr int RepeatIntervalMs = 100;

    explicit TVertIndexBar(QWidget *parent = nullptr);
    ~TVertIndexBar() override;

    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);

    int Left() const { return x(); }
    void SetLeft(int left) { move(left, y()); }
    int Top() const { return y(); }
    void SetTop(int top) { move(x(), top); }

    // The face colour; with ParentColor on, the parent's background colour is used instead.
    QColor Color() const;
    void SetColor(const QColor &color);   // also turns ParentColor off
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool parentColor);

    // The letters, one button each, at most MaxLetters; a longer text is cut to that length.
    QString Indexes() const { return m_indexes; }
    void SetIndexes(const QString &indexes);

    // Letter colours. Writing them does not recolour existing buttons: the buttons take them
    // when they are created, chosen or rotated.
    QColor SelectColor() const { return m_selectColor; }
    void SetSelectColor(const QColor &color) { m_selectColor = color; }
    QColor NormalColor() const { return m_normalColor; }
    void SetNormalColor(const QColor &color) { m_normalColor = color; }

    QString UpHint() const { return m_upHint; }
    void SetUpHint(const QString &hint);
    QString DownHint() const { return m_downHint; }
    void SetDownHint(const QString &hint);

    // The letter last chosen by a click; a null character until then.
    QChar Index() const { return m_index; }

    // Fits the bar to `height`: as many whole letter buttons as fit between the arrows, never
    // more than there are letters. VerticalSize is the resulting height of the bar.
    int VerticalSize() const { return m_verticalSize; }
    void SetVSize(int height);

    // Called with this bar as sender whenever a click chooses a different letter; the
    // indexChanged signal is emitted at the same moment.
    const TNotifyEvent &OnIndexChange() const { return m_onIndexChange; }
    void SetOnIndexChange(TNotifyEvent handler) { m_onIndexChange = std::move(handler); }

    // Inspection of the parts, for owners and tests.
    int LetterCount() const { return int(m_buttons.size()); }
    TIndexLetterButton *letterButton(int position) const;
    int selectedPosition() const { return m_selectedPosition; }
    TIndexArrowButton *upButton() const { return m_upButton; }
    TIndexArrowButton *downButton() const { return m_downButton; }
    TIndexInnerPanel *innerPanel() const { return m_innerPanel; }
    QTimer *repeatTimer() const { return m_repeatTimer; }
    bool repeatsUp() const { return m_repeatUp; }

    QSize sizeHint() const override;

public slots:
    // A letter button was clicked: it takes the highlight and its letter becomes Index.
    void ButtonsPress(QAbstractButton *button);
    // Rotate the letters one button down (the last comes to the top); the highlight follows.
    void UpButtonsPress();
    // Rotate the letters one button up (the first goes to the bottom); the highlight follows.
    void DownButtonsPress();
    void StartTimerUp();
    void StartTimerDown();
    void StopTimer();
    void TimerDing();

signals:
    void indexChanged(QChar index);

protected:
    // Raises OnIndexChange and indexChanged.
    virtual void IndexChange();
    void paintEvent(QPaintEvent *event) override;

private:
    void placeDownButton();
    void moveHighlight(int to);

    TBevelCut m_bevelInner = bvNone;
    TBevelCut m_bevelOuter = bvRaised;
    QColor m_color;
    bool m_parentColor = false;
    QString m_indexes;
    QChar m_index;
    int m_selectedPosition = -1;
    QColor m_selectColor = Qt::black;
    QColor m_normalColor = Qt::black;
    QString m_upHint;
    QString m_downHint;
    int m_verticalSize = 0;
    TNotifyEvent m_onIndexChange;
    bool m_repeatUp = true;

    QList<TIndexLetterButton *> m_buttons;
    TIndexInnerPanel *m_innerPanel;
    TIndexArrowButton *m_upButton;
    TIndexArrowButton *m_downButton;
    QTimer *m_repeatTimer;
};

} // namespace qb
