/*
 * Tests the attachment folder. safeName reduces any suggested name to a bare file name for use
 * inside the folder, and store writes content under such a name without replacing anything already
 * there. The SafeNames suite runs single-name cases. The fixture gives each test a fresh scratch
 * root with an Attach folder inside, and filesIn lists every entry, hidden ones included, so stray
 * files are noticed. Later tests cover numbering of taken names, a missing or blocked folder, and
 * a write that fails partway.
 */
#include "MimeTestSupport.h"

#include "support/TestEnvironment.h"
#include "platform/mime/AttachmentFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using qbtest::u8;

namespace {

struct NameCase {
    const char *label;
    QString suggested;
    QString safe;
};

// Lets failure output name a case by its label rather than by its QString members.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.label; }

class SafeNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeNames, StayInsideTheFolder)
{
    EXPECT_EQ(qb::AttachmentFolder::safeName(GetParam().suggested), GetParam().safe);
}

// From these cases: only the part after the last slash or backslash survives; control, C1 and
// direction-override characters are dropped; leading dots and surrounding blanks are trimmed; and
// a name left empty becomes text.tmp.
const NameCase kNameCases[] = {
    {"Plain", u8("report.doc"), u8("report.doc")},
    {"Cyrillic", u8("отчёт за март.xls"), u8("отчёт за март.xls")},
    {"UnixParents", u8("../../etc/passwd"), u8("passwd")},
    {"AbsoluteUnix", u8("/abs/path/file.txt"), u8("file.txt")},
    {"WindowsDrive", u8("C:\\x\\y.txt"), u8("y.txt")},
    {"MixedSeparators", u8("a/b\\c/d.txt"), u8("d.txt")},
    {"WindowsParents", u8("..\\..\\boot.ini"), u8("boot.ini")},
    {"ControlCharacters", u8("a\tb\nc\x01\x7f.txt"), u8("abc.txt")},
    {"C1Controls", u8("re\u0085port\u009b.doc"), u8("report.doc")},
    {"DirectionOverride", u8("photo\u202egpj.exe"), u8("photogpj.exe")},
    {"Dot", u8("."), u8("text.tmp")},
    {"DotDot", u8(".."), u8("text.tmp")},
    {"Empty", u8(""), u8("text.tmp")},
    {"Blank", u8("   "), u8("text.tmp")},
    {"TrailingSlash", u8("folder/"), u8("text.tmp")},
    {"EndsInParent", u8("a/.."), u8("text.tmp")},
    {"Hidden", u8(".bashrc"), u8("bashrc")},
    {"SeveralDots", u8("...profile.txt"), u8("profile.txt")},
    {"DotsAfterSeparator", u8("x/../.ssh"), u8("ssh")},
    {"SurroundingBlanks", u8("  my file.txt  "), u8("my file.txt")},
    {"InnerDotsKept", u8("archive.tar.gz"), u8("archive.tar.gz")},
};

INSTANTIATE_TEST_SUITE_P(Mime, SafeNames, ::testing::ValuesIn(kNameCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(SafeName, LongNamesAreCutKeepingTheExtension)
{
    // Every name here is over 200 UTF-8 bytes: 304 Latin bytes; 250 Cyrillic letters at 2 bytes
    // each, or 500; 120 emoji at 4 bytes each, or 480, each one a surrogate pair that a cut could
    // split; and an extension of 300 letters on its own.
    const QString latin = QString(300, u'a') + u8(".pdf");
    const QString cyrillic = QString(250, u'ж') + u8(".txt");
    QString emoji;
    for (int i = 0; i < 120; ++i)
        emoji += u8("😀");
    emoji += u8(".png");
    const QString longExtension = u8("name.") + QString(300, u'e');
    for (const QString &name : {latin, cyrillic, emoji, longExtension}) {
        const QString safe = qb::AttachmentFolder::safeName(name);
        // The limit is counted in UTF-8 bytes, not characters. The part before the last dot must
        // be a prefix of the original, and re-encoding must not change the bytes.
        EXPECT_LE(safe.toUtf8().size(), 200) << safe.toStdString();
        EXPECT_GT(safe.size(), 20);
        EXPECT_TRUE(name.startsWith(safe.left(safe.lastIndexOf(u'.'))));
        EXPECT_EQ(safe.toUtf8(), QString::fromUtf8(safe.toUtf8()).toUtf8()) << "no broken surrogate";
        EXPECT_FALSE(safe.back().isHighSurrogate());
    }
    // The extension-kept check leaves out longExtension, whose extension alone is over the limit.
    EXPECT_TRUE(qb::AttachmentFolder::safeName(latin).endsWith(u8(".pdf")));
    EXPECT_TRUE(qb::AttachmentFolder::safeName(cyrillic).endsWith(u8(".txt")));
    EXPECT_TRUE(qb::AttachmentFolder::safeName(emoji).endsWith(u8(".png")));
}

class AttachmentStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = qbtest::makeScratchDir(QStringLiteral("attach-root"));
        m_folder = QDir(m_root).filePath(QStringLiteral("Attach"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }

    QStringList filesIn(const QString &folder) const
    {
        // Hidden and system entries are listed too, so a file written with a leading-dot name is
        // not missed.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
    }

    QString m_root;
    QString m_folder;
};

TEST_F(AttachmentStore, HostileNamesLandInsideTheFolder)
{
    // Three of these names reduce to the default text.tmp, so they must be numbered 1 and 2. The
    // 400-character name must be cut, and the last one must not reach a sibling folder.
    const QString names[] = {u8("../../etc/passwd"), u8("/abs/path"), u8("C:\\x\\y.txt"), u8("a\nb\r\x01.txt"),
                             u8(".."), u8(""), u8("."), QString(400, u'z') + u8(".txt"), u8("../Attach2/x")};
    const qb::AttachmentFolder folder(m_folder);
    QStringList stored;
    for (const QString &name : names) {
        // The content is the name's own bytes, so each stored file can be matched to the name it
        // came from.
        const qb::AttachmentFolder::Stored result = folder.store(name, name.toUtf8());
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        ASSERT_FALSE(result.fileName.isEmpty());
        const QFileInfo file(QDir(m_folder).filePath(result.fileName));
        // The stored file's directory must be the folder itself, not a parent or a sibling.
        EXPECT_EQ(file.absolutePath(), QFileInfo(m_folder).absoluteFilePath()) << result.fileName.toStdString();
        EXPECT_EQ(qbtest::fileBytes(file.filePath()), name.toUtf8());
        stored << result.fileName;
    }
    // Nothing was written beside the folder.
    EXPECT_EQ(filesIn(m_root), QStringList{u8("Attach")});
    // One entry per name shows that no store replaced another.
    EXPECT_EQ(filesIn(m_folder).size(), std::size(names));
    EXPECT_TRUE(stored.contains(u8("passwd")));
    EXPECT_TRUE(stored.contains(u8("text.tmp")));
    EXPECT_TRUE(stored.contains(u8("text_1.tmp")));
    EXPECT_TRUE(stored.contains(u8("text_2.tmp")));
}

TEST_F(AttachmentStore, TakenNamesGetANumberBeforeTheExtension)
{
    struct Case {
        const char *name;
        QStringList expected;
    };
    // The number goes before the last dot only, so archive.tar.gz becomes archive.tar_1.gz. A name
    // without a dot gets the number at the end, and an empty name numbers the default text.tmp.
    const Case cases[] = {
        {"report.doc", {u8("report.doc"), u8("report_1.doc"), u8("report_2.doc")}},
        {"archive.tar.gz", {u8("archive.tar.gz"), u8("archive.tar_1.gz"), u8("archive.tar_2.gz")}},
        {"README", {u8("README"), u8("README_1"), u8("README_2")}},
        {"", {u8("text.tmp"), u8("text_1.tmp"), u8("text_2.tmp")}},
    };
    const qb::AttachmentFolder folder(m_folder);
    for (const Case &c : cases) {
        for (int i = 0; i < c.expected.size(); ++i) {
            // Each copy gets different content, so a replaced file would show in the check below.
            const QByteArray content = QByteArray(c.name) + ' ' + QByteArray::number(i);
            const qb::AttachmentFolder::Stored stored = folder.store(u8(c.name), content);
            EXPECT_EQ(stored.fileName, c.expected[i]) << c.name << " #" << i;
        }
        // Each copy kept its own content: nothing was replaced.
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(qbtest::fileBytes(QDir(m_folder).filePath(c.expected[i])),
                      QByteArray(c.name) + ' ' + QByteArray::number(i));
    }
}

TEST_F(AttachmentStore, NumbersRunOnPastManyTakenNames)
{
    const qb::AttachmentFolder folder(m_folder);
    // The lowest free number is used, a gap among the first ones filled.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(folder.store(u8("scan.png"), "s").fileName,
                  i == 0 ? u8("scan.png") : u8("scan_%1.png").arg(i));
    // Thirty stores gave scan.png and scan_1 to scan_29. Removing scan_7 opens a gap that the next
    // store fills, and the one after continues at 30.
    ASSERT_TRUE(QFile::remove(QDir(m_folder).filePath(u8("scan_7.png"))));
    EXPECT_EQ(folder.store(u8("scan.png"), "s").fileName, u8("scan_7.png"));
    EXPECT_EQ(folder.store(u8("scan.png"), "s").fileName, u8("scan_30.png"));

    // Creates report.doc and report_1 to report_149 directly, so the lowest free number is 150.
    // This shows the numbering is not capped at a small count.
    for (int i = 0; i < 150; ++i) {
        QFile file(QDir(m_folder).filePath(i == 0 ? u8("report.doc") : u8("report_%1.doc").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(folder.store(u8("report.doc"), "r").fileName, u8("report_150.doc"));
    EXPECT_EQ(folder.store(u8("report.doc"), "r").fileName, u8("report_151.doc"));
}

TEST_F(AttachmentStore, NothingInTheWayIsReplaced)
{
    // An existing file, a folder and a link to a file outside all take their name.
    QFile existing(QDir(m_folder).filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("b.txt")));
    const QString outside = QDir(m_root).filePath(QStringLiteral("outside.txt"));
    // The link points at a file that does not exist. Store must treat the name as taken and must
    // not create the target through the link.
    ASSERT_TRUE(QFile::link(outside, QDir(m_folder).filePath(QStringLiteral("c.txt"))));

    const qb::AttachmentFolder folder(m_folder);
    EXPECT_EQ(folder.store(u8("a.txt"), "new a").fileName, u8("a_1.txt"));
    EXPECT_EQ(folder.store(u8("b.txt"), "new b").fileName, u8("b_1.txt"));
    EXPECT_EQ(folder.store(u8("c.txt"), "new c").fileName, u8("c_1.txt"));
    EXPECT_EQ(qbtest::fileBytes(existing.fileName()), QByteArray("old"));
    EXPECT_TRUE(QFileInfo(QDir(m_folder).filePath(QStringLiteral("b.txt"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_EQ(qbtest::fileBytes(QDir(m_folder).filePath(QStringLiteral("a_1.txt"))), QByteArray("new a"));
}

TEST_F(AttachmentStore, MissingFolderIsCreatedAndTheWholeContentWritten)
{
    const QString nested = QDir(m_root).filePath(QStringLiteral("Install/Attach"));
    QByteArray big;
    // 3 MiB of varying bytes, so a truncated or partial write would show in the comparison.
    for (int i = 0; i < 3 * 1024 * 1024; ++i)
        big += char(i * 7);
    // Two levels of the path are missing, and store must create both before writing.
    const qb::AttachmentFolder::Stored stored = qb::AttachmentFolder(nested).store(u8("big.bin"), big);
    ASSERT_TRUE(stored.error.isEmpty()) << stored.error.toStdString();
    EXPECT_EQ(stored.fileName, u8("big.bin"));
    EXPECT_EQ(qbtest::fileBytes(QDir(nested).filePath(stored.fileName)), big);
}

TEST_F(AttachmentStore, FolderThatCannotExistIsAnError)
{
    // A file stands where the folder should be.
    const QString blocked = QDir(m_root).filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const qb::AttachmentFolder::Stored stored = qb::AttachmentFolder(blocked).store(u8("a.txt"), "content");
    EXPECT_TRUE(stored.fileName.isEmpty());
    EXPECT_FALSE(stored.error.isEmpty());
    // Store returns an error and no name, and the file in the way is left at size 0.
    EXPECT_EQ(QFileInfo(blocked).size(), 0);
}

TEST_F(AttachmentStore, FailedWriteLeavesNoFile)
{
    // The file size limit makes the write itself fail, for root as well.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 100000 bytes against a 4096-byte limit, so the write fails partway.
    const qb::AttachmentFolder::Stored stored = qb::AttachmentFolder(m_folder).store(u8("big.bin"), QByteArray(100000, 'x'));
    // The limit is restored before any check so that later tests in the process run without it.
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_TRUE(stored.fileName.isEmpty());
    EXPECT_FALSE(stored.error.isEmpty());
    // The partly written file must be removed, so the folder stays empty.
    EXPECT_TRUE(filesIn(m_folder).isEmpty()) << filesIn(m_folder).join(u',').toStdString();
}

} // namespace
