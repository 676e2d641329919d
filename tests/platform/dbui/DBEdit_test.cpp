/*
 * Tests DBEdit, a line edit bound to one field of the People fixture's table through its data
 * source. The tests check that the text follows the cursor and that typing starts an edit and
 * writes the field. They also check that the field size caps the length, and that each refused
 * character, whether typed or pasted, costs one beep. Number fields are checked to take their text
 * only when editing ends or the record is posted. Further cases cover read-only state without a
 * record or with a disabled source, a window's own read-only setting, and switching the source to
 * another table.
 */
#include "DbuiFixture.h"

#include "platform/dbui/DBEdit.h"
#include "platform/system/MessageBoxRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dbuitest;
using qb::DBEdit;
using qb::TableState;

namespace {

struct BoundEdit {
    // Binds by schema index, so tests name fields with the fixture's Name, Phone and Age
    // constants. It defaults to three records, which the first test expects to be named P0000 to
    // P0002.
    explicit BoundEdit(int field, int records = 3) : people(records)
    {
        edit.bind(&people.source, peopleSchema().fields[field].name);
    }
    People people;
    DBEdit edit;
};

} // namespace

TEST(DBEdit, ShowsTheCurrentRecordAndFollowsTheCursor)
{
    BoundEdit b(Name);
    EXPECT_EQ(b.edit.text(), u"P0000"_s);
    b.people.table->next();
    EXPECT_EQ(b.edit.text(), u"P0001"_s);
    b.people.table->last();
    EXPECT_EQ(b.edit.text(), u"P0002"_s);
}

TEST(DBEdit, TypingPutsTheTableIntoEditAndSetsTheField)
{
    BoundEdit b(Name);
    b.edit.end(false);
    QTest::keyClicks(&b.edit, u"xy"_s);
    EXPECT_EQ(b.people.table->state(), TableState::Edit);
    EXPECT_EQ(b.people.table->value(Name).toString(), u"P0000xy"_s);
    EXPECT_EQ(b.edit.text(), u"P0000xy"_s);

    // Cancelling discards the typed text and the edit shows the stored name again. The second
    // round shows that text typed after a cancel is kept by post.
    b.people.table->cancel();
    EXPECT_EQ(b.edit.text(), u"P0000"_s);
    b.edit.end(false);
    QTest::keyClicks(&b.edit, u"z"_s);
    b.people.table->post();
    EXPECT_EQ(b.people.table->value(Name).toString(), u"P0000z"_s);
}

TEST(DBEdit, ErasingEverythingEmptiesTheField)
{
    BoundEdit b(Name);
    b.edit.selectAll();
    // Erasing the whole selection must leave the field null, not an empty string, and that alone
    // starts the edit.
    QTest::keyClick(&b.edit, Qt::Key_Backspace);
    EXPECT_EQ(b.people.table->state(), TableState::Edit);
    EXPECT_TRUE(b.people.table->isNull(Name));
}

TEST(DBEdit, MaxLengthIsTheFieldSize)
{
    BoundEdit b(Name);
    // The NAME field's size of 20 becomes the edit's maxLength, so typing 25 characters stores
    // only the first 20.
    EXPECT_EQ(b.edit.maxLength(), 20);
    b.edit.selectAll();
    QTest::keyClicks(&b.edit, QString(25, QLatin1Char('n')));
    EXPECT_EQ(b.people.table->value(Name).toString(), QString(20, QLatin1Char('n')));
}

struct TypingCase {
    const char *name;
    const char *typed;
    const char *expected;     // field afterwards ("" = left empty)
    // Number of beeps expected, one for each refused character.
    int beeps;
};

class DBEditValidChars : public ::testing::TestWithParam<TypingCase> {};

TEST_P(DBEditValidChars, OnlyValidCharactersReachTheField)
{
    const TypingCase &c = GetParam();
    BoundEdit b(Phone);
    // Clearing and posting the phone first makes every case start from an empty field in Browse.
    // The BeepCounter is created afterwards so that setup is not counted.
    b.people.table->setValue(Phone, QVariant());
    b.people.table->post();
    BeepCounter beeps;

    typeText(&b.edit, QString::fromUtf8(c.typed));

    EXPECT_EQ(b.edit.text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(b.people.table->value(Phone).toString(), QString::fromUtf8(c.expected));
    EXPECT_EQ(beeps.count(), c.beeps);
    // A refused key alone must not even start an edit.
    if (QByteArray(c.expected).isEmpty()) {
        EXPECT_EQ(b.people.table->state(), TableState::Browse);
    }
}

// Digits, parentheses and hyphen are accepted, while letters, blanks and plus are refused. For
// example "+7 9" drops the plus and the blank with two beeps and stores "79".
INSTANTIATE_TEST_SUITE_P(PhoneField, DBEditValidChars,
                         ::testing::Values(TypingCase{"Digits", "0123456789", "0123456789", 0},
                                           TypingCase{"ParenthesesAndHyphen", "(495)-12", "(495)-12", 0},
                                           TypingCase{"Letter", "a", "", 1},
                                           TypingCase{"Blank", " ", "", 1},
                                           TypingCase{"LetterAmongDigits", "12a3", "123", 1},
                                           TypingCase{"PlusAndBlank", "+7 9", "79", 2},
                                           TypingCase{"CyrillicLetter", "\xD0\xAF", "", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DBEdit, EditingKeysPassTheValidCharacters)
{
    // From "555-0": End then Backspace removes the final 0; Home then Delete removes the first 5,
    // leaving "55-". Ctrl+A then selects everything. No editing key beeps, and each change reaches
    // the field.
    BoundEdit b(Phone);                        // shows "555-0"
    BeepCounter beeps;
    b.edit.end(false);
    QTest::keyClick(&b.edit, Qt::Key_Backspace);
    QTest::keyClick(&b.edit, Qt::Key_Home);
    QTest::keyClick(&b.edit, Qt::Key_Delete);
    QTest::keyClick(&b.edit, Qt::Key_A, Qt::ControlModifier);   // select all, not the letter a
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_EQ(b.edit.text(), u"55-"_s);
    EXPECT_EQ(b.edit.selectedText(), u"55-"_s);
    EXPECT_EQ(b.people.table->value(Phone).toString(), u"55-"_s);
}

TEST(DBEdit, PastedTextWithRefusedCharactersIsRefused)
{
    struct Case {
        const char *clipboard;
        bool viaKeyboard;
        const char *expected;
        int beeps;
    };
    // Pasted text is judged as a whole: a clipboard holding any refused character is rejected
    // entirely with one beep, leaving "555-0". Accepted text is inserted at the cursor, which
    // end(false) puts at the end.
    const Case cases[] = {
        {"12ab", true, "555-0", 1},
        {"12ab", false, "555-0", 1},           // the context menu's Paste
        {"(12)", true, "555-0(12)", 0},
        {"(12)", false, "555-0(12)", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.clipboard) + (c.viaKeyboard ? " keyboard" : " menu"));
        BoundEdit b(Phone);
        BeepCounter beeps;
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        b.edit.end(false);
        if (c.viaKeyboard)
            QTest::keyClick(&b.edit, Qt::Key_V, Qt::ControlModifier);
        else
            b.edit.paste();
        EXPECT_EQ(b.edit.text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(b.people.table->value(Phone).toString(), QString::fromUtf8(c.expected));
        EXPECT_EQ(beeps.count(), c.beeps);
    }
}

TEST(DBEdit, ValuesTheProgramAssignsAreNotChecked)
{
    BoundEdit b(Phone);
    BeepCounter beeps;
    // Text set by the program, through the table or through setText, skips the character check and
    // causes no beep.
    b.people.table->setValue(Phone, QStringLiteral("+7 (495) ext. 12"));
    EXPECT_EQ(b.edit.text(), u"+7 (495) ext. 12"_s);
    b.edit.setText(QStringLiteral("call me"));
    EXPECT_EQ(b.edit.text(), u"call me"_s);
    EXPECT_EQ(beeps.count(), 0);

    // Typing valid characters next to such a value still works: only what is typed is checked.
    b.people.table->setValue(Phone, QStringLiteral("+7 (495)"));
    b.edit.end(false);
    // Only typed keys are checked: the digits go in after the plus and blanks already there, and
    // only 'x' is refused, with one beep.
    QTest::keyClicks(&b.edit, u"12x"_s);
    EXPECT_EQ(b.people.table->value(Phone).toString(), u"+7 (495)12"_s);
    EXPECT_EQ(beeps.count(), 1);
}

TEST(DBEdit, IsBlankAndReadOnlyWithoutARecord)
{
    struct Case {
        const char *name;
        int records;
        bool disableSource;
        bool insert;
        bool readOnly;
        const char *text;
    };
    // A disabled source or an empty table leaves the edit blank and read-only. Inserting into an
    // empty table creates a record, so the edit becomes editable while still blank.
    const Case cases[] = {
        {"records", 3, false, false, false, "P0000"},
        {"source disabled", 3, true, false, true, ""},
        {"empty table", 0, false, false, true, ""},
        {"inserting into an empty table", 0, false, true, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BoundEdit b(Name, c.records);
        if (c.disableSource)
            b.people.source.setEnabled(false);
        if (c.insert)
            b.people.table->insert();
        EXPECT_EQ(b.edit.isReadOnly(), c.readOnly);
        EXPECT_EQ(b.edit.text(), QString::fromUtf8(c.text));
    }
}

TEST(DBEdit, TypingIntoAReadOnlyEditChangesNothing)
{
    BoundEdit b(Name, 0);
    // With no record to edit, typing must neither append a record nor leave Browse.
    QTest::keyClicks(&b.edit, u"abc"_s);
    EXPECT_EQ(b.people.table->recordCount(), 0);
    EXPECT_EQ(b.people.table->state(), TableState::Browse);
}

TEST(DBEdit, WindowsReadOnlyWishSurvivesRefreshes)
{
    BoundEdit b(Name);
    // The read-only setting the window asks for must outlive the refresh that a cursor move
    // causes, and clearing it must take effect.
    b.edit.setReadOnly(true);
    b.people.table->next();
    EXPECT_TRUE(b.edit.isReadOnly());
    b.edit.setReadOnly(false);
    EXPECT_FALSE(b.edit.isReadOnly());
}

TEST(DBEdit, ReenablingTheSourceShowsTheRecordAgain)
{
    BoundEdit b(Name);
    b.people.source.setEnabled(false);
    // While the source is disabled the table moves to row 1. Enabling it again must show the
    // current record, P0001, and make the edit editable again.
    b.people.table->next();                    // moves while the controls are blank
    b.people.source.setEnabled(true);
    EXPECT_EQ(b.edit.text(), u"P0001"_s);
    EXPECT_FALSE(b.edit.isReadOnly());
}

TEST(DBEdit, NumberFieldTakesTheValueWhenEditingEnds)
{
    BoundEdit b(Age);
    EXPECT_EQ(b.edit.text(), u"20"_s);
    b.edit.selectAll();
    // Typing into a number field starts the edit at once but stores nothing yet. Return then
    // converts the whole text, 42, and writes it.
    QTest::keyClicks(&b.edit, u"4"_s);
    EXPECT_EQ(b.people.table->state(), TableState::Edit);
    EXPECT_EQ(b.people.table->value(Age).toInt(), 20);     // not yet: "4" may become "42"
    QTest::keyClicks(&b.edit, u"2"_s);
    QTest::keyClick(&b.edit, Qt::Key_Return);
    EXPECT_EQ(b.people.table->value(Age).toInt(), 42);
}

TEST(DBEdit, NumberFieldRefusesTextThatIsNoNumber)
{
    BoundEdit b(Age);
    qb::ScopedMessageBoxRecorder boxes;
    b.edit.selectAll();
    // "4x" is accepted while typing, but on Return it is reported in one message box and the age
    // keeps 20.
    QTest::keyClicks(&b.edit, u"4x"_s);
    QTest::keyClick(&b.edit, Qt::Key_Return);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"'4x' is not a valid integer value"_s);
    EXPECT_EQ(b.people.table->value(Age).toInt(), 20);
}

TEST(DBEdit, TextStillBeingTypedIsTakenWhenTheRecordIsPosted)
{
    BoundEdit b(Age);
    b.edit.selectAll();
    QTest::keyClicks(&b.edit, u"33"_s);
    // Posting the record takes the text still being typed, so 33 is stored without Return.
    b.people.table->post();
    EXPECT_EQ(b.people.table->value(Age).toInt(), 33);
}

TEST(DBEdit, FollowsAnotherTableOfTheSource)
{
    BoundEdit b(Name);
    People other(2);
    other.table->last();
    // setTable switches the source to another table whose cursor is on its last row, P0001. Typing
    // then edits only that table, while the old one stays in Browse.
    b.people.source.setTable(other.table.get());
    EXPECT_EQ(b.edit.text(), u"P0001"_s);
    QTest::keyClicks(&b.edit, u"q"_s);
    EXPECT_EQ(other.table->state(), TableState::Edit);
    EXPECT_EQ(b.people.table->state(), TableState::Browse);
}
