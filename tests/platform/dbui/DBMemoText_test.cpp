/*
 * Exercises the data-aware memo and label against the People fixture: each test binds a widget to
 * a field through the fixture's source, then moves, edits or empties the table and checks what the
 * widget shows and what reaches the table.
 */
#include "DbuiFixture.h"

#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace dbuitest;
using qb::DBMemo;
using qb::DBText;
using qb::TableState;

TEST(DBMemo, ShowsATextBlobAsUtf8AndStoresTypingAsUtf8)
{
    People people(2);
    // NOTE is a Text field that holds bytes, so the Cyrillic text goes in as UTF-8 and the memo
    // must decode it back to the same string.
    people.table->setValue(Note, QStringLiteral("Привет\nline two").toUtf8());
    people.table->post();
    DBMemo memo;
    memo.bind(&people.source, QStringLiteral("NOTE"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Привет\nline two"));

    memo.moveCursor(QTextCursor::End);
    // typeText is used instead of keyClicks because these characters have no key of their own.
    // Typing starts an edit, and the appended text is stored as UTF-8 bytes.
    typeText(&memo, QStringLiteral("ё!"));
    EXPECT_EQ(people.table->state(), TableState::Edit);
    EXPECT_EQ(people.table->value(Note).toByteArray(), QStringLiteral("Привет\nline twoё!").toUtf8());
}

TEST(DBMemo, BoundToAStringFieldStoresText)
{
    People people(1);
    DBMemo memo;
    memo.bind(&people.source, QStringLiteral("NAME"));
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, u"x"_s);
    EXPECT_EQ(people.table->value(Name), QVariant(QStringLiteral("P0000x")));
}

TEST(DBMemo, FollowsTheCursorWithoutEditingTheTable)
{
    People people(2);
    DBMemo memo;
    memo.bind(&people.source, QStringLiteral("NOTE"));
    people.table->next();
    EXPECT_EQ(memo.toPlainText(), u"note 1"_s);
    // A value set by the program shows at once. cancel restores the stored note, and the memo
    // itself never started an edit, so the state ends in Browse.
    people.table->setValue(Note, QByteArray("set by the program"));
    EXPECT_EQ(memo.toPlainText(), u"set by the program"_s);
    people.table->cancel();
    EXPECT_EQ(memo.toPlainText(), u"note 1"_s);
    EXPECT_EQ(people.table->state(), TableState::Browse);
}

TEST(DBMemo, IsBlankAndReadOnlyWithoutARecord)
{
    People people(0);
    DBMemo memo;
    memo.bind(&people.source, QStringLiteral("NOTE"));
    // With zero records the memo is read-only, so the keystrokes below must not create a record.
    EXPECT_TRUE(memo.isReadOnly());
    QTest::keyClicks(&memo, u"abc"_s);
    EXPECT_EQ(people.table->recordCount(), 0);
    EXPECT_EQ(memo.toPlainText(), QString());
}

TEST(DBText, ShowsTheTextFormOfTheCurrentRecord)
{
    People people(2);
    DBText label;
    label.bind(&people.source, QStringLiteral("AGE"));
    EXPECT_EQ(label.text(), u"20"_s);
    people.table->next();
    EXPECT_EQ(label.text(), u"21"_s);
    people.table->setValue(Age, 99);
    EXPECT_EQ(label.text(), u"99"_s);
    // Disabling the source blanks the label even though the table still has a current record.
    people.source.setEnabled(false);
    EXPECT_EQ(label.text(), QString());
}

TEST(DBText, ShowsMarkupAsPlainText)
{
    People people(1);
    people.table->setValue(Name, QStringLiteral("<b>bold</b>"));
    DBText label;
    label.bind(&people.source, QStringLiteral("NAME"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), u"<b>bold</b>"_s);
}

TEST(DBText, UnknownFieldShowsNothing)
{
    People people(1);
    DBText label;
    label.bind(&people.source, QStringLiteral("NO_SUCH_FIELD"));
    EXPECT_EQ(label.text(), QString());
}
