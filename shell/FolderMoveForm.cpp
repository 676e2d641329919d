#include "shell/FolderMoveForm.h"

#include "platform/system/HelpViewer.h"
#include "shell/FolderPictures.h"
#include "shell/FolderTreeModel.h"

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

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("MoveOKButton"));
    m_ok->setDefault(true);
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("MoveCancelButton"));
    m_help = new QPushButton(tr("Help"), this);
    m_help->setObjectName(QStringLiteral("MoveHelpButton"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(m_helpContext, this); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentFolderChanged(current); });
}

TFolderMoveForm::~TFolderMoveForm() = default;

std::optional<int> TFolderMoveForm::selectedFolder() const
{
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
    if (number > 0)
        m_model->setSelectedPicture(current, FolderPictureOpen);
    m_model->setCurrent(current);
    m_ok->setEnabled(number > 0);
}

} // namespace qb
