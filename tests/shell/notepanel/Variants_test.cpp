/*
 * Runs one set of tests over four note panel variants, one per window, driven by a table of
 * expected object names, tool tips, save-failure messages and two behaviour flags. Each row
 * supplies the factory that builds its variant, and the test class passes that factory's result to
 * its member in the constructor, so every test starts from a fresh panel. Controls are looked up
 * by object name, so a renamed widget fails here.
 */
#include "NotePanelFixture.h"

#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>

// Names, hints and behaviours that differ between the four windows' panels.

namespace {

// One row per window; buttonPrefix and popupPrefix match in every row except Calls, whose toolbar
// buttons start with DialerNotes and whose popup items start with CallsNotes.
struct Expected {
    const char *window;
    qb::NotePanelVariant (*make)();
    const char *buttonPrefix;
    const char *popupPrefix;
    const char *editor;
    const char *toolBar;
    const char *ruler;
    const char *popup;
    const char *fontItem;
    // Read by index in the hint test: 0 for the LeftAlign button, 1 for CenterAlign and 2 for
    // RightAlign.
    const char *alignHints[3];
    const char *saveFailure;
    const char *copyHint;
    // attached means the editor's context menu shows the panel popup, and keepsSelection means Tab
    // types a tab instead of moving focus; both are false only in the Calls row.
    bool attached;
    bool keepsSelection;
};

// Lets gtest name a failing parameter by its window instead of dumping the struct's bytes.
void PrintTo(const Expected &e, std::ostream *os) { *os << e.window; }

const Expected Variants[] = {
    {"Contacts", &qb::contactsNotePanel, "ContactsNotes", "ContactsNotes", "ContactsNotesDBMemo",
     "ContactsNotesToolBar", "ContactsRuler", "ContactsNotesPopupMenu", "ContactsNotesFontItem",
     {"Left align", "Right align", "Center"}, "Unable to save document", "Copy selected item to clipboard", true, true},
    {"Notes", &qb::notesNotePanel, "NotesNote", "NotesNote", "NotesNoteDBMemo", "NotesMemoToolBar",
     "NotesRuler", "NotesNotePopupMenu", "NotesFontPasteItem", {"Left align", "Right align", "Center"},
     "Unable to open document", "Copy selected item to clipboard", true, true},
    {"Calendar", &qb::calendarNotePanel, "CalendarNotes", "CalendarNotes", "CalendarNotesDBMemo",
     "CalendarMemoToolBar", "CalendarRuler", "CalendarNotesPopupMenu", "CalendarNotesFontItem",
     {"Align left", "Align right", "Center"}, "Unable to save document", "Copy selected item to clipoard", true, true},
    {"Calls", &qb::callsNotePanel, "DialerNotes", "CallsNotes", "CallsDialerNoteMemo", "CallsToolBar",
     "CallsRuler", "CallsNotesPopupMenu", "CallsNotesFontItem", {"Left align", "Right align", "Center"},
     "Unable to open document", "Copy selected item to clipboard", false, false},
};

class PanelVariant : public ::testing::TestWithParam<Expected> {
protected:
    // GetParam is usable in the constructor, so the row's factory result is handed to the member
    // before any test body runs.
    PanelVariant() : f(GetParam().make()) {}
    NotePanelFixture f;
};

} // namespace

TEST_P(PanelVariant, ControlsCarryTheWindowsNames)
{
    const Expected &e = GetParam();
    const QString buttons = QString::fromLatin1(e.buttonPrefix);
    for (const char *suffix : {"LoadButton", "SaveButton", "PrintButton", "CutButton", "CopyButton", "PasteButton",
                               "UndoButton", "RedoButton", "FontButton", "LeftAlign", "CenterAlign", "RightAlign",
                               "BulletsButton"})
        EXPECT_TRUE(f.window.findChild<QToolButton *>(buttons + QLatin1String(suffix))) << suffix;
    const QString items = QString::fromLatin1(e.popupPrefix);
    for (const char *suffix : {"CutItem", "CopyItem", "PasteItem"})
        EXPECT_TRUE(f.window.findChild<QAction *>(items + QLatin1String(suffix))) << suffix;
    EXPECT_TRUE(f.window.findChild<QAction *>(QLatin1String(e.fontItem)));
    EXPECT_EQ(f.editor()->objectName(), QLatin1String(e.editor));
    EXPECT_TRUE(f.window.findChild<QToolBar *>(QLatin1String(e.toolBar)));
    EXPECT_TRUE(f.window.findChild<qb::Ruler *>(QLatin1String(e.ruler)));
    EXPECT_TRUE(f.window.findChild<QMenu *>(QLatin1String(e.popup)));
}

TEST_P(PanelVariant, HintsOfTheAlignmentButtonsAndTheCopyItem)
{
    const Expected &e = GetParam();
    EXPECT_EQ(f.button(QStringLiteral("LeftAlign"))->toolTip(), QLatin1String(e.alignHints[0]));
    EXPECT_EQ(f.button(QStringLiteral("CenterAlign"))->toolTip(), QLatin1String(e.alignHints[1]));
    EXPECT_EQ(f.button(QStringLiteral("RightAlign"))->toolTip(), QLatin1String(e.alignHints[2]));
    EXPECT_EQ(f.item(QLatin1String(e.popupPrefix) + QLatin1String("CopyItem"))->statusTip(), QLatin1String(e.copyHint));
    EXPECT_EQ(f.item(QLatin1String(e.popupPrefix) + QLatin1String("CutItem"))->statusTip(),
              QStringLiteral("Delete selected item to clipboard"));
}

TEST_P(PanelVariant, StartsWithCutCopyUndoRedoAndFontDisabled)
{
    for (const char *off : {"CutButton", "CopyButton", "UndoButton", "RedoButton", "FontButton"})
        EXPECT_FALSE(f.isOn(QLatin1String(off))) << off;
    for (const char *on : {"LoadButton", "SaveButton", "PrintButton", "LeftAlign", "BulletsButton"})
        EXPECT_TRUE(f.isOn(QLatin1String(on))) << on;
}

TEST_P(PanelVariant, UndoAndRedoSwapEachOther)
{
    // One undo below removes all five typed characters, so the key clicks form a single undo step,
    // and the text left is the panel's starting text, "plain first".
    QTest::keyClicks(f.editor(), QStringLiteral("typed"));
    ASSERT_TRUE(f.editor()->toPlainText().startsWith(QStringLiteral("typed")));
    EXPECT_TRUE(f.isOn(QStringLiteral("UndoButton")));
    EXPECT_FALSE(f.isOn(QStringLiteral("RedoButton")));

    f.click(QStringLiteral("UndoButton"));
    EXPECT_EQ(f.editor()->toPlainText(), QStringLiteral("plain first"));
    EXPECT_FALSE(f.isOn(QStringLiteral("UndoButton")));
    EXPECT_TRUE(f.isOn(QStringLiteral("RedoButton")));

    f.click(QStringLiteral("RedoButton"));
    // Redo puts the typing back in front of the original text: "typed" + "plain first".
    EXPECT_EQ(f.editor()->toPlainText(), QStringLiteral("typedplain first"));
    EXPECT_TRUE(f.isOn(QStringLiteral("UndoButton")));
    EXPECT_FALSE(f.isOn(QStringLiteral("RedoButton")));
}

TEST_P(PanelVariant, SaveFailureNamesTheWindowsMessage)
{
    // The folder named in the path does not exist inside the fresh scratch directory, so saving
    // must fail and raise exactly one message box.
    f.answerSave(qbtest::makeScratchDir(QStringLiteral("save")) + QStringLiteral("/missing/dir/note.rtf"), true);
    f.click(QStringLiteral("SaveButton"));
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, QLatin1String(GetParam().saveFailure));
    EXPECT_EQ(f.boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(f.boxes.last().icon, QMessageBox::Critical);
}

TEST_P(PanelVariant, PopupMenuIsAttachedExceptInTheCallsWindow)
{
    const bool attached = GetParam().attached;
    EXPECT_EQ(f.editor()->contextMenuPolicy(), attached ? Qt::CustomContextMenu : Qt::NoContextMenu);
    QMenu *popup = f.panel->popupMenu();
    // A mouse context event at (5, 5) in the viewport, with its global position mapped from the
    // same point, is what a right click there would deliver.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), f.editor()->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.editor()->viewport(), &event);
    // With CustomContextMenu the editor emits customContextMenuRequested and the popup opens; with
    // NoContextMenu the event is ignored and nothing opens.
    EXPECT_EQ(popup->isVisible(), attached);
    // Nor does the editor fall back on a menu of its own.
    if (!attached) {
        EXPECT_FALSE(QApplication::activePopupWidget());
    }
    // Closed so the popup does not stay open after the test.
    popup->close();
}

TEST_P(PanelVariant, TabTypesATabWhereTheSelectionIsKept)
{
    const bool keeps = GetParam().keepsSelection;
    EXPECT_EQ(f.editor()->keepSelection(), keeps);
    // Owned by the window, so it is deleted along with it.
    auto *next = new QLineEdit(&f.window);   // somewhere for the focus to go
    f.window.layout()->addWidget(next);
    next->show();
    f.editor()->setFocus();
    // With keepsSelection true Tab inserts a tab at the start of the text; with it false focus
    // moves to the line edit instead and no character is typed.
    QTest::keyClick(f.editor(), Qt::Key_Tab);
    EXPECT_EQ(f.editor()->toPlainText().startsWith(QLatin1Char('\t')), keeps);
    EXPECT_EQ(QApplication::focusWidget() == next, !keeps);
}

// Each instance is named after its window, for example
// AllWindows/PanelVariant.UndoAndRedoSwapEachOther/Calls.
INSTANTIATE_TEST_SUITE_P(AllWindows, PanelVariant, ::testing::ValuesIn(Variants),
                         [](const auto &info) { return std::string(info.param.window); });
