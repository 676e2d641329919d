/*
 * Checks that the data source relays its table's changes as its own signals, stays silent while
 * disabled, and takes every bound control along when its table is swapped or destroyed.
 */
#include "DbuiFixture.h"

#include "platform/dbui/DBEdit.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBNavigator.h"

#include <QSignalSpy>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace dbuitest;
using qb::DataSource;

TEST(DataSource, ForwardsTheTablesChanges)
{
    People people(3);
    DataSource &source = people.source;
    QSignalSpy scrolled(&source, &DataSource::scrolled);
    QSignalSpy state(&source, &DataSource::stateChanged);
    QSignalSpy field(&source, &DataSource::fieldChanged);
    QSignalSpy rows(&source, &DataSource::rowsChanged);
    QSignalSpy posting(&source, &DataSource::posting);

    people.table->next();
    EXPECT_EQ(scrolled.count(), 1);
    people.table->setValue(Age, 5);
    ASSERT_EQ(field.count(), 1);
    // fieldChanged carries the changed field's index as its first argument.
    EXPECT_EQ(field.at(0).at(0).toInt(), int(Age));
    EXPECT_EQ(state.count(), 1);
    people.table->post();
    EXPECT_EQ(posting.count(), 1);
    // Only at least one rowsChanged is required; the exact count is not fixed by this test.
    EXPECT_GE(rows.count(), 1);
}

TEST(DataSource, DisabledSourceIsQuietUntilEnabledAgain)
{
    People people(3);
    DataSource &source = people.source;
    QSignalSpy active(&source, &DataSource::activeChanged);
    QSignalSpy scrolled(&source, &DataSource::scrolled);
    source.setEnabled(false);
    EXPECT_FALSE(source.isActive());
    people.table->next();
    EXPECT_EQ(scrolled.count(), 0);
    source.setEnabled(true);
    EXPECT_TRUE(source.isActive());
    // Both the disable and the re-enable emit activeChanged, so there are two.
    EXPECT_EQ(active.count(), 2);
}

TEST(DataSource, SwitchingTablesMovesEveryControl)
{
    People first(2), second(4);
    DataSource source(first.table.get());
    qb::DBEdit edit;
    edit.bind(&source, QStringLiteral("NAME"));
    qb::DBGrid grid;
    grid.setDataSource(&source);
    qb::DBNavigator nav;
    nav.setDataSource(&source);

    // The new table is moved to its last record before the switch. This shows that controls take
    // up its current position: name P0003, Next off and Prior on.
    second.table->last();
    source.setTable(second.table.get());
    EXPECT_EQ(edit.text(), u"P0003"_s);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_FALSE(nav.button(qb::DBNavigator::Next)->isEnabled());
    EXPECT_TRUE(nav.button(qb::DBNavigator::Prior)->isEnabled());

    first.table->next();                        // the old table no longer reaches the controls
    EXPECT_EQ(edit.text(), u"P0003"_s);
}

TEST(DataSource, ATableThatGoesAwayLeavesTheControlsBlank)
{
    auto people = std::make_unique<People>(2);
    DataSource source(people->table.get());
    qb::DBEdit edit;
    edit.bind(&source, QStringLiteral("NAME"));
    qb::DBGrid grid;
    grid.setDataSource(&source);
    // Destroying the table makes the source drop it. The bound controls must then show blank and
    // read-only, and the grid must show no rows.
    people->table.reset();
    EXPECT_EQ(source.table(), nullptr);
    EXPECT_EQ(edit.text(), QString());
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(grid.model()->rowCount(), 0);
}
