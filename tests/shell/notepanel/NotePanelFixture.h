/*
 * Builds one rich note panel on its own for tests: a window holding the panel's toolbar and body,
 * bound to NOTE of a notes table with two records, with the shared dialogs it uses. Helpers look
 * buttons up by the variant's button prefix plus a suffix, so the same test reads alike on every
 * variant. They also find menu actions by name, answer modal dialogs with zero-delay timers that
 * must be queued before the click that opens them, select the whole note, and read NOTE as stored.
 * AllVariants lists the four variant factories for tests that cover every window.
 */
#pragma once

#include "data/TableSchemas.h"
#include "platform/db/Table.h"
#include "platform/dbui/DataSource.h"
#include "platform/richtext/DBRichEdit.h"
#include "platform/system/MessageBoxRecorder.h"
#include "calendar/CalendarNotePanel.h"
#include "calls/CallsNotePanel.h"
#include "contacts/ContactsNotePanel.h"
#include "notes/NotesNotePanel.h"
#include "shell/RichNotePanel.h"
#include "shell/SharedDialogs.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFontDialog>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// One note panel on its own: a window holding the panel, bound to NOTE of a notes table with
// two records, and the shared dialogs the panel runs.
class NotePanelFixture {
public:
    // source is declared after table, so it is built after the table and can take its pointer.
    explicit NotePanelFixture(const qb::NotePanelVariant &variant)
        : table(std::make_unique<qb::Table>(qb::schemas::notes())), source(table.get())
    {
        for (const char *subject : {"first", "second"}) {
            table->append();
            table->setValue(u"SUBJECT", QString::fromLatin1(subject));
            // NOTE holds plain bytes, giving notes "plain first" and "plain second".
            table->setValue(u"NOTE", QByteArray("plain ") + subject);
            table->post();
        }
        // The panel shows the first record once bound.
        table->first();
        window.resize(500, 400);
        dialogs = std::make_unique<qb::SharedDialogs>(&window);
        // The window owns the panel as its child, so the fixture holds only a plain pointer.
        panel = new qb::RichNotePanel(variant, *dialogs, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(panel->toolBar());
        layout->addWidget(panel->body(), 1);
        panel->bind(&source, QStringLiteral("NOTE"));
        window.show();
        QApplication::setActiveWindow(&window);
        // Processes pending events so the panel is laid out and shown before tests measure
        // positions or send clicks.
        QCoreApplication::processEvents();   // lays the panel out
        editor()->setFocus();
    }

    qb::DBRichEdit *editor() const { return panel->editor(); }

    QToolButton *button(const QString &suffix) const
    {
        // Buttons are found by the variant's prefix plus a suffix, so one suffix names the same
        // command in every variant.
        auto *b = window.findChild<QToolButton *>(panel->variant().buttonPrefix + suffix);
        EXPECT_TRUE(b) << qPrintable(suffix);
        return b;
    }
    // A command counts as on when its button is enabled.
    bool isOn(const QString &suffix) const { return button(suffix)->isEnabled(); }
    // A real mouse click, which a disabled button ignores.
    void click(const QString &suffix) { QTest::mouseClick(button(suffix), Qt::LeftButton); }

    QAction *item(const QString &name) const
    {
        auto *a = window.findChild<QAction *>(name);
        EXPECT_TRUE(a) << qPrintable(name);
        return a;
    }

    // Answers the next modal dialog once its event loop runs.
    static void whenShown(std::function<void()> answer) { QTimer::singleShot(0, std::move(answer)); }

    void answerSave(const QString &path, bool richText)
    {
        // The dialog is captured by reference and the path by value, because the callback runs
        // after this method has returned.
        QFileDialog &dialog = dialogs->saveDialog();
        whenShown([&dialog, path, richText] {
            // Index 0 of the document filters is rich text and index 1 plain text.
            dialog.selectNameFilter(qb::SharedDialogs::documentFilters().value(richText ? 0 : 1));
            dialog.selectFile(path);
            static_cast<QDialog &>(dialog).accept();   // as the OK button does
        });
    }

    // Chooses `path` in the Open dialog; `afterChoosing` runs once the dialog has accepted it.
    void answerOpen(const QString &path, std::function<void()> afterChoosing = {})
    {
        QFileDialog &dialog = dialogs->openDialog();
        whenShown([&dialog, path, afterChoosing] {
            dialog.selectFile(path);
            static_cast<QDialog &>(dialog).accept();   // as the OK button does
            if (afterChoosing)
                afterChoosing();
        });
    }

    void selectAll()
    {
        QTextCursor cursor = editor()->textCursor();
        cursor.select(QTextCursor::Document);
        editor()->setTextCursor(cursor);
    }

    // Reads the raw NOTE bytes as UTF-8 with no RTF decoding, so this equals the note only while
    // it is stored as plain text.
    QString storedNote() const { return QString::fromUtf8(table->value(table->fieldIndex(u"NOTE")).toByteArray()); }

    std::unique_ptr<qb::Table> table;
    qb::DataSource source;
    QWidget window;
    std::unique_ptr<qb::SharedDialogs> dialogs;
    qb::RichNotePanel *panel = nullptr;
    // Records message boxes for the whole test, so tests can check how many were raised and what
    // they said.
    qb::ScopedMessageBoxRecorder boxes;
};

// The four panels by window, for tests that hold for all of them.
struct NamedVariant {
    // The label printed for this case in test output.
    const char *window;
    // Builds the panel variant for that window.
    qb::NotePanelVariant (*make)();
};

// Google Test uses this to print a parameter, so a failing case names its window.
inline void PrintTo(const NamedVariant &v, std::ostream *os) { *os << v.window; }

// One entry per note panel variant, in the order the tests run them.
inline const NamedVariant AllVariants[] = {
    {"Contacts", &qb::contactsNotePanel},
    {"Notes", &qb::notesNotePanel},
    {"Calendar", &qb::calendarNotePanel},
    {"Calls", &qb::callsNotePanel},
};
