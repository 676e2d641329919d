/*
 * Tests RegistryKey, which keeps keys and values in a .reg file under the XDG configuration
 * folder. Every fixture test points XDG_CONFIG_HOME at a fresh scratch folder, so each one starts
 * with no file. The helpers read or overwrite that file directly, to check what was stored or to
 * act as another program. The tests cover round trips of each value type, type and case rules,
 * creating and deleting keys and values, re-reading the file before a write, moving damaged files
 * aside, file permissions, two processes writing at once and groups of values stored with one
 * replacement of the file.
 */
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryKey.h"

#include "support/FileEvents.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

using qb::RegistryKey;
using qb::RegistryReadStatus;

// Given without a root; in the file it appears under HKEY_LOCAL_MACHINE, which the hand-written
// texts below rely on.
const QString kKeyPath = QStringLiteral("Software\\Veltrane\\Quillbook");
// Set only in the environment of the child processes; its value is the prefix for the names that
// child writes.
const char kWriterVariable[] = "QB_REGISTRY_TEST_WRITER";
// Each of the two children writes this many values, so the parent expects twice as many names.
constexpr int kValuesPerWriter = 40;

// Started again as a child by the concurrency test: writes its own values one by one into
// the shared key and exits before any test runs.
const bool kWriterChild = [] {
    // Runs during static initialisation, before main and before gtest registers anything. In the
    // parent process the variable is unset and the lambda just returns false.
    const QString prefix = qEnvironmentVariable(kWriterVariable);
    if (prefix.isEmpty())
        return false;
    auto key = RegistryKey::open(kKeyPath);
    bool ok = key.has_value();
    for (int i = 0; ok && i < kValuesPerWriter; ++i)
        ok = key->writeInt(prefix + QString::number(i), i);
    // std::_Exit ends the child at once, without static destructors or gtest. Exit code 0 tells
    // the parent that the key opened and all 40 writes succeeded.
    std::_Exit(ok ? 0 : 1);
}();

class RegistryKeyTest : public ::testing::Test
{
protected:
    // RegistryKey finds the file through XDG_CONFIG_HOME when it is called; the blocker test
    // depends on this when it changes the variable in the middle of a test.
    void SetUp() override
    {
        m_config = qbtest::makeScratchDir(QStringLiteral("config"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
    }

    // The place where the tests expect RegistryKey to keep the file inside the scratch folder.
    QString regFile() const { return m_config + QStringLiteral("/Veltrane/Quillbook.reg"); }

    // Makes the folder if it is missing and replaces the whole file, as a separate writer would.
    void writeFile(const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(regFile()).absolutePath());
        QFile f(regFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QByteArray fileText() const
    {
        QFile f(regFile());
        // An empty array stands for a file that could not be opened, so a missing file and an
        // empty file read the same here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString m_config;
};

using Sample = std::variant<QString, qint32, QByteArray>;

struct RoundTripCase {
    const char *label;
    Sample sample;
};

void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << c.label; }

class RegistryRoundTrip : public RegistryKeyTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Each sample is written through a created handle in its own scope, then read through a handle
// opened after the first is gone, so the value has to come back from the file.
TEST_P(RegistryRoundTrip, ValueReadsBackAfterReopening)
{
    const Sample &sample = GetParam().sample;
    {
        auto key = RegistryKey::create(kKeyPath);
        ASSERT_TRUE(key);
        // The visit picks the write method from the sample's type, so each case tests exactly one
        // of the three writers and the matching reader.
        bool written = std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>)
                    return key->writeString(QStringLiteral("V"), v);
                else if constexpr (std::is_same_v<T, qint32>)
                    return key->writeInt(QStringLiteral("V"), v);
                else
                    return key->writeBinary(QStringLiteral("V"), v);
            },
            sample);
        ASSERT_TRUE(written);
    }
    auto key = RegistryKey::open(kKeyPath);
    ASSERT_TRUE(key);
    if (const auto *s = std::get_if<QString>(&sample)) {
        const auto r = key->readString(QStringLiteral("V"));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value, *s);
    } else if (const auto *n = std::get_if<qint32>(&sample)) {
        const auto r = key->readInt(QStringLiteral("V"));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value, *n);
    } else {
        const auto r = key->readBinary(QStringLiteral("V"));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value, std::get<QByteArray>(sample));
    }
}

// The cases include text in regedit syntax that must stay plain text, an embedded zero character,
// both ends of the qint32 range and a 300-byte blob that is written across several lines.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryRoundTrip,
    ::testing::Values(
        RoundTripCase{"EmptyText", Sample(QString())},
        RoundTripCase{"PlainText", Sample(QStringLiteral("time.nist.gov"))},
        RoundTripCase{"QuotesAndBackslashes", Sample(QStringLiteral("C:\\Program Files\\\"Q\"\\"))},
        RoundTripCase{"TrailingBackslash", Sample(QStringLiteral("ends with \\"))},
        RoundTripCase{"Unicode", Sample(QStringLiteral("Почта ✉ 𝄞 日本"))},
        RoundTripCase{"LineBreaksAndTab", Sample(QStringLiteral("one\r\ntwo\n\tthree"))},
        RoundTripCase{"EmbeddedZero", Sample(QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")))},
        RoundTripCase{"RegeditSyntaxInText", Sample(QStringLiteral("\"x\"=dword:1\n[HKEY_LOCAL_MACHINE\\Evil]"))},
        RoundTripCase{"Zero", Sample(qint32(0))},
        RoundTripCase{"One", Sample(qint32(1))},
        RoundTripCase{"Negative", Sample(qint32(-20))},
        RoundTripCase{"Largest", Sample(qint32(2147483647))},
        RoundTripCase{"Smallest", Sample(qint32(-2147483647 - 1))},
        RoundTripCase{"EmptyBinary", Sample(QByteArray())},
        RoundTripCase{"BinaryWithZeros", Sample(QByteArray("\x00\x00\x1f\x00", 4))},
        RoundTripCase{"LongBinary", Sample(QByteArray(300, '\xa5'))}),
    [](const auto &info) { return std::string(info.param.label); });

// The status has to tell WrongType apart from Missing, so a caller can tell a value of the wrong
// type from an absent name. This holds for every pairing of the three types.
TEST_F(RegistryKeyTest, ReadingWithAnotherTypeIsWrongTypeNotMissing)
{
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeString(QStringLiteral("S"), QStringLiteral("1")));
    ASSERT_TRUE(key->writeInt(QStringLiteral("N"), 1));
    ASSERT_TRUE(key->writeBinary(QStringLiteral("B"), QByteArray(4, '\0')));

    EXPECT_EQ(key->readInt(QStringLiteral("S")).status, RegistryReadStatus::WrongType);
    EXPECT_EQ(key->readBinary(QStringLiteral("S")).status, RegistryReadStatus::WrongType);
    EXPECT_EQ(key->readString(QStringLiteral("N")).status, RegistryReadStatus::WrongType);
    EXPECT_EQ(key->readBinary(QStringLiteral("N")).status, RegistryReadStatus::WrongType);
    EXPECT_EQ(key->readString(QStringLiteral("B")).status, RegistryReadStatus::WrongType);
    // Four binary bytes are not a number.
    EXPECT_EQ(key->readInt(QStringLiteral("B")).status, RegistryReadStatus::WrongType);
    EXPECT_EQ(key->readInt(QStringLiteral("Absent")).status, RegistryReadStatus::Missing);
    EXPECT_EQ(key->readString(QStringLiteral("Absent")).status, RegistryReadStatus::Missing);
}

// The second write, with other casing, replaces the value but keeps the first spelling. Opening
// with other casing still gives back the path as it was created.
TEST_F(RegistryKeyTest, NamesIgnoreCaseAndKeepTheirSpelling)
{
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeInt(QStringLiteral("WinState"), 2));
    ASSERT_TRUE(key->writeInt(QStringLiteral("WINSTATE"), 0));
    auto again = RegistryKey::open(QStringLiteral("software\\VELTRANE\\quillbook"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->path(), kKeyPath);
    EXPECT_EQ(again->valueNames(), QStringList{QStringLiteral("WinState")});
    EXPECT_EQ(again->readInt(QStringLiteral("winstate")).value, 0);
}

// open on a missing key returns nothing and creates no file. create makes every missing parent,
// and each parent is a plain key with no values until one is written.
TEST_F(RegistryKeyTest, OpenDoesNotCreateAndCreateMakesParents)
{
    EXPECT_FALSE(RegistryKey::open(kKeyPath));
    EXPECT_FALSE(QFileInfo::exists(regFile()));

    ASSERT_TRUE(RegistryKey::create(kKeyPath + QStringLiteral("\\Synchronizer")));
    auto parent = RegistryKey::open(kKeyPath);
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->subKeys(), QStringList{QStringLiteral("Synchronizer")});
    EXPECT_TRUE(parent->valueNames().isEmpty());
    EXPECT_FALSE(RegistryKey::open(kKeyPath + QStringLiteral("\\Quillpad")));
}

// Writing Path again changes its value but not its position; names stay in the order of their
// first write.
TEST_F(RegistryKeyTest, ValuesKeepTheOrderTheyWereFirstWritten)
{
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key);
    for (const char *name : {"Path", "AutoSave", "Splash"})
        ASSERT_TRUE(key->writeInt(QString::fromLatin1(name), 1));
    ASSERT_TRUE(key->writeInt(QStringLiteral("Path"), 2));
    EXPECT_EQ(RegistryKey::open(kKeyPath)->valueNames(),
              (QStringList{QStringLiteral("Path"), QStringLiteral("AutoSave"), QStringLiteral("Splash")}));
}

// The subkey name matches regardless of case. Deleting removes deeper keys and their values from
// the file, and a second delete returns false. The old handle on the deep key still exists, but
// its writes now fail.
TEST_F(RegistryKeyTest, DeleteSubKeyRemovesEverythingBelowIt)
{
    ASSERT_TRUE(RegistryKey::create(kKeyPath + QStringLiteral("\\Quillpad\\RecentFiles")));
    ASSERT_TRUE(RegistryKey::create(kKeyPath + QStringLiteral("\\Synchronizer")));
    auto deep = RegistryKey::open(kKeyPath + QStringLiteral("\\Quillpad\\RecentFiles"));
    ASSERT_TRUE(deep && deep->writeString(QStringLiteral("File1"), QStringLiteral("/a.rtf")));

    auto key = RegistryKey::open(kKeyPath);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->deleteSubKey(QStringLiteral("quillpad")));
    EXPECT_EQ(key->subKeys(), QStringList{QStringLiteral("Synchronizer")});
    EXPECT_FALSE(RegistryKey::open(kKeyPath + QStringLiteral("\\Quillpad\\RecentFiles")));
    EXPECT_FALSE(fileText().contains("File1"));
    EXPECT_FALSE(key->deleteSubKey(QStringLiteral("Quillpad")));
    // A handle on a deleted key cannot write any more.
    EXPECT_FALSE(deep->writeString(QStringLiteral("File2"), QStringLiteral("/b.rtf")));
    EXPECT_FALSE(RegistryKey::open(kKeyPath + QStringLiteral("\\Quillpad")));
}

// The value is found regardless of case once; a second delete finds nothing and returns false.
TEST_F(RegistryKeyTest, DeleteValue)
{
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key && key->writeInt(QStringLiteral("A"), 1) && key->writeInt(QStringLiteral("B"), 2));
    EXPECT_TRUE(key->deleteValue(QStringLiteral("a")));
    EXPECT_FALSE(key->deleteValue(QStringLiteral("A")));
    EXPECT_EQ(RegistryKey::open(kKeyPath)->valueNames(), QStringList{QStringLiteral("B")});
}

// open reads the file as it is now. A write through an older handle merges its change into the
// re-read file instead of writing back its own older copy.
TEST_F(RegistryKeyTest, OpeningReadsWhatAnotherProgramWroteMeanwhile)
{
    auto mine = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(mine && mine->writeString(QStringLiteral("Mine"), QStringLiteral("1")));
    // Another program (here: a hand edit of the file) changes the hive.
    writeFile("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"Theirs\"=\"2\"\n");
    EXPECT_EQ(RegistryKey::open(kKeyPath)->readString(QStringLiteral("Theirs")).value, QStringLiteral("2"));
    // A write re-reads the file, so it keeps the other program's value.
    ASSERT_TRUE(mine->writeString(QStringLiteral("Mine"), QStringLiteral("3")));
    auto now = RegistryKey::open(kKeyPath);
    EXPECT_EQ(now->readString(QStringLiteral("Theirs")).value, QStringLiteral("2"));
    EXPECT_EQ(now->readString(QStringLiteral("Mine")).value, QStringLiteral("3"));
}

// A file that fails to parse is renamed beside itself with a .bad- suffix, and exactly one such
// copy is made. open then behaves as if there were no file.
TEST_F(RegistryKeyTest, DamagedFileIsMovedAsideAndNeverOverwritten)
{
    const QByteArray damaged("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Veltrane\\Quillbook]\n\"Path\"=\"/opt\n");
    writeFile(damaged);

    EXPECT_FALSE(RegistryKey::open(kKeyPath));
    EXPECT_FALSE(QFileInfo::exists(regFile()));
    const QStringList aside = QDir(QFileInfo(regFile()).absolutePath())
                                  .entryList({QStringLiteral("Quillbook.reg.bad-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    const QString asidePath = QFileInfo(regFile()).absolutePath() + QLatin1Char('/') + aside.first();

    // The program starts from no keys and can write again; the damaged text stays as it was.
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key && key->writeString(QStringLiteral("Path"), QStringLiteral("/new")));
    QFile kept(asidePath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_EQ(RegistryKey::open(kKeyPath)->readString(QStringLiteral("Path")).value, QStringLiteral("/new"));
}

// Damage found during a write also moves the file aside, and the write returns false instead of
// storing into a fresh file.
TEST_F(RegistryKeyTest, DamagedFileFoundByAWriteIsMovedAsideAndTheWriteFails)
{
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key);
    writeFile("garbage");
    EXPECT_FALSE(key->writeInt(QStringLiteral("A"), 1));
    EXPECT_FALSE(QFileInfo::exists(regFile()));
    EXPECT_EQ(QDir(QFileInfo(regFile()).absolutePath())
                  .entryList({QStringLiteral("Quillbook.reg.bad-*")}, QDir::Files)
                  .size(),
              1);
}

TEST_F(RegistryKeyTest, CreateFailsWhereTheFolderCannotBeWritten)
{
    // A regular file where the configuration folder should be: no folder can be made below
    // it, even for root.
    const QString blocker = m_config + QStringLiteral("/blocker");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));

    // create fails because no folder can be made, and open then finds no file either.
    EXPECT_FALSE(RegistryKey::create(kKeyPath));
    EXPECT_FALSE(RegistryKey::open(kKeyPath));
}

// Both the file and its .lock companion must have mode 0600 exactly.
TEST_F(RegistryKeyTest, FileAndLockAreReadableOnlyByTheOwner)
{
    ASSERT_TRUE(RegistryKey::create(kKeyPath));
    for (const QString &path : {regFile(), regFile() + QStringLiteral(".lock")}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << qPrintable(path);
    }
    // No temporary files are left beside them.
    EXPECT_EQ(QDir(QFileInfo(regFile()).absolutePath()).entryList(QDir::Files).size(), 2);
}

// Starts this same test binary twice as writer children that share the config folder, each writing
// 40 values under its own prefix at the same time. Finding all 80 values afterwards shows that
// neither process's replacement of the file lost the other's writes.
TEST_F(RegistryKeyTest, TwoProcessesWritingAtOnceBothKeepTheirValues)
{
    ASSERT_TRUE(RegistryKey::create(kKeyPath));
    const QStringList prefixes{QStringLiteral("First"), QStringLiteral("Second")};
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString &prefix : prefixes) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kWriterVariable), prefix);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config);
        p->setProcessEnvironment(env);
        // applicationFilePath is this test executable. The environment makes kWriterChild do its
        // writes and exit before any test runs.
        p->start(QCoreApplication::applicationFilePath(), {});
        writers.push_back(std::move(p));
    }
    for (auto &p : writers) {
        // -1 waits with no limit, so a child that hangs stalls the test instead of being reported.
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    auto key = RegistryKey::open(kKeyPath);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->valueNames().size(), prefixes.size() * kValuesPerWriter);
    for (const QString &prefix : prefixes) {
        for (int i = 0; i < kValuesPerWriter; ++i) {
            const auto r = key->readInt(prefix + QString::number(i));
            EXPECT_TRUE(r.ok() && r.value == i) << qPrintable(prefix) << i;
        }
    }
}

// Refused cases: an empty path, an empty segment from a doubled backslash and a line break in a
// name. 236 characters is accepted and 237 is refused. A refused value name leaves the key with no
// values at all.
TEST_F(RegistryKeyTest, BadPathsAndNamesAreRefused)
{
    EXPECT_FALSE(RegistryKey::create(QString()));
    EXPECT_FALSE(RegistryKey::create(QStringLiteral("Software\\\\Twice")));
    EXPECT_FALSE(RegistryKey::create(QStringLiteral("Software\\Line\nBreak")));
    // With the root in front, 236 characters make the longest path Windows allows.
    EXPECT_TRUE(RegistryKey::create(QString(236, QLatin1Char('n'))));
    EXPECT_FALSE(RegistryKey::create(QString(237, QLatin1Char('n'))));
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->writeString(QStringLiteral("two\nlines"), QStringLiteral("x")));
    EXPECT_TRUE(RegistryKey::open(kKeyPath)->valueNames().isEmpty());
}

// --- groups of values ---------------------------------------------------------------------------

qb::RegistryNamedValue intValue(const char *name, quint32 number)
{
    // Builds a named dword value for the group tests from a Latin-1 name.
    return {QString::fromLatin1(name), qb::RegistryValue::fromDWord(number)};
}

// writeValues returns how many values it stored. The group is applied in order to the re-read
// file, so Before keeps its first place with its new value and the new names follow. inotify must
// see exactly one IN_MOVED_TO of the file, and the other program's key must survive.
TEST_F(RegistryKeyTest, AGroupOfValuesIsStoredInOrderWithOneReplacementOfTheFile)
{
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key && key->writeInt(QStringLiteral("Before"), 7));
    // Another program's value, which the group must keep.
    writeFile(fileText() + "\n[HKEY_LOCAL_MACHINE\\Software\\Other]\n\"Theirs\"=\"kept\"\n");
    // Watching starts only after the hand edit, so only moves made by writeValues are counted.
    qbtest::FileEvents events(QFileInfo(regFile()).absolutePath());
    ASSERT_TRUE(events.isWatching());

    const QList<qb::RegistryNamedValue> group{
        intValue("WinState", 2), {QStringLiteral("Path"), qb::RegistryValue::fromString(QStringLiteral("/opt/qb"))},
        intValue("Before", 8), {QStringLiteral("Blob"), qb::RegistryValue::fromBinary(QByteArray("\0\1", 2))}};
    EXPECT_EQ(key->writeValues(group), group.size());

    EXPECT_EQ(events.count(IN_MOVED_TO, QStringLiteral("Quillbook.reg")), 1);
    auto again = RegistryKey::open(kKeyPath);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->valueNames(), (QStringList{u"Before"_s, u"WinState"_s, u"Path"_s, u"Blob"_s}));
    EXPECT_EQ(again->readInt(QStringLiteral("Before")).value, 8);
    EXPECT_EQ(again->readInt(QStringLiteral("WinState")).value, 2);
    EXPECT_EQ(again->readString(QStringLiteral("Path")).value, QStringLiteral("/opt/qb"));
    EXPECT_EQ(again->readBinary(QStringLiteral("Blob")).value, QByteArray("\0\1", 2));
    // The handle answers with what it wrote.
    EXPECT_EQ(key->readInt(QStringLiteral("WinState")).value, 2);
    auto other = RegistryKey::open(QStringLiteral("Software\\Other"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->readString(QStringLiteral("Theirs")).value, QStringLiteral("kept"));
}

// The third name contains a line break, so storing stops there. The count is 2, and Fourth is not
// stored even though it is valid.
TEST_F(RegistryKeyTest, AValueThatCannotBeStoredEndsTheGroupThere)
{
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key);
    const QList<qb::RegistryNamedValue> group{intValue("First", 1), intValue("Second", 2),
                                              intValue("Bad\nName", 3), intValue("Fourth", 4)};
    EXPECT_EQ(key->writeValues(group), 2);
    EXPECT_EQ(RegistryKey::open(kKeyPath)->valueNames(), (QStringList{u"First"_s, u"Second"_s}));
}

// An empty group, or one whose first value is refused, returns 0 and neither writes nor renames
// the file. After the key is deleted through its parent, a group sent through the old handle also
// stores nothing. events.take() is called after the deletion, so the deletion's own file events
// are not counted against the later write.
TEST_F(RegistryKeyTest, AGroupThatStoresNothingLeavesTheFileAlone)
{
    auto key = RegistryKey::create(kKeyPath);
    ASSERT_TRUE(key && key->writeInt(QStringLiteral("Kept"), 1));
    const QByteArray before = fileText();
    qbtest::FileEvents events(QFileInfo(regFile()).absolutePath());

    EXPECT_EQ(key->writeValues({}), 0);
    EXPECT_EQ(key->writeValues({intValue("Bad\rName", 1), intValue("After", 2)}), 0);
    EXPECT_EQ(events.count(IN_MOVED_TO | IN_CLOSE_WRITE, QStringLiteral("Quillbook.reg")), 0);
    EXPECT_EQ(fileText(), before);
    // A key deleted meanwhile takes no values.
    auto parent = RegistryKey::open(QStringLiteral("Software\\Veltrane"));
    ASSERT_TRUE(parent && parent->deleteSubKey(QStringLiteral("Quillbook")));
    const QByteArray afterDelete = fileText();
    events.take();
    EXPECT_EQ(key->writeValues({intValue("Late", 1)}), 0);

    EXPECT_EQ(events.count(IN_MOVED_TO | IN_CLOSE_WRITE, QStringLiteral("Quillbook.reg")), 0);
    EXPECT_EQ(fileText(), afterDelete);
    EXPECT_NE(before, afterDelete);
    EXPECT_FALSE(RegistryKey::open(kKeyPath));
}

} // namespace
