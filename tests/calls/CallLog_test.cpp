/*
 * Checks logCall, removeCalls and statisticsFilter on a bare Table built from the calls schema,
 * with no window involved. addCall appends and posts one record, and abonentsShown reads AB from
 * whatever records the current filter leaves.
 */
#include "calls/CallLog.h"

#include "data/TableSchemas.h"
#include "platform/db/Table.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using qb::CallField;

namespace {

void addCall(qb::Table &t, const QString &abonent, const QString &number, const QDate &day)
{
    t.append();
    t.setValue(u"AB", abonent);
    t.setValue(u"NUMBER", number);
    t.setValue(u"DATE", day);
    t.post();
}

QStringList abonentsShown(const qb::Table &t)
{
    QStringList shown;
    for (int pos = 0; pos < t.recordCount(); ++pos)
        shown << t.textAt(pos, t.fieldIndex(u"AB"));
    return shown;
}

} // namespace

TEST(CallLog, AWholeCallIsStoredWithTheMomentItWasSaved)
{
    qb::Table t(qb::schemas::calls());
    // DATE and TIME are split from the moment, 75 seconds become LENGTH 0:01:15, false gives
    // Outcoming, and NOTE stays null.
    qb::logCall(t, {QDateTime(QDate(2021, 3, 25), QTime(14, 30, 5)), u"Anna"_s, u"12W0"_s, 75, false});
    qb::logCall(t, {QDateTime(QDate(2021, 3, 26), QTime(8, 0)), QString(), QString(), 0, true});
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_FALSE(t.isEditing());
    t.first();
    EXPECT_EQ(t.value(u"DATE").toDate(), QDate(2021, 3, 25));
    EXPECT_EQ(t.value(u"TIME").toTime(), QTime(14, 30, 5));
    EXPECT_EQ(t.value(u"AB").toString(), u"Anna"_s);
    EXPECT_EQ(t.value(u"NUMBER").toString(), u"12W0"_s);
    EXPECT_EQ(t.value(u"LENGTH").toTime(), QTime(0, 1, 15));
    EXPECT_EQ(t.value(u"TYPE").toString(), u"Outcoming"_s);
    EXPECT_TRUE(t.isNull(t.fieldIndex(u"NOTE")));
    t.next();
    // Saved before the first second: a length of zero, not an empty one.
    EXPECT_FALSE(t.isNull(t.fieldIndex(u"LENGTH")));
    EXPECT_EQ(t.value(u"LENGTH").toTime(), QTime(0, 0));
    EXPECT_EQ(t.value(u"TYPE").toString(), u"Incoming"_s);
}

TEST(CallLog, NumbersAndNamesTooLongForTheLogAreCutToItsFields)
{
    qb::Table t(qb::schemas::calls());
    // A 300-character name is cut to 255 and a 40-digit number to 25, the widths of those fields.
    qb::logCall(t, {QDateTime(QDate(2021, 3, 25), QTime(9, 0)), QString(300, u'a'), QString(40, u'7'), 1, false});
    EXPECT_EQ(t.value(u"AB").toString().size(), 255);
    EXPECT_EQ(t.value(u"NUMBER").toString(), QString(25, u'7'));
}

TEST(CallLog, ARefusedCallLeavesNothingBehind)
{
    qb::Table t(qb::schemas::calls());
    addCall(t, u"kept"_s, u"1"_s, QDate(2021, 3, 25));
    // The beforePost handler throws for "refused". logCall must pass the DbError on and drop the
    // half-made record, leaving only "kept" and no edit.
    QObject::connect(&t, &qb::Table::beforePost, [&t] {
        if (t.value(u"AB").toString() == u"refused"_s)
            throw qb::DbError(u"refused"_s);
    });
    EXPECT_THROW(qb::logCall(t, {QDateTime(QDate(2021, 3, 25), QTime(9, 0)), u"refused"_s, u"2"_s, 5, false}),
                 qb::DbError);
    EXPECT_FALSE(t.isEditing());
    EXPECT_EQ(abonentsShown(t), QStringList{u"kept"_s});
}

TEST(CallLog, APendingNoteIsPostedBeforeTheNewCall)
{
    qb::Table t(qb::schemas::calls());
    addCall(t, u"first"_s, u"1"_s, QDate(2021, 3, 25));
    // Setting the value without posting leaves the first record in edit, and logCall must post it
    // before appending.
    t.setValue(u"NOTE", QByteArray("typed"));
    qb::logCall(t, {QDateTime(QDate(2021, 3, 25), QTime(9, 0)), u"second"_s, u"2"_s, 5, false});
    t.first();
    EXPECT_EQ(t.value(u"NOTE").toByteArray(), QByteArray("typed"));
    EXPECT_EQ(t.recordCount(), 2);
}

TEST(CallLog, RemovingSkipsCallsAlreadyGone)
{
    qb::Table t(qb::schemas::calls());
    for (const char *name : {"a", "b", "c"})
        addCall(t, QString::fromLatin1(name), u"1"_s, QDate(2021, 3, 25));
    t.first();
    const qb::Bookmark a = t.bookmark();
    t.next();
    const qb::Bookmark b = t.bookmark();
    // Duplicates and a default bookmark are skipped, so a and b are each removed once.
    qb::removeCalls(t, {a, a, qb::Bookmark(), b});
    EXPECT_EQ(abonentsShown(t), QStringList{u"c"_s});
}

TEST(CallLog, StatisticsMatchExactlyTheValueWhateverItHolds)
{
    const QStringList values = {u"O'Brien"_s, u"O'Brien "_s, u" O'Brien"_s, u"O"_s, u"Brien"_s, u"o'brien"_s,
                                u"O''Brien"_s, u"'"_s, u"''"_s, u"x' OR AB='O"_s, u"Anna'"_s, u"'Anna"_s,
                                u"Anna"_s, u"555-12'34"_s, u"Ёлка ' 🎄"_s};
    qb::Table t(qb::schemas::calls());
    // Day 1+i stays valid for all 15 values. Each value is logged twice as an abonent and once,
    // cut to 25, as a number, so the abonent filter lists two and the number filter one.
    for (int i = 0; i < values.size(); ++i) {
        // Each value twice, on different days, once as an abonent and once as a number.
        addCall(t, values[i], QStringLiteral("n%1").arg(i), QDate(2021, 3, 1 + i));
        addCall(t, values[i], QStringLiteral("m%1").arg(i), QDate(2020, 1, 1 + i));
        addCall(t, QStringLiteral("a%1").arg(i), values[i].left(25), QDate(2019, 1, 1 + i));
    }
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        t.setFilter(qb::statisticsFilter(CallField::Abonent, value));
        EXPECT_EQ(abonentsShown(t), (QStringList{value, value}));
        t.setFilter(qb::statisticsFilter(CallField::Number, value.left(25)));
        ASSERT_EQ(t.recordCount(), 1);
        EXPECT_EQ(t.textAt(0, t.fieldIndex(u"NUMBER")), value.left(25));
    }
    // Quotes are doubled inside the single-quoted literal: O'Brien becomes 'O''Brien'.
    EXPECT_EQ(qb::statisticsFilter(CallField::Abonent, u"O'Brien"_s), u"AB='O''Brien'"_s);
    EXPECT_EQ(qb::statisticsFilter(CallField::Number, u"555"_s), u"NUMBER='555'"_s);
}

TEST(CallLog, StatisticsOfAnEmptyValueListNothing)
{
    qb::Table t(qb::schemas::calls());
    addCall(t, QString(), u"1"_s, QDate(2021, 3, 25));
    addCall(t, u"Anna"_s, QString(), QDate(2021, 3, 25));
    // An empty value matches neither the call with the empty AB nor the one with the empty NUMBER.
    t.setFilter(qb::statisticsFilter(CallField::Abonent, QString()));
    EXPECT_EQ(t.recordCount(), 0);
    t.setFilter(qb::statisticsFilter(CallField::Number, QString()));
    EXPECT_EQ(t.recordCount(), 0);
}
