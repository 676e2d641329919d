#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QTimer;

namespace qb {

class AnalogClock;

// "Time zones": four clocks side by side, each with the city it shows chosen below it. The
// clocks read "now" from the program's clock every second. Closing in any way keeps the four
// choices in `positions` and in the settings file.
class TTZForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTZForm(std::array<int, 4> &positions, QWidget *parent = nullptr);

    AnalogClock *clock(int n) const { return m_clocks[size_t(n)]; }
    QComboBox *list(int n) const { return m_lists[size_t(n)]; }
    QLabel *reading(int n) const { return m_readings[size_t(n)]; }

    // Sets every clock to the program's "now".
    void refresh();

    void done(int result) override;
    // Keeps the four choices, once; closing does it by itself.
    void keepChoices();

    static constexpr int HelpContext = 48;

private:
    void showCity(int n);

    std::array<int, 4> &m_positions;
    std::array<AnalogClock *, 4> m_clocks{};
    std::array<QComboBox *, 4> m_lists{};
    std::array<QLabel *, 4> m_readings{};
    QTimer *m_tick = nullptr;
    bool m_stored = false;
};

} // namespace qb
