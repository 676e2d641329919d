#pragma once

#include "WindowCase.h"

#include "programs/qbook/fixture/QbookFixture.h"
#include "shell/FolderTreeModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <tuple>
#include <vector>

// The whole program started in-process with one of the folder-and-list windows in front, reached
// only through the names of its controls.
class FolderListFixture : public QbookFixture {
public:
    struct Record {
        const char *key;
        int folder = -1;            // -1: no folder
    };

protected:
    explicit FolderListFixture(const WindowCase &window) : w(window) {}

    // Folder file written before the start: one line per node, tabs for the level.
    void writeFolderFile(const QByteArray &text)
    {
        QFile file(installDir + u'/' + QString::fromLatin1(w.folderFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Root "All" with the folders Home (1), Work (2) and Empty (3).
    void writeThreeFolders() { writeFolderFile("All\r\n\tHome\r\n\tWork\r\n\tEmpty\r\n"); }

    void startWindow()
    {
        start();
        item(w.modeItem)->trigger();
    }

    // Stops the program (saving everything) and starts it again.
    void restart()
    {
        main->close();
        main.reset();
        startWindow();
    }

    QWidget *window() const { return widget(w.window); }
    qb::Table &table() { return main->dataStore().table(w.table); }
    QTreeView *tree() const { return widget<QTreeView>(w.tree); }
    qb::FolderTreeModel *folderModel() const
    {
        auto *model = qobject_cast<qb::FolderTreeModel *>(tree()->model());
        EXPECT_TRUE(model);
        return model;
    }
    QAbstractItemView *grid() const { return widget<QAbstractItemView>(w.grid); }

    // As a click in the tree would.
    void selectFolder(int number) { tree()->setCurrentIndex(folderModel()->indexOf(number)); }
    int selectedFolder() const { return folderModel()->numberOf(tree()->currentIndex()); }
    QStringList folderCaptions() const { return folderModel()->tree().captions(); }

    // Appends records with the root selected, so their FOLDER stays as given.
    void addRecords(std::initializer_list<Record> records)
    {
        selectFolder(0);
        qb::Table &t = table();
        for (const Record &r : records) {
            t.append();
            t.setValue(w.keyField, QString::fromUtf8(r.key));
            if (r.folder >= 0)
                t.setValue(u"FOLDER", r.folder);
            t.post();
        }
    }

    QString currentKey() { return table().text(table().fieldIndex(w.keyField)); }
    QStringList keysInView()
    {
        QStringList keys;
        const int field = table().fieldIndex(w.keyField);
        for (int pos = 0; pos < table().recordCount(); ++pos)
            keys << table().textAt(pos, field);
        return keys;
    }

    // Selects list rows (positions in the view) as Ctrl+clicks would, in the order given.
    void selectRows(const std::vector<int> &rows)
    {
        QAbstractItemView *list = grid();
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QString countLine(int count) const { return QStringLiteral("%1: %2 rec.").arg(QLatin1String(w.stateWord)).arg(count); }

    bool isShown(const char *name) const { return widget(name)->isVisibleTo(window()); }

    const WindowCase &w;
};

// Answers the Move dialog that a command opens while this object lives: notes what it offers,
// picks a folder and presses "OK". The dialog runs its own event loop, so the answer is given from
// there, as soon as the dialog is up.
class MoveDialogAnswer {
public:
    explicit MoveDialogAnswer(int folder) : m_folder(folder)
    {
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { answer(); });
        m_poll.start();
    }

    bool accepted = false;
    QString caption;
    QStringList offered;

private:
    void answer()
    {
        QDialog *dialog = nullptr;
        QTreeView *tree = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QDialog *>(top);
            if (d && d->isVisible() && (tree = d->findChild<QTreeView *>(QStringLiteral("MoveTree")))) {
                dialog = d;
                break;
            }
        }
        if (!dialog)
            return;
        m_poll.stop();
        caption = dialog->windowTitle();
        auto *model = qobject_cast<qb::FolderTreeModel *>(tree->model());
        if (!model) {
            ADD_FAILURE() << "the Move dialog's tree has no folder model";
            dialog->reject();
            return;
        }
        offered = model->tree().captions();
        tree->setCurrentIndex(model->indexOf(m_folder));
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("OK"))
                QTest::mouseClick(button, Qt::LeftButton);
        accepted = !dialog->isVisible();
        if (!accepted)
            dialog->reject();       // never leave a test hanging on a modal dialog
    }

    int m_folder;
    QTimer m_poll;
};

// A test of the suite, run once for each window.
class FolderListTest : public FolderListFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    FolderListTest() : FolderListFixture(GetParam()) {}
};

// A test run for each window and each case of a table.
template <typename Case>
class FolderListCaseTest : public FolderListFixture,
                           public ::testing::WithParamInterface<std::tuple<WindowCase, Case>> {
protected:
    FolderListCaseTest() : FolderListFixture(std::get<0>(this->GetParam())) {}
    const Case &testCase() const { return std::get<1>(this->GetParam()); }
};
