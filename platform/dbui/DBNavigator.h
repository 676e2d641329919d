#pragma once

#include <QWidget>
#include <array>

class QToolButton;

namespace qb {

class DataSource;

// Four buttons moving the cursor of a data source's table: first, prior, next, last. First and
// prior are enabled while a record lies before the current one, next and last while one lies
// after it; all four are off without records or with the source disabled.
class DBNavigator : public QWidget {
    Q_OBJECT

public:
    enum Button { First, Prior, Next, Last };
    static constexpr int ButtonCount = 4;

    explicit DBNavigator(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const;

    QToolButton *button(Button which) const { return m_buttons[which]; }
    void setHint(Button which, const QString &hint);
    QString hint(Button which) const;
    void setHints(const QString &first, const QString &prior, const QString &next, const QString &last);

    // Runs what a click on the button does.
    void click(Button which);

signals:
    void clicked(qb::DBNavigator::Button which);   // after the move

private:
    void updateButtons();

    class Link;
    Link *m_link;
    std::array<QToolButton *, ButtonCount> m_buttons{};
};

} // namespace qb
