#pragma once

#include "programs/qbook/fixture/QbookFixture.h"

#include "notes/NotesForm.h"
#include "platform/dbui/DBGrid.h"
#include "shell/FolderTreeBinding.h"
#include "shell/FolderTreeModel.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeView>


// The whole program started in-process with the Notes window in front, and helpers to seed
// notes into folders and to reach the window's controls by their names.
class NotesFixture : public QbookFixture {
protected:
    struct Note {
        const char *subject;
        int folder = -1;            // -1: no folder
        const char *body = "";
    };

    void writeFolderFile(const QByteArray &text)
    {
        QFile file(installDir + QStringLiteral("/Data/notes.fld"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Root "All" with the folders Home (1), Work (2) and Empty (3).
    void writeThreeFolders() { writeFolderFile("All\r\n\tHome\r\n\tWork\r\n\tEmpty\r\n"); }

    qb::TNotesForm &startNotes()
    {
        start();
        qb::TNotesForm &f = form();
        f.bringForward();
        return f;
    }

    qb::Table &table() { return main->dataStore().notesTable(); }
    qb::TNotesForm &form() const
    {
        return moduleWindow<qb::TNotesForm>();
    }

    // Appends notes with the root selected, so their FOLDER stays as given.
    void addNotes(std::initializer_list<Note> notes)
    {
        form().folders().selectFolder(0);
        qb::Table &t = table();
        for (const Note &n : notes) {
            t.append();
            t.setValue(u"SUBJECT", QString::fromUtf8(n.subject));
            t.setValue(u"NOTE", QString::fromUtf8(n.body));
            if (n.folder >= 0)
                t.setValue(u"FOLDER", n.folder);
            t.post();
        }
    }

    // As a click in the tree would.
    void selectFolder(int number)
    {
        form().folders().view()->setCurrentIndex(form().folders().model()->indexOf(number));
    }

    QString currentSubject() { return table().text(table().fieldIndex(u"SUBJECT")); }

    QStringList subjectsInView()
    {
        QStringList subjects;
        const int field = table().fieldIndex(u"SUBJECT");
        for (int pos = 0; pos < table().recordCount(); ++pos)
            subjects << table().textAt(pos, field);
        return subjects;
    }
};
