/*
 * Dialog for choosing a folder to add data from and the tables to take. A QFileSystemModel of
 * folders only feeds a one-column tree; TableChoiceBoxes supplies the table check boxes and parts
 * supplies the OK, Cancel and Help buttons. The trash folder is kept out two ways: hideTrash hides
 * its row once the model has loaded its parent folder, and inTrash makes setFolder and folder()
 * treat any path inside it as no selection. OK is enabled only while the tree has a valid current
 * index.
 */
#include "shell/ImportForm.h"

#include "shell/TableChoiceBoxes.h"
#include "shell/WindowParts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace qb {

namespace {

// Object names, then labels with their & mnemonics, listed in the tables' file order, then the
// "all" box's name and label.
const TableChoiceBoxes::Names ImportBoxes{
    "ImpGroupBox",
    {"ImpContactsCheckBox", "ImpNotesCheckBox", "ImpToDoCheckBox", "ImpScheduleCheckBox", "ImpCallsCheckBox",
     "ImpMailCheckBox"},
    {"&Contacts", "&Notes", "&To Do list", "&Schedule", "Ca&lls", "&Mail"},
    "ImpAllCheckBox",
    "Add &all",
};

} // namespace

TImportForm::TImportForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Add data"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The trash holds what the user threw away, not data to bring back in.
    m_trash = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash"));
    // The model fills folders in the background and reports each one through directoryLoaded,
    // which hideTrash relies on.
    m_model = new QFileSystemModel(this);
    // Folders only, hidden and system ones included; the model never writes.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::Drives);
    m_model->setReadOnly(true);
    m_model->setRootPath(QDir::rootPath());

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("ImpDirTree"));
    m_tree->setModel(m_model);
    // Keeps only the name column; the model's other columns would show size, type and date.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setMinimumSize(260, 300);

    // Owned by the dialog through the unique_ptr; the boxes' widgets are parented to the dialog.
    m_tables = std::make_unique<TableChoiceBoxes>(ImportBoxes, this);

    const parts::DialogButtons buttons =
        parts::addDialogButtons(this, "ImpOKButton", "ImpCancelButton", "ImpHelpButton", HelpContext);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;

    auto *choices = new QVBoxLayout;
    choices->addWidget(m_tables->group());
    choices->addWidget(m_tables->allBox());
    choices->addStretch(1);
    auto *fields = new QHBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(m_tree, 1);
    fields->addLayout(choices);
    parts::layOutDialog(this, fields, buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // The trash row exists only after its parent folder has been loaded, so it is hidden on that
    // signal rather than here.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &TImportForm::hideTrash);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { m_ok->setEnabled(current.isValid()); });
    // Selecting the root at once gives a valid index, so OK starts enabled.
    setFolder(QDir::rootPath());
}

TImportForm::~TImportForm() = default;

QCheckBox *TImportForm::tableBox(DataStore::TableId id) const
{
    return m_tables->box(id);
}

QCheckBox *TImportForm::allBox() const
{
    return m_tables->allBox();
}

// The trailing '/' test keeps a sibling that merely starts with the same letters out: with m_trash
// "/d/Trash", "/d/Trash/files" is inside and "/d/Trashcan" is not.
bool TImportForm::inTrash(const QString &path) const
{
    const QString clean = QDir::cleanPath(path);
    return clean == m_trash || clean.startsWith(m_trash + QLatin1Char('/'));
}

void TImportForm::hideTrash(const QString &loadedFolder)
{
    // Only the load of the trash's parent folder matters: for "/d/Trash" that is "/d"; every other
    // loaded folder is ignored.
    if (QDir::cleanPath(loadedFolder) != QFileInfo(m_trash).path())
        return;
    const QModelIndex trash = m_model->index(m_trash);
    if (trash.isValid())
        m_tree->setRowHidden(trash.row(), trash.parent(), true);
}

void TImportForm::setFolder(const QString &path)
{
    // A trash path maps to an invalid index, which clears the current item, expands nothing and
    // disables OK.
    const QModelIndex index = inTrash(path) ? QModelIndex() : m_model->index(path);
    m_tree->setCurrentIndex(index);
    // Starts at the folder itself, so the chosen folder opens as well as each one above it.
    for (QModelIndex up = index; up.isValid(); up = up.parent())
        m_tree->expand(up);
    m_tree->scrollTo(index);
    m_ok->setEnabled(index.isValid());
}

QString TImportForm::folder() const
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return {};
    const QString path = m_model->filePath(current);
    // Checked again here so a trash folder never comes back, even if it became current some other
    // way.
    return inTrash(path) ? QString() : path;
}

QList<DataStore::TableId> TImportForm::chosenTables() const
{
    return m_tables->chosen();
}

} // namespace qb
