/*
 * Checks that the navigator's four buttons follow the table cursor. A parameterised suite runs one
 * action on a fresh People table and compares the buttons' enabled states with an expected
 * pattern. Further tests click the buttons and read the record number. They also check that a
 * pending edit is posted before a move, that a refused post is reported and keeps the cursor in
 * place, and that the tooltips can be set.
 */
#include "DbuiFixture.h"

#include "platform/dbui/DBNavigator.h"
#include "platform/system/MessageBoxRecorder.h"

#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace dbuitest;
using qb::DBNavigator;

namespace {

// Enabled state of first, prior, next, last as a string such as "--++".
QString enabling(const DBNavigator &nav)
{
    QString s;
    // Relies on Button values 0 to ButtonCount-1 running in the first, prior, next, last order of
    // the expected strings. For example, on record 0 of 3 first and prior are off, giving "--++".
    for (int i = 0; i < DBNavigator::ButtonCount; ++i)
        s += nav.button(DBNavigator::Button(i))->isEnabled() ? QLatin1Char('+') : QLatin1Char('-');
    return s;
}

struct EnablingCase {
    const char *name;
    int records;
    // The action gets the source as well as the table so that a case can disable the source.
    std::function<void(qb::Table &, qb::DataSource &)> act;
    const char *expected;
};

} // namespace

class DBNavigatorEnabling : public ::testing::TestWithParam<EnablingCase> {};

TEST_P(DBNavigatorEnabling, ButtonsFollowThePositionOfTheCursor)
{
    const EnablingCase &c = GetParam();
    People people(c.records);
    DBNavigator nav;
    nav.setDataSource(&people.source);
    c.act(*people.table, people.source);
    EXPECT_EQ(enabling(nav), QString::fromLatin1(c.expected));
}

// The empty prefix and the name generator make each case appear under its own name, such as
// DBNavigatorEnabling.AtFirst.
INSTANTIATE_TEST_SUITE_P(
    , DBNavigatorEnabling,
    ::testing::Values(
        EnablingCase{"AtFirst", 3, [](qb::Table &t, qb::DataSource &) { t.first(); }, "--++"},
        EnablingCase{"InTheMiddle", 3, [](qb::Table &t, qb::DataSource &) { t.moveTo(1); }, "++++"},
        EnablingCase{"AtLast", 3, [](qb::Table &t, qb::DataSource &) { t.last(); }, "++--"},
        EnablingCase{"NextFromTheLastButOne", 3, [](qb::Table &t, qb::DataSource &) { t.moveTo(1); t.next(); }, "++--"},
        EnablingCase{"PriorToTheFirst", 3, [](qb::Table &t, qb::DataSource &) { t.moveTo(1); t.prior(); }, "--++"},
        EnablingCase{"OneRecord", 1, [](qb::Table &, qb::DataSource &) {}, "----"},
        EnablingCase{"Empty", 0, [](qb::Table &, qb::DataSource &) {}, "----"},
        EnablingCase{"SourceDisabled", 3, [](qb::Table &t, qb::DataSource &s) { t.moveTo(1); s.setEnabled(false); }, "----"},
        EnablingCase{"LastRecordDeleted", 2, [](qb::Table &t, qb::DataSource &) { t.last(); t.remove(); }, "----"},
        EnablingCase{"FilteredToOne", 3,
                     [](qb::Table &t, qb::DataSource &) {
                         // Only the second of the three records has AGE 21, so one visible record
                         // remains and every button is off, as with OneRecord.
                         t.setFilter(QStringLiteral("AGE=21"));
                         t.setFiltered(true);
                     },
                     "----"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DBNavigator, ButtonsMoveTheCursor)
{
    People people(4);
    DBNavigator nav;
    nav.setDataSource(&people.source);
    struct Step {
        DBNavigator::Button button;
        int recNo;
    };
    // Each expected number follows from the previous step, so the order matters: Next twice from 0
    // reaches 2, Last jumps to 3, Prior returns to 2 and First to 0.
    const Step steps[] = {{DBNavigator::Next, 1}, {DBNavigator::Next, 2}, {DBNavigator::Last, 3},
                          {DBNavigator::Prior, 2}, {DBNavigator::First, 0}};
    for (const Step &s : steps) {
        // A real mouse click on the tool button, not nav.click, so the button's own signal path is
        // exercised.
        QTest::mouseClick(nav.button(s.button), Qt::LeftButton);
        EXPECT_EQ(people.table->recNo(), s.recNo) << "after button " << s.button;
    }
}

TEST(DBNavigator, MovingPostsAPendingEdit)
{
    People people(2);
    DBNavigator nav;
    nav.setDataSource(&people.source);
    people.table->setValue(Name, QStringLiteral("Edited"));
    // Moving with a pending edit posts it first. The state returns to Browse, and record 0 keeps
    // the edited name.
    nav.click(DBNavigator::Next);
    EXPECT_EQ(people.table->state(), qb::TableState::Browse);
    EXPECT_EQ(people.table->valueAt(0, Name).toString(), u"Edited"_s);
}

TEST(DBNavigator, AFailedPostIsReportedAndTheCursorStays)
{
    People people(2);
    DBNavigator nav;
    nav.setDataSource(&people.source);
    // The handler throws on every post attempt, so the move cannot post the pending edit.
    QObject::connect(people.table.get(), &qb::Table::beforePost, [] { throw qb::DbError(QStringLiteral("Refused")); });
    // While this lives, message boxes are recorded instead of shown, so the failure can be counted
    // and its text read.
    qb::ScopedMessageBoxRecorder boxes;
    people.table->setValue(Name, QStringLiteral("Edited"));
    nav.click(DBNavigator::Next);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Refused"_s);
    // After the refused post the cursor stays on record 0 and the edit remains pending.
    EXPECT_EQ(people.table->recNo(), 0);
    EXPECT_EQ(people.table->state(), qb::TableState::Edit);
}

TEST(DBNavigator, HintsAreSettable)
{
    DBNavigator nav;
    // Arguments go in first, prior, next, last order. hint() returns the same text that the
    // tooltip shows.
    nav.setHints(QStringLiteral("First"), QStringLiteral("Previous"), QStringLiteral("Next"), QStringLiteral("Last"));
    EXPECT_EQ(nav.button(DBNavigator::First)->toolTip(), u"First"_s);
    EXPECT_EQ(nav.button(DBNavigator::Prior)->toolTip(), u"Previous"_s);
    EXPECT_EQ(nav.button(DBNavigator::Next)->toolTip(), u"Next"_s);
    EXPECT_EQ(nav.hint(DBNavigator::Last), u"Last"_s);
}
