/*
 * Binds a folder tree, its item model and a QTreeView to one table of the DataStore. Selecting a
 * node posts any pending edit, filters the table to "FOLDER=n" (or drops the filter for the root)
 * and emits folderSelected. The store asks folderAnswer which folder a posted record gets. New and
 * Delete folder change the tree through the model, and renumberRecords then rewrites each record's
 * FOLDER value to the new numbering with the move guard raised. m_restructuring silences the
 * view's currentChanged while code moves the selection itself, so the selection rules run once,
 * through applySelection.
 */
#include "shell/FolderTreeBinding.h"

#include "platform/system/MessageBox.h"
#include "shell/FolderMoveForm.h"
#include "shell/FolderPictures.h"
#include "shell/FolderTreeModel.h"

#include <QMenu>
#include <QTreeView>

namespace qb {

namespace {

const QString FolderField = QStringLiteral("FOLDER");

// For example, 3 gives "FOLDER=3". recordsInFolders compares the table's filter text against this
// exact string, so both must come from this function.
QString folderFilter(int number)
{
    return QStringLiteral("FOLDER=%1").arg(number);
}

// The folder number a stored FOLDER value names; nothing for an empty value.
std::optional<int> storedFolder(const QVariant &value)
{
    // A value that does not convert to an int also gives nothing, so such records are skipped by
    // both counting and renumbering.
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

// Raised while records are moved or renumbered, so the folder rule leaves FOLDER alone.
class FolderTreeBinding::MoveGuard {
public:
    // The destructor lowers the flag even when a DbError leaves the scope, for example from a
    // failing post in renumberRecords.
    explicit MoveGuard(FolderTreeBinding &binding) : m_binding(binding) { m_binding.m_moveGuard = true; }
    ~MoveGuard() { m_binding.m_moveGuard = false; }
    MoveGuard(const MoveGuard &) = delete;
    MoveGuard &operator=(const MoveGuard &) = delete;

private:
    FolderTreeBinding &m_binding;
};

FolderTreeBinding::FolderTreeBinding(DataStore &store, const FolderTreeDescription &description,
                                     const QString &installDir, QWidget *viewParent)
    : QObject(viewParent),
      m_store(store),
      m_description(description),
      m_filePath(folderFilePath(installDir, QString::fromLatin1(description.fileName)))
{
    // The model works on m_tree itself, so whatever the model loads or edits is what save() and
    // fileText() write. Editable lets in-place rename change captions.
    m_model = new FolderTreeModel(m_tree, this);
    m_model->setEditable(true);

    m_view = new QTreeView(viewParent);
    m_view->setObjectName(QString::fromLatin1(description.treeName));
    m_view->setModel(m_model);
    m_view->setHeaderHidden(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A rename starts by clicking a node that is already selected or by pressing the edit key,
    // because a double-click is kept for expanding.
    m_view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_view->setUniformRowHeights(true);
    m_view->setIconSize(QSize(16, 16));
    m_view->setExpandsOnDoubleClick(true);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { currentChanged(current); });
    // Any change of the folders (new, renamed, deleted, reloaded) is one the file must get.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &FolderTreeBinding::treeChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FolderTreeBinding::treeChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &FolderTreeBinding::treeChanged);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, &FolderTreeBinding::treeChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &FolderTreeBinding::treeChanged);

    // The destructor clears this callback with an empty function, so the store never calls into a
    // destroyed binding.
    m_store.setFolderAnswer(description.table, [this] { return folderAnswer(); });
}

FolderTreeBinding::~FolderTreeBinding()
{
    m_store.setFolderAnswer(m_description.table, {});
    // The view normally dies with viewParent, and the QPointer is then null. It is deleted here
    // only when it has no parent.
    if (m_view && !m_view->parent())
        delete m_view;
}

Table &FolderTreeBinding::table() const
{
    return m_store.table(m_description.table);
}

void FolderTreeBinding::setPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_popupMenu)
            m_popupMenu->popup(m_view->viewport()->mapToGlobal(pos));
    });
}

FolderReadResult FolderTreeBinding::load()
{
    // The model reset can move the view's current index. The flag keeps those moves from running
    // the rules on a half-loaded tree, and selectFolder(0) then runs them once for the root.
    m_restructuring = true;
    const FolderReadResult result = m_model->load(m_filePath);
    m_view->expandAll();
    m_restructuring = false;
    selectFolder(0);
    return result;
}

bool FolderTreeBinding::save(QString *error) const
{
    return saveFolderFile(m_filePath, m_tree, error);
}

QByteArray FolderTreeBinding::fileText() const { return folderFileText(m_tree); }

int FolderTreeBinding::selectedFolder() const
{
    return m_model->numberOf(m_selected);
}

void FolderTreeBinding::selectFolder(int number)
{
    // An unknown number changes nothing, neither the selection nor the filter.
    const QModelIndex index = m_model->indexOf(number);
    if (!index.isValid())
        return;
    m_restructuring = true;
    // setCurrentIndex emits currentChanged, which the flag turns into a no-op. applySelection is
    // then called directly, so it runs exactly once, even when the index was already current and
    // no signal would fire.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_restructuring = false;
    applySelection(index);
}

std::optional<int> FolderTreeBinding::folderAnswer() const
{
    const int number = selectedFolder();
    // Both the root (0) and no selection (−1) leave a posted record without a folder.
    if (m_moveGuard || number <= 0)
        return std::nullopt;
    return number;
}

void FolderTreeBinding::currentChanged(const QModelIndex &current)
{
    if (!m_restructuring)
        applySelection(current);
}

void FolderTreeBinding::applySelection(const QModelIndex &index)
{
    // The pending record goes into the folder selected until now.
    postPending();
    // postPending runs before m_selected changes, so a pending record still gets the old folder
    // from folderAnswer.
    m_selected = index;
    const int number = m_model->numberOf(index);
    // The root is skipped because pictureOf always shows the root picture for it.
    if (number > 0)
        m_model->setSelectedPicture(index, FolderPictureOpen);
    m_model->setCurrent(index);
    // With an invalid index (−1), only the pictures change: the filter is left as it was and no
    // signal is emitted.
    if (number < 0)
        return;

    Table &t = table();
    if (number > 0) {
        t.setFilter(folderFilter(number));
        t.setFiltered(true);
    } else {
        t.setFiltered(false);
    }
    emit folderSelected(number);
}

void FolderTreeBinding::postPending()
{
    Table &t = table();
    if (!t.isEditing())
        return;
    try {
        // A failed post cancels the edit and drops its typed values, so a change of selection
        // never stops on a record that cannot be posted.
        t.post();
    } catch (const DbError &) {
        t.cancel();
    }
}

int FolderTreeBinding::newFolder(const QString &caption)
{
    FolderRenumbering renumbering;
    const int number = m_model->addFolder(caption, &renumbering);
    // The new folder is appended under the root, so the root is expanded to show it.
    m_view->expand(m_model->indexOf(0));
    // Only a loaded file with several top-level folders has numbers after the root's subtree.
    if (renumbering.changesAnything()) {
        try {
            renumberRecords(renumbering);
        } catch (const DbError &e) {
            showErrorBox(e.message(), m_view);
        }
        // m_selected is a persistent index and still points at the same node, but that node's
        // number may have changed. Applying the selection again rebuilds the filter with the new
        // number.
        if (m_selected.isValid())
            applySelection(m_selected);
    }
    return number;
}

int FolderTreeBinding::recordsInFolders(int first, int count) const
{
    Table &t = table();
    // Fast path: for a single folder whose filter is already active, the filtered record count is
    // the answer. For example, first 4, count 1 with the filter "FOLDER=4".
    if (count == 1 && t.filtered() && t.filter() == folderFilter(first))
        return t.recordCount();
    // Sub-folders: look at every record, then give the list back its view and position.
    const Bookmark here = t.bookmark();
    const bool wasFiltered = t.filtered();
    t.setFiltered(false);
    const int field = t.fieldIndex(FolderField);
    int found = 0;
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        const std::optional<int> folder = storedFolder(t.valueAt(pos, field));
        // A subtree is counted as the consecutive numbers from the folder on. A folder 3 whose
        // subtree size is 3 counts the records in folders 3, 4 and 5.
        if (folder && *folder >= first && *folder < first + count)
            ++found;
    }
    t.setFiltered(wasFiltered);
    // The bookmark puts the list back on the record it showed before the unfiltered scan.
    if (!here.isNull())
        t.gotoBookmark(here);
    return found;
}

void FolderTreeBinding::deleteFolder()
{
    const int number = selectedFolder();
    if (number <= 0)
        return;
    try {
        // A record being typed is posted before counting, so it is both counted and filed.
        postPending();
        const int size = m_tree.subtreeSize(number);
        const QString question = recordsInFolders(number, size) > 0
            ? QString::fromLatin1(m_description.deleteWithRecordsQuestion)
            : QStringLiteral("Delete selected folder?");
        if (messageBox(QStringLiteral("Quillbook"), question, QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No, m_view) != QMessageBox::Yes)
            return;

        // The selection goes to the next folder beside it, else the one before, else its parent.
        const FolderNode *node = m_tree.nodeAt(number);
        // The next selection is found before removal, while the node pointers are still valid.
        // Deleting the middle of three siblings selects the third; deleting an only child selects
        // its parent.
        const FolderNode *parent = node->parent();
        const FolderNode *next = parent->child(node->row() + 1);
        if (!next)
            next = node->row() > 0 ? parent->child(node->row() - 1) : parent;

        // The flag keeps the view's own moves of the current index during row removal from running
        // the rules. m_selected is then cleared, so the later applySelection does not treat a
        // vanished node as the old selection.
        m_restructuring = true;
        const FolderRenumbering renumbering = m_model->removeFolder(number);
        m_restructuring = false;
        m_selected = QPersistentModelIndex();
        renumberRecords(renumbering);
        const QModelIndex nextIndex = m_model->indexOf(next);
        // If no index is found, the selection falls back to the root.
        selectFolder(nextIndex.isValid() ? m_model->numberOf(nextIndex) : 0);
    } catch (const DbError &e) {
        // The flag is lowered again, so later clicks run the selection rules.
        m_restructuring = false;
        showErrorBox(e.message(), m_view);
    }
}

void FolderTreeBinding::renumberRecords(const FolderRenumbering &renumbering)
{
    Table &t = table();
    MoveGuard guard(*this);
    // Every record must be reached, not only those of the folder shown.
    t.setFiltered(false);
    const int field = t.fieldIndex(FolderField);
    QList<Bookmark> removed;
    QList<std::pair<Bookmark, int>> moved;
    // Bookmarks are gathered first and the changes are made afterwards, because removing or
    // editing during the scan would shift the positions still to be visited.
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        const std::optional<int> folder = storedFolder(t.valueAt(pos, field));
        if (!folder)
            continue;
        // No mapping means the folder was removed, so its records are deleted. An unchanged number
        // leaves the record untouched.
        const std::optional<int> now = renumbering.map(*folder);
        if (!now)
            removed.append(t.bookmarkAt(pos));
        else if (*now != *folder)
            moved.append({t.bookmarkAt(pos), *now});
    }
    for (const Bookmark &bm : removed)
        if (t.gotoBookmark(bm))
            t.remove();
    for (const auto &[bm, number] : moved) {
        if (!t.gotoBookmark(bm))
            continue;
        t.edit();
        t.setValue(field, number);
        t.post();
    }
}

void FolderTreeBinding::moveRecords()
{
    // The dialog reads the file, so it must show the folders as they are now.
    save();
    auto dialog = std::make_unique<TFolderMoveForm>(QString::fromLatin1(m_description.moveCaption),
                                                    m_description.moveHelpContext, m_filePath, m_view->window());
    dialog->setObjectName(QString::fromLatin1(m_description.moveFormName));
    const int result = runDialog(*dialog, m_runMoveDialog);
    // The choice is read before the dialog is destroyed on the next line.
    const std::optional<int> target = dialog->selectedFolder();
    dialog.reset();
    if (result != QDialog::Accepted || !target)
        return;
    try {
        moveRecordsTo(*target);
    } catch (const DbError &e) {
        showErrorBox(e.message(), m_view);
    }
}

void FolderTreeBinding::moveRecordsTo(int folder)
{
    Table &t = table();
    // A record being typed is filed by the usual rule first, so it does not lose its folder.
    postPending();
    // Without a provider, the list is empty and the current record is moved.
    const QList<Bookmark> selected = m_selectedRecords ? m_selectedRecords() : QList<Bookmark>();
    const int field = t.fieldIndex(FolderField);
    // With the guard raised, folderAnswer gives nothing during these posts, so the FOLDER value
    // set here is kept.
    MoveGuard guard(*this);
    // With a single selected record, the current record is moved, not the bookmarked one.
    if (selected.size() < 2) {
        if (t.isEmpty())
            return;
        t.edit();
        t.setValue(field, folder);
    } else {
        for (const Bookmark &bm : selected) {
            // Each pass posts the previous record's edit before going to the next bookmark. The
            // post after the loop posts the last one.
            t.post();
            if (!t.gotoBookmark(bm))
                continue;
            t.edit();
            t.setValue(field, folder);
        }
    }
    t.post();
}

} // namespace qb
