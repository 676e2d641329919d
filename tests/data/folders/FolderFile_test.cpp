/*
 * Tests the folder text format in both directions. readFolderText parses bytes into a FolderTree,
 * one line per node, with leading tabs or blanks giving the depth. folderFileText writes a tree
 * back with one tab per level and CRLF line ends. The disk functions are checked in scratch
 * directories: folderFilePath builds the path, loadFolderFile reads a file or reports that it is
 * missing, and saveFolderFile must report a failed write. Each read returns a status, the line
 * where reading stopped and whether a legacy encoding was detected.
 */
#include "data/FolderFile.h"
#include "data/FolderTree.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

using qb::FolderReadResult;
using qb::FolderTree;

using qbtest::fileBytes;

namespace {

// The helper uses ASSERTs, so a failure returns only from this function. gtest still records it
// and the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// One parse case holds the input bytes and the expected captions and depths in pre-order. By
// default it expects a complete read with stoppedAtLine 0.
struct ReadCase {
    const char *name;
    QByteArray bytes;
    QStringList captions;
    QList<int> depths;
    FolderReadResult::Status status = FolderReadResult::Complete;
    int stoppedAtLine = 0;
};

// Lets gtest print a case by its name instead of dumping its raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class FolderFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FolderFileRead, BuildsTheTreeLineByLine)
{
    const ReadCase &c = GetParam();
    FolderTree tree;
    // A leftover top-level node is added before reading and no case expects it afterwards. Every
    // case therefore also checks that reading replaces the whole tree rather than appending to it.
    tree.appendChild(nullptr, QStringLiteral("left over"));
    const FolderReadResult result = qb::readFolderText(c.bytes, tree);
    EXPECT_EQ(tree.captions(), c.captions);
    EXPECT_EQ(tree.depths(), c.depths);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.stoppedAtLine, c.stoppedAtLine);
    // Every input here decodes as UTF-8, so no case should switch to the legacy encoding.
    EXPECT_FALSE(result.legacyEncoding);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderFileRead,
    ::testing::Values(
        ReadCase{"CrLf", "All\r\n\tFamily\r\n\tWork\r\n", {u"All"_s, u"Family"_s, u"Work"_s}, {0, 1, 1}},
        ReadCase{"Lf", "All\n\tFamily\n\tWork\n", {u"All"_s, u"Family"_s, u"Work"_s}, {0, 1, 1}},
        ReadCase{"Cr", "All\r\tFamily\r\tWork\r", {u"All"_s, u"Family"_s, u"Work"_s}, {0, 1, 1}},
        ReadCase{"MixedLineEnds", "All\r\tFamily\n\tWork\r\n\tHome", {u"All"_s, u"Family"_s, u"Work"_s, u"Home"_s}, {0, 1, 1, 1}},
        ReadCase{"NoFinalLineEnd", "All\r\n\tFamily", {u"All"_s, u"Family"_s}, {0, 1}},
        ReadCase{"EmptyMiddleLineIsAnEmptyCaption", "All\r\n\tA\r\n\r\n\tB\r\n", {u"All"_s, u"A"_s, u""_s, u"B"_s}, {0, 1, 0, 1}},
        ReadCase{"EmptyLastLineBeforeTheFinalEnd", "All\r\n\r\n", {u"All"_s, u""_s}, {0, 0}},
        ReadCase{"BlanksCountAsLevels", "All\r\n Family\r\n  Kids\r\n\tWork\r\n", {u"All"_s, u"Family"_s, u"Kids"_s, u"Work"_s},
                 {0, 1, 2, 1}},
        ReadCase{"MixedTabAndBlank", "All\r\n\tA\r\n\t B\r\n \tC\r\n", {u"All"_s, u"A"_s, u"B"_s, u"C"_s}, {0, 1, 2, 2}},
        ReadCase{"CaptionKeepsInnerAndTrailingBlanks", "All\r\n\tMy  folder \r\n", {u"All"_s, u"My  folder "_s}, {0, 1}},
        ReadCase{"BackToAnAncestorsLevel", "All\r\n\tA\r\n\t\tA1\r\n\t\t\tA11\r\n\tB\r\nTop\r\n\tT1\r\n",
                 {u"All"_s, u"A"_s, u"A1"_s, u"A11"_s, u"B"_s, u"Top"_s, u"T1"_s}, {0, 1, 2, 3, 1, 0, 1}},
        ReadCase{"FirstLineIsTopLevelWhateverItsIndent", "\t\tAll\r\nNext\r\n", {u"All"_s, u"Next"_s}, {0, 0}},
        ReadCase{"LevelJumpKeepsTheNodesBefore", "All\r\n\tA\r\n\t\t\tDeep\r\n\tB\r\n", {u"All"_s, u"A"_s}, {0, 1},
                 FolderReadResult::LevelJump, 3},
        ReadCase{"IndentedFirstLineThenSameIndentIsAJump", "\t\tAll\r\n\t\tB\r\n", {u"All"_s}, {0},
                 FolderReadResult::LevelJump, 2},
        ReadCase{"EmptyTextGivesTheRootAll", "", {u"All"_s}, {0}},
        ReadCase{"OnlyALineEndIsOneEmptyNode", "\r\n", {u""_s}, {0}},
        ReadCase{"Utf8Cyrillic", "Все\r\n\tНовая папка\r\n", {u"Все"_s, u"Новая папка"_s}, {0, 1}}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

// Bytes that are not valid UTF-8 must set legacyEncoding and still give the right captions.
// Writing the same tree then produces UTF-8, so a load followed by a save converts the file.
TEST(FolderFileRead, TextThatIsNotUtf8IsReadAsWindows1251)
{
    FolderTree tree;
    // "Все" and, one tab in, "Работа" in the old single-byte code page.
    const QByteArray bytes("\xc2\xf1\xe5\r\n\t\xd0\xe0\xe1\xee\xf2\xe0\r\n");
    const FolderReadResult result = qb::readFolderText(bytes, tree);
    EXPECT_TRUE(result.legacyEncoding);
    EXPECT_EQ(tree.captions(), (QStringList{u"Все"_s, u"Работа"_s}));
    // Written back as UTF-8.
    EXPECT_EQ(qb::folderFileText(tree), QByteArray("Все\r\n\tРабота\r\n"));
}

// A default tree holds only All, so two children give three lines. After clear() no node is left,
// not even a root, and the text is empty.
TEST(FolderFileWrite, OneLinePerNodeWithTabsAndCrLf)
{
    FolderTree tree;
    tree.appendChild(tree.nodeAt(0), QStringLiteral("Family"));
    tree.appendChild(tree.nodeAt(0), QStringLiteral("Work"));
    EXPECT_EQ(qb::folderFileText(tree), QByteArray("All\r\n\tFamily\r\n\tWork\r\n"));

    tree.clear();
    EXPECT_EQ(qb::folderFileText(tree), QByteArray());
}

// Blank indents are read as levels but written as one tab per depth, so a round trip normalises
// the indentation.
TEST(FolderFileWrite, BlankIndentedLinesAreWrittenWithTabs)
{
    FolderTree tree;
    qb::readFolderText("All\r\n Family\r\n  Kids\r\n Work\r\n", tree);
    EXPECT_EQ(qb::folderFileText(tree), QByteArray("All\r\n\tFamily\r\n\t\tKids\r\n\tWork\r\n"));
}

TEST(FolderFileWrite, CaptionsThatTheFileCannotHoldAreMadeStorable)
{
    // A leading blank would read back as a level, a line break as a new node.
    FolderTree tree;
    tree.appendChild(tree.nodeAt(0), QStringLiteral("  \tTrips"));
    tree.appendChild(tree.nodeAt(0), QStringLiteral("Line\r\nbreak\nand\rmore"));
    tree.nodeAt(0)->caption = QChar(0xfeff) + QStringLiteral("All");
    const QByteArray text = qb::folderFileText(tree);
    // Leading blanks and tabs are dropped, and each CR, LF or CRLF becomes a single blank. The
    // leading U+FEFF mark is removed from the root caption. Reading the result gives the same
    // three nodes and a Complete status.
    EXPECT_EQ(text, QByteArray("All\r\n\tTrips\r\n\tLine break and more\r\n"));
    FolderTree back;
    EXPECT_EQ(qb::readFolderText(text, back).status, FolderReadResult::Complete);
    EXPECT_EQ(back.depths(), (QList<int>{0, 1, 1}));
    EXPECT_EQ(back.captions(), (QStringList{u"All"_s, u"Trips"_s, u"Line break and more"_s}));
}

TEST(FolderFileWrite, RoundTripKeepsShapeCaptionsAndEmptyCaptions)
{
    const QByteArray original("All\r\n\tFamily\r\n\t\tKids\r\n\t\t\tSchool\r\n\t\r\n\tРабота\r\nArchive\r\n\tOld\r\n");
    FolderTree tree;
    ASSERT_EQ(qb::readFolderText(original, tree).status, FolderReadResult::Complete);
    // Node 4 is the line holding only a tab: an empty caption at depth 1. Writing the tree must
    // reproduce the original bytes exactly, including the Cyrillic caption.
    EXPECT_EQ(tree.nodeAt(4)->caption, QString());
    EXPECT_EQ(qb::folderFileText(tree), original);
}

TEST(FolderFiles, PathsBesideTheTables)
{
    EXPECT_EQ(qb::folderFilePath(QStringLiteral("/opt/qb"), QStringLiteral("contacts.fld")),
              QStringLiteral("/opt/qb/Data/contacts.fld"));
    // A trailing slash on the directory does not double the separator before Data.
    EXPECT_EQ(qb::folderFilePath(QStringLiteral("/opt/qb/"), QStringLiteral("notes.fld")),
              QStringLiteral("/opt/qb/Data/notes.fld"));
}

TEST(FolderFiles, MissingFileLeavesTheSingleRoot)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("missing"));
    FolderTree tree;
    tree.appendChild(tree.nodeAt(0), QStringLiteral("Stale"));
    // A missing file reports NoFile and resets the tree to the single root, dropping the Stale
    // child added before.
    const FolderReadResult result = qb::loadFolderFile(dir + QStringLiteral("/none.fld"), tree);
    EXPECT_EQ(result.status, FolderReadResult::NoFile);
    EXPECT_EQ(tree.captions(), QStringList{QStringLiteral("All")});
}

TEST(FolderFiles, EmptyFileLeavesTheSingleRoot)
{
    const QString path = qbtest::makeScratchDir(QStringLiteral("empty")) + QStringLiteral("/contacts.fld");
    writeBytes(path, QByteArray());
    FolderTree tree;
    // An empty file is a Complete read and gives the same single root as empty text.
    EXPECT_EQ(qb::loadFolderFile(path, tree).status, FolderReadResult::Complete);
    EXPECT_EQ(tree.captions(), QStringList{QStringLiteral("All")});
}

TEST(FolderFiles, SaveAndLoadRoundTrip)
{
    const QString path = qbtest::makeScratchDir(QStringLiteral("roundtrip")) + QStringLiteral("/notes.fld");
    FolderTree tree;
    // The inner appendChild returns the Ideas node, so the outer call puts the second folder one
    // level deeper, at depth 2.
    tree.appendChild(tree.appendChild(tree.nodeAt(0), QStringLiteral("Ideas")), QStringLiteral("Новые"));
    QString error;
    ASSERT_TRUE(qb::saveFolderFile(path, tree, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), QByteArray("All\r\n\tIdeas\r\n\t\tНовые\r\n"));

    FolderTree back;
    EXPECT_EQ(qb::loadFolderFile(path, back).status, FolderReadResult::Complete);
    EXPECT_EQ(back.captions(), tree.captions());
    EXPECT_EQ(back.depths(), tree.depths());
}

TEST(FolderFiles, SaveIntoAMissingFolderIsReported)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("failed"));
    const QString path = dir + QStringLiteral("/contacts.fld");
    writeBytes(path, "All\r\n\tKeep\r\n");
    FolderTree tree;
    QString error;
    // A file where the folder should be: nothing can be written below it.
    EXPECT_FALSE(qb::saveFolderFile(path + QStringLiteral("/inside.fld"), tree, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("All\r\n\tKeep\r\n"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("contacts.fld")});
}

namespace {

// Lets no file of this process grow beyond `bytes` while it lives: a write past it fails with
// EFBIG, as on a full disk, for root too. SIGXFSZ is ignored meanwhile so the write reports it.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // SIGXFSZ is ignored before the limit is lowered, so a write that crosses the limit fails
        // with an error instead of ending the process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit keeps its old value, which lets the
        // destructor raise the soft limit back.
        const rlimit limit{bytes, m_old.rlim_max};
        // The test asserts on this flag, so it never runs with the limit missing.
        m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit is restored before the handler, the reverse of the setup. At no moment is the low
    // limit in force without SIGXFSZ ignored.
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Copies are forbidden so that only one object restores the saved limit and handler.
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

// The new text is written beside the file and only then put in its place: when the writing
// fails, the previous file is left whole and nothing is left beside it.
TEST(FolderFiles, FailedSaveIsReportedAndKeepsThePreviousFile)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("failed"));
    const QString path = dir + QStringLiteral("/contacts.fld");
    const QByteArray previous("All\r\n\tKeep\r\n\t\tEvery byte\r\n");
    writeBytes(path, previous);
    FolderTree tree;
    // 200 children push the text past 2048 bytes, twice the 1024-byte limit, so the write has to
    // fail partway through.
    for (int i = 0; i < 200; ++i)
        tree.appendChild(tree.nodeAt(0), QStringLiteral("Folder number %1").arg(i));
    ASSERT_GT(qb::folderFileText(tree).size(), 2048);

    QString error;
    bool saved = true;
    {
        ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.isActive());
        saved = qb::saveFolderFile(path, tree, &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(path), previous);
    // Hidden files are listed too, so a hidden leftover from the failed write would also be
    // caught.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("contacts.fld")});

    // Once the writing can finish, the save replaces the file.
    ASSERT_TRUE(qb::saveFolderFile(path, tree, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), qb::folderFileText(tree));
}

TEST(FolderFiles, FileStoppedByALevelJumpIsCopiedAsideBeforeItCanBeOverwritten)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("jump"));
    const QString path = dir + QStringLiteral("/contacts.fld");
    const QByteArray damaged("All\r\n\tA\r\n\t\t\tDeep\r\n\tB\r\n");
    writeBytes(path, damaged);
    FolderTree tree;
    // Reading stops at the jump and keeps All and A. The file must stay byte for byte, and exactly
    // one copy matching contacts.fld.bad-* must hold the same bytes.
    const FolderReadResult result = qb::loadFolderFile(path, tree);
    EXPECT_EQ(result.status, FolderReadResult::LevelJump);
    EXPECT_EQ(tree.captions(), (QStringList{u"All"_s, u"A"_s}));
    EXPECT_EQ(fileBytes(path), damaged);
    const QStringList copies = QDir(dir).entryList({QStringLiteral("contacts.fld.bad-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(fileBytes(dir + QLatin1Char('/') + copies.first()), damaged);
}
