// Starts qbook's windows on the installation folder named by the settings, makes a folder and
// a contact in it through the Contacts window as a user would, says "posted" and runs until it
// is killed. Whatever reaches the disk got there while the program ran.

#include "programs/qbook/QbookApplication.h"
#include "shell/MainForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <cstdio>

namespace {

template <typename T>
T *find(qb::TMainForm &main, const char *name)
{
    T *w = main.findChild<T *>(QString::fromLatin1(name));
    if (!w) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(3);
    }
    return w;
}

void clickNode(QTreeView *tree, const QModelIndex &index)
{
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbook"));
    qb::QbookStart start = qb::openQbook(false);
    if (!start.mainForm)
        return 2;
    qb::TMainForm &main = *start.mainForm;

    QTest::mouseClick(find<QAbstractButton>(main, "ContNewFolderButton"), Qt::LeftButton);
    auto *tree = find<QTreeView>(main, "ContTree");
    const QModelIndex root = tree->model()->index(0, 0);
    tree->expand(root);
    const QModelIndex folder = tree->model()->index(0, 0, root);
    clickNode(tree, folder);

    QTest::mouseClick(find<QAbstractButton>(main, "ContactsNewContactButton"), Qt::LeftButton);
    QTest::keyClicks(find<QLineEdit>(main, "ContactsNameDBEdit"), QStringLiteral("Killed Kate"));
    // Moving to another folder posts the contact.
    clickNode(tree, root);

    std::puts("posted");
    std::fflush(stdout);
    return QApplication::exec();
}
