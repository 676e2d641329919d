/*
 * Shows a separate copy of the folder tree, read from the folder file, for picking the folder to
 * move to. OK stays off until a real folder (number above 0) is current. selectedFolder then
 * returns that folder's number, or nothing for the root or no selection. selectFolder sets the
 * current folder through the model's indexOf.
 */
#include "shell/FolderMoveForm.h"

#include "shell/FolderPictures.h"
#include "shell/FolderTreeModel.h"
#include "shell/WindowParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qb {

TFolderMoveForm::TFolderMoveForm(const QString &caption, int helpContext, const QString &folderFile,
                                 QWidget *parent)
    : QDialog(parent), m_helpContext(helpContext)
{
    setWindowTitle(caption);
    // The dialog gets only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // A missing or damaged file leaves what could be read, like the window's own tree.
    m_model = new FolderTreeModel(m_folders, this);
    m_model->load(folderFile);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("MoveTree"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setUniformRowHeights(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->expandAll();
    m_tree->setMinimumSize(220, 240);

    const parts::DialogButtons buttons =
        parts::addDialogButtons(this, "MoveOKButton", "MoveCancelButton", "MoveHelpButton", helpContext);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    // OK is off at first because no folder is chosen yet.
    m_ok->setEnabled(false);
    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(m_tree);
    parts::layOutDialog(this, fields, buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentFolderChanged(current); });
}

TFolderMoveForm::~TFolderMoveForm() = default;

std::optional<int> TFolderMoveForm::selectedFolder() const
{
    // Numbers of 0 or below, which include the root, give no folder.
    const int number = m_model->numberOf(m_tree->currentIndex());
    if (number <= 0)
        return std::nullopt;
    return number;
}

void TFolderMoveForm::selectFolder(int number)
{
    m_tree->setCurrentIndex(m_model->indexOf(number));
}

void TFolderMoveForm::currentFolderChanged(const QModelIndex &current)
{
    const int number = m_model->numberOf(current);
    // The new current folder gets the open-folder picture, but the root does not. setCurrent is
    // told of every change, the root included.
    if (number > 0)
        m_model->setSelectedPicture(current, FolderPictureOpen);
    m_model->setCurrent(current);
    m_ok->setEnabled(number > 0);
}

} // namespace qb
