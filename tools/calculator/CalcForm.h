#pragma once

#include <QWidget>

namespace qb {

class CalcPanel;

// "Calculator": a small window on top of the others, filled by the calculator. Closing it
// only hides it, so the display is kept for the next showing.
class TcalcForm : public QWidget
{
    Q_OBJECT
public:
    explicit TcalcForm(QWidget *parent = nullptr);

    CalcPanel *calculator() const { return m_calc; }

    static constexpr QSize ClientSize{306, 191};

signals:
    // The user closed the window with its close box.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    CalcPanel *m_calc;
    bool m_placed = false;
};

} // namespace qb
