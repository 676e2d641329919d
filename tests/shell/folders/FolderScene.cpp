/*
 * Builds and tears down the test scene. The constructor prepares a scratch installation folder,
 * writes the folder file, loads a DataStore and stores the records, and then build() creates the
 * window with the folder tree binding and the two command pairs. restart() repeats the load and
 * the build on the same folder, as a new program start would. The lookup helpers read the table's
 * records by label; folderOf and allRecordCount clear the table's filter while they read and
 * restore it afterwards.
 */
#include "FolderScene.h"

#include "data/InstallationFolder.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTreeView>

FolderScene::FolderScene(const FolderKindCase &kindCase, const QByteArray &folderFile,
                         const QList<SceneRecord> &records)
    : kind(kindCase)
{
    // Each scene gets its own scratch installation folder, so scenes built in a loop do not share
    // files.
    installDir = qbtest::makeScratchDir(QStringLiteral("install"));
    const qb::InstallationReport report = qb::prepareInstallationFolder(installDir);
    EXPECT_TRUE(report.ok) << report.error.toStdString();
    // A null QByteArray writes no file at all, giving a missing file, while QByteArray("") writes
    // an empty one.
    if (!folderFile.isNull()) {
        QFile f(this->folderFile());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(folderFile);
    }
    store = std::make_unique<qb::DataStore>();
    store->loadAll(installDir);
    // Stored before any window answers the folder rule, so the records keep their FOLDER.
    for (const SceneRecord &r : records)
        addRecord(r.label, r.folder);
    build();
}

FolderScene::~FolderScene()
{
    window.reset();
}

void FolderScene::build()
{
    window = std::make_unique<QWidget>();
    window->resize(240, 220);
    newRecordAction = new QAction(QStringLiteral("New"), window.get());
    newRecordButton = new QToolButton(window.get());
    deleteFolderAction = new QAction(QStringLiteral("Delete folder"), window.get());
    deleteFolderButton = new QToolButton(window.get());
    // The binding is a child of the window, so resetting the window destroys it and leaves
    // m_binding dangling until build() runs again.
    m_binding = new qb::FolderTreeBinding(*store, kind.description, installDir, window.get());
    m_binding->view()->setGeometry(0, 0, 240, 220);
    // Each selected folder advances the list state with whether it is a real folder (number != 0)
    // and whether the table has records. Each action and its button get the same flag, which is
    // what newRecordEnabled and deleteFolderEnabled check. The window is the context object, so
    // the connection ends with it.
    QObject::connect(m_binding, &qb::FolderTreeBinding::folderSelected, window.get(), [this](int number) {
        m_state = qb::folderChosen(m_state, number != 0, !table().isEmpty());
        const qb::FolderListEnabling on = qb::enabling(m_state, {});
        const bool newRecord = on[size_t(qb::FolderListCommand::NewRecord)];
        const bool deleteFolder = on[size_t(qb::FolderListCommand::DeleteFolder)];
        newRecordAction->setEnabled(newRecord);
        newRecordButton->setEnabled(newRecord);
        deleteFolderAction->setEnabled(deleteFolder);
        deleteFolderButton->setEnabled(deleteFolder);
    });
    // The binding calls this every time it needs the selection, so tests can change `selection`
    // after the scene is built.
    m_binding->setSelectedRecords([this] { return selection; });
    // Loading after the connection is made lets the initial root selection reach the slot and set
    // the commands at start.
    m_binding->load();
}

void FolderScene::restart()
{
    // The window, and with it the binding, goes first so that nothing still refers to the old
    // store when it is replaced.
    window.reset();
    store = std::make_unique<qb::DataStore>();
    store->loadAll(installDir);
    build();
}

int FolderScene::labelField()
{
    return table().fieldIndex(QString::fromLatin1(kind.labelField));
}

void FolderScene::addRecord(const QString &label, const QVariant &folder, bool post)
{
    qb::Table &t = table();
    t.append();
    t.setValue(labelField(), label);
    // A null folder leaves FOLDER untouched, so the folder rule, if a tree is bound, decides what
    // is stored.
    if (!folder.isNull())
        t.setValue(QStringView(u"FOLDER"), folder);
    // With post false the record stays in the table's edit state.
    if (post)
        t.post();
}

QVariant FolderScene::folderOf(const QString &label)
{
    qb::Table &t = table();
    // The filter is lifted so records outside the selected folder are found too. If a label occurs
    // twice, the last match wins; if none matches, the test fails and a null QVariant is returned.
    const bool wasFiltered = t.filtered();
    t.setFiltered(false);
    QVariant folder;
    bool found = false;
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        if (t.valueAt(pos, labelField()).toString() == label) {
            folder = t.valueAt(pos, t.fieldIndex(u"FOLDER"));
            found = true;
        }
    }
    t.setFiltered(wasFiltered);
    EXPECT_TRUE(found) << label.toStdString();
    return folder;
}

QStringList FolderScene::visibleLabels()
{
    QStringList labels;
    for (int pos = 0; pos < table().recordCount(); ++pos)
        labels << table().valueAt(pos, labelField()).toString();
    // Sorted, so callers compare the labels in alphabetical order whatever the table's order.
    labels.sort();
    return labels;
}

int FolderScene::allRecordCount()
{
    qb::Table &t = table();
    const bool wasFiltered = t.filtered();
    t.setFiltered(false);
    const int count = t.recordCount();
    t.setFiltered(wasFiltered);
    return count;
}

qb::Bookmark FolderScene::bookmarkOf(const QString &label)
{
    // Searches only the current filtered view; a miss fails the test and returns a default
    // Bookmark.
    for (int pos = 0; pos < table().recordCount(); ++pos)
        if (table().valueAt(pos, labelField()).toString() == label)
            return table().bookmarkAt(pos);
    ADD_FAILURE() << "not in view: " << label.toStdString();
    return {};
}

bool FolderScene::newRecordEnabled() const
{
    EXPECT_EQ(newRecordAction->isEnabled(), newRecordButton->isEnabled());
    return newRecordAction->isEnabled();
}

bool FolderScene::deleteFolderEnabled() const
{
    EXPECT_EQ(deleteFolderAction->isEnabled(), deleteFolderButton->isEnabled());
    return deleteFolderAction->isEnabled();
}
