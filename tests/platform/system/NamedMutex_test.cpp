/*
 * Tests qb::NamedMutex, a lock named by a string that only one holder may take at a time, whether
 * the other holder is in this process or another. The cross-process cases start a probe program
 * that takes a name, prints held, busy or unavailable, and keeps the name until its input is
 * closed. The first tests use the runtime folder that the test environment provides.
 * NamedMutexWithoutRuntime unsets that folder so locks fall back to a private folder under the
 * state folder. It then checks permissions, ownership, and what happens to links, files and
 * folders left in the way.
 */
#include "platform/system/NamedMutex.h"

#include "SystemTestHelpers.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using systest::probePath;

// Starts a probe that takes `name` and keeps it; returns what it reported.
QString startHolder(QProcess &holder, const QString &name)
{
    // The probe is asked to take `name`. It answers with one line and then keeps the lock until
    // its input is closed or it is killed.
    holder.start(probePath(), {QStringLiteral("lock"), name});
    // Up to 60 s each for the start and for the first output; the returned text matches none of
    // the expected answers, so the comparison fails visibly.
    if (!holder.waitForStarted() || !holder.waitForReadyRead(60000))
        return QStringLiteral("no answer");
    return QString::fromUtf8(holder.readLine()).trimmed();
}

TEST(NamedMutex, SecondHolderInTheSameProcessFailsUntilTheFirstIsGone)
{
    auto first = std::make_unique<qb::NamedMutex>(QStringLiteral("QBK_MUTEX"));
    ASSERT_TRUE(first->isHeld());
    // A temporary: it tries the name, fails because `first` holds it, and is destroyed at the end
    // of the statement.
    EXPECT_FALSE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());
    // Destroying the holder frees the name for the next attempt.
    first.reset();
    EXPECT_TRUE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());
}

TEST(NamedMutex, ReleaseFreesTheName)
{
    qb::NamedMutex first(QStringLiteral("QBKS_MUTEX"));
    ASSERT_TRUE(first.isHeld());
    // release gives the name up while the object still lives, and isHeld then reports false.
    first.release();
    EXPECT_FALSE(first.isHeld());
    EXPECT_TRUE(qb::NamedMutex(QStringLiteral("QBKS_MUTEX")).isHeld());
}

TEST(NamedMutex, TheThreeProgramNamesAreIndependent)
{
    qb::NamedMutex book(QStringLiteral("QBK_MUTEX"));
    qb::NamedMutex schedule(QStringLiteral("QBKQS_MUTEX"));
    qb::NamedMutex synchronizer(QStringLiteral("QBKS_MUTEX"));
    // Each name locks on its own, so all three are held at once.
    EXPECT_TRUE(book.isHeld());
    EXPECT_TRUE(schedule.isHeld());
    EXPECT_TRUE(synchronizer.isHeld());
}

struct NameCase {
    const char *label;
    const char *name;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.label; }

class NamedMutexName : public ::testing::TestWithParam<NameCase> {};

// Whatever the name holds, its lock file is a plain file directly in the runtime folder.
TEST_P(NamedMutexName, MapsToAFileInsideTheRuntimeFolder)
{
    const QString name = QString::fromUtf8(GetParam().name);
    const QFileInfo file(qb::NamedMutex::lockFilePath(name));
    // Absolute paths are compared so that a name with .. or / is shown to land directly in
    // XDG_RUNTIME_DIR.
    EXPECT_EQ(file.absolutePath(), QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absolutePath());
    EXPECT_FALSE(file.fileName().contains(QLatin1Char('/')));

    qb::NamedMutex lock(name);
    // Taking the lock creates the file, even for the empty and Cyrillic names.
    EXPECT_TRUE(lock.isHeld());
    EXPECT_TRUE(file.exists());
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamedMutexName,
    ::testing::Values(NameCase{"Plain", "QBK_MUTEX"}, NameCase{"ParentEscape", "../../escape"},
                      NameCase{"Slash", "a/b"}, NameCase{"DotDot", ".."}, NameCase{"Empty", ""},
                      NameCase{"Cyrillic", "Быстрый график"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(NamedMutex, DistinctNamesGetDistinctFiles)
{
    // These names differ only in how a slash is written, so an encoding that merged any two of
    // them would give fewer than four paths.
    const QStringList names{QStringLiteral("a/b"), QStringLiteral("a_b"), QStringLiteral("a%2Fb"),
                            QStringLiteral("ab")};
    QStringList paths;
    for (const QString &name : names)
        paths.append(qb::NamedMutex::lockFilePath(name));
    paths.removeDuplicates();
    EXPECT_EQ(paths.size(), names.size());
}

TEST(NamedMutex, AnotherProcessHoldingTheNameKeepsUsOut)
{
    QProcess holder;
    ASSERT_EQ(startHolder(holder, QStringLiteral("QBKQS_MUTEX")), QStringLiteral("held"));
    // Refused while the probe holds the name.
    EXPECT_FALSE(qb::NamedMutex(QStringLiteral("QBKQS_MUTEX")).isHeld());
    // Closing the probe's input lets it finish, and its exit frees the name.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(60000));
    EXPECT_TRUE(qb::NamedMutex(QStringLiteral("QBKQS_MUTEX")).isHeld());
}

TEST(NamedMutex, ALockLeftByAKilledProcessIsTakenOver)
{
    QProcess holder;
    ASSERT_EQ(startHolder(holder, QStringLiteral("QBK_MUTEX")), QStringLiteral("held"));
    ASSERT_FALSE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());

    holder.kill(); // SIGKILL: no destructor runs, the lock file stays behind
    ASSERT_TRUE(holder.waitForFinished(60000));
    // The file outlives the killed holder but the lock on it does not, so the file's existence
    // alone does not mean the name is taken.
    EXPECT_TRUE(QFileInfo::exists(qb::NamedMutex::lockFilePath(QStringLiteral("QBK_MUTEX"))));
    EXPECT_TRUE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());
}

TEST(NamedMutex, WhileWeHoldTheNameAnotherProcessIsRefused)
{
    qb::NamedMutex ours(QStringLiteral("QBKS_MUTEX"));
    ASSERT_TRUE(ours.isHeld());
    QProcess second;
    // The answer is busy, not unavailable: the name can be locked but is held by this process.
    EXPECT_EQ(startHolder(second, QStringLiteral("QBKS_MUTEX")), QStringLiteral("busy"));
    second.closeWriteChannel();
    second.waitForFinished(60000);
}

// --- without a runtime folder ------------------------------------------------------------------

// Someone else's user id, for files "another user" left in our way.
constexpr uid_t kOtherUser = 65534;

mode_t modeOf(const QString &path)
{
    struct stat st {};
    // lstat reports on a link itself rather than on its target. A failed call gives 0, which
    // matches none of the directory or permission bits tested.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

uid_t ownerOf(const QString &path)
{
    struct stat st {};
    // A failed lstat gives uid_t(-1), which never equals an effective user id that a test compares
    // with.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

bool giveToAnotherUser(const QString &path)
{
    // lchown changes a link itself rather than its target; it only succeeds as root.
    return ::lchown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
}

// What is left beside `leaf` under a name the lock code moved it to.
QStringList movedAside(const QString &folder, const QString &leaf)
{
    // System and Hidden widen the listing beyond plain files and folders, so whatever was moved
    // aside is found, whatever its type.
    return QDir(folder).entryList({leaf + QStringLiteral(".untrusted-*")},
                                  QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// No runtime folder, as on a machine without a login manager or in a "su" shell; the state
// folder is a fresh one of the test's.
class NamedMutexWithoutRuntime : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = qbtest::makeScratchDir(QStringLiteral("state"));
        stateEnv = std::make_unique<systest::ScopedEnv>("XDG_STATE_HOME", QFile::encodeName(state));
    }

    // The expected layout, state/app folder/locks/name.lock, is built here separately from
    // NamedMutex so the two can be compared.
    QString appFolder() const { return state + QStringLiteral("/Quillbook"); }
    QString lockFolder() const { return appFolder() + QStringLiteral("/locks"); }
    QString lockFile() const { return lockFolder() + QStringLiteral("/QBK_MUTEX.lock"); }

    // Cases that create files owned by another user need root and skip otherwise.
    static bool isRoot() { return ::geteuid() == 0; }

    // Both ways of asking agree: in this process and in another one.
    void expectHeldHereAndRefusedElsewhere()
    {
        qb::NamedMutex lock(QStringLiteral("QBK_MUTEX"));
        // On failure the lock's own error text is printed.
        ASSERT_TRUE(lock.isHeld()) << lock.errorString().toStdString();
        // A lock that was taken carries no error text.
        EXPECT_TRUE(lock.errorString().isEmpty());
        EXPECT_FALSE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());
        QProcess other;
        EXPECT_EQ(startHolder(other, QStringLiteral("QBK_MUTEX")), QStringLiteral("busy"));
        other.closeWriteChannel();
        other.waitForFinished(60000);
    }

    // A member initializer, so XDG_RUNTIME_DIR is unset before SetUp runs and for the whole test;
    // the final true asks for unsetting rather than an empty value.
    systest::ScopedEnv noRuntime{"XDG_RUNTIME_DIR", {}, true};
    QString state;
    std::unique_ptr<systest::ScopedEnv> stateEnv;
};

TEST_F(NamedMutexWithoutRuntime, TheLockLivesInAPrivateFolderOfTheStateFolder)
{
    // With no runtime folder, both static helpers point into the state folder.
    EXPECT_EQ(qb::NamedMutex::lockFolder(), lockFolder());
    EXPECT_EQ(qb::NamedMutex::lockFilePath(QStringLiteral("QBK_MUTEX")), lockFile());
    expectHeldHereAndRefusedElsewhere();
    EXPECT_TRUE(QFileInfo(lockFile()).isFile());
    for (const QString &folder : {appFolder(), lockFolder()}) {
        EXPECT_TRUE(S_ISDIR(modeOf(folder))) << qPrintable(folder);
        // Both folders are private to their owner: 0700.
        EXPECT_EQ(modeOf(folder) & 0777, 0700u) << qPrintable(folder);
    }
    // The lock file is readable and writable by its owner only.
    EXPECT_EQ(modeOf(lockFile()) & 0777, 0600u);
}

TEST_F(NamedMutexWithoutRuntime, AMissingStateFolderIsMadePrivate)
{
    // Two levels that do not exist yet. The lock must create them and make the state folder 0700
    // as well.
    state += QStringLiteral("/deeper/state");
    systest::ScopedEnv deeper("XDG_STATE_HOME", QFile::encodeName(state));
    expectHeldHereAndRefusedElsewhere();
    EXPECT_EQ(modeOf(state) & 0777, 0700u);
    EXPECT_TRUE(QFileInfo(lockFile()).isFile());
}

struct HomeCase {
    const char *label;
    const char *stateHome;   // nullptr: unset
};

void PrintTo(const HomeCase &c, std::ostream *os) { *os << c.label; }

class NamedMutexStateDefault : public NamedMutexWithoutRuntime, public ::testing::WithParamInterface<HomeCase> {};

// Without a usable XDG_STATE_HOME the XDG default below the home folder is used.
TEST_P(NamedMutexStateDefault, IsBelowTheHomeFolder)
{
    const QString home = qbtest::makeScratchDir(QStringLiteral("home"));
    systest::ScopedEnv homeEnv("HOME", QFile::encodeName(home));
    const char *value = GetParam().stateHome;
    // Only the nullptr case unsets the variable; the Empty case sets it to an empty string.
    systest::ScopedEnv stateHome("XDG_STATE_HOME", value ? QByteArray(value) : QByteArray(), value == nullptr);

    // Unset, empty and relative values all resolve to HOME/.local/state, so a relative value is
    // not resolved against the current folder.
    const QString expected = home + QStringLiteral("/.local/state/Quillbook/locks/QBK_MUTEX.lock");
    EXPECT_EQ(qb::NamedMutex::lockFilePath(QStringLiteral("QBK_MUTEX")), expected);
    qb::NamedMutex lock(QStringLiteral("QBK_MUTEX"));
    EXPECT_TRUE(lock.isHeld()) << lock.errorString().toStdString();
    EXPECT_TRUE(QFileInfo(expected).isFile());
}

INSTANTIATE_TEST_SUITE_P(Homes, NamedMutexStateDefault,
                         ::testing::Values(HomeCase{"Unset", nullptr}, HomeCase{"Empty", ""},
                                           HomeCase{"Relative", "relative/state"}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(NamedMutexWithoutRuntime, AFolderOfOursThatOthersMayWriteToIsClosed)
{
    ASSERT_TRUE(QDir().mkpath(lockFolder()));
    // Our own folders are made writable for everyone; the lock must tighten them in place rather
    // than move them.
    for (const QString &folder : {appFolder(), lockFolder()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    expectHeldHereAndRefusedElsewhere();
    EXPECT_EQ(modeOf(appFolder()) & 0777, 0700u);
    EXPECT_EQ(modeOf(lockFolder()) & 0777, 0700u);
    // Nothing was moved aside: a folder we own with loose permissions is repaired, not replaced.
    EXPECT_TRUE(movedAside(appFolder(), QStringLiteral("locks")).isEmpty());
}

struct InTheWayCase {
    const char *label;
    bool needsRoot;          // only root can make things that belong to another user
    // Puts something that is not our private folder where `target` should be.
    std::function<bool(const QString &target, const QString &scratch)> make;
};

void PrintTo(const InTheWayCase &c, std::ostream *os) { *os << c.label; }

class NamedMutexInTheWay : public NamedMutexWithoutRuntime, public ::testing::WithParamInterface<InTheWayCase> {};

// Whatever another user left where our lock folder goes, we neither use it nor let it keep us
// from starting: it is moved aside and a private folder takes its place.
TEST_P(NamedMutexInTheWay, IsMovedAsideAndAPrivateFolderMade)
{
    // The root-only case skips for ordinary users.
    if (GetParam().needsRoot && !isRoot())
        GTEST_SKIP() << "only root can make files that belong to another user";
    const QString scratch = qbtest::makeScratchDir(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(appFolder()));
    // Something is planted where the lock folder goes; the application folder itself stays ours.
    ASSERT_TRUE(GetParam().make(lockFolder(), scratch));

    expectHeldHereAndRefusedElsewhere();
    EXPECT_TRUE(S_ISDIR(modeOf(lockFolder())));
    // The new folder belongs to us, not to whoever owned what was there.
    EXPECT_EQ(ownerOf(lockFolder()), ::geteuid());
    EXPECT_EQ(modeOf(lockFolder()) & 0777, 0700u);
    EXPECT_TRUE(QFileInfo(lockFile()).isFile());
    // Exactly one .untrusted-* entry: the planted thing was kept under a new name, not deleted.
    EXPECT_EQ(movedAside(appFolder(), QStringLiteral("locks")).size(), 1);
    // Nothing was created through what was in the way.
    EXPECT_TRUE(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Things, NamedMutexInTheWay,
    ::testing::Values(
        InTheWayCase{"LinkToAnotherFolder", false,
                     [](const QString &target, const QString &scratch) { return QFile::link(scratch, target); }},
        InTheWayCase{"DanglingLink", false,
                     [](const QString &target, const QString &scratch) {
                         // A link to a path that does not exist. Creating through it would make
                         // scratch/not-yet, which the emptiness check on scratch catches.
                         return QFile::link(scratch + QStringLiteral("/not-yet"), target);
                     }},
        InTheWayCase{"PlainFile", false,
                     [](const QString &target, const QString &) {
                         QFile f(target);
                         return f.open(QIODevice::WriteOnly);
                     }},
        InTheWayCase{"AnotherUsersFolder", true,
                     [](const QString &target, const QString &) {
                         // A world-writable folder handed to another user; the chown needs root.
                         return QDir().mkdir(target) && ::chmod(QFile::encodeName(target).constData(), 0777) == 0
                             && giveToAnotherUser(target);
                     }}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(NamedMutexWithoutRuntime, AnotherUsersApplicationFolderIsMovedAsideToo)
{
    if (!isRoot())
        GTEST_SKIP() << "only root can make files that belong to another user";
    ASSERT_TRUE(QDir().mkpath(lockFolder()));
    // The folder gets mode 0755 and a foreign owner, so the whole application folder must be
    // replaced, not only the locks folder inside it.
    ASSERT_EQ(::chmod(QFile::encodeName(appFolder()).constData(), 0755), 0);
    ASSERT_TRUE(giveToAnotherUser(appFolder()));
    expectHeldHereAndRefusedElsewhere();
    EXPECT_EQ(ownerOf(appFolder()), ::geteuid());
    // Its moved-aside copy sits beside it in the state folder.
    EXPECT_EQ(movedAside(state, QStringLiteral("Quillbook")).size(), 1);
}

// A lock file another user left (before the folder was closed) is not ours to honour: even
// while they hold it, we take a fresh one.
TEST_F(NamedMutexWithoutRuntime, AnotherUsersLockFileHeldByThemDoesNotKeepUsOut)
{
    if (!isRoot())
        GTEST_SKIP() << "only root can make files that belong to another user";
    ASSERT_TRUE(QDir().mkpath(lockFolder()));
    // Created with 0666 requested, then given away and locked with flock, so another user appears
    // to hold it.
    const int planted = ::open(QFile::encodeName(lockFile()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(planted, 0);
    ASSERT_TRUE(giveToAnotherUser(lockFile()));
    ASSERT_EQ(::flock(planted, LOCK_EX | LOCK_NB), 0);

    expectHeldHereAndRefusedElsewhere();
    // The lock file now belongs to us, so a fresh file replaced the planted one instead of waiting
    // on its flock.
    EXPECT_EQ(ownerOf(lockFile()), ::geteuid());
    ::close(planted);
}

TEST_F(NamedMutexWithoutRuntime, ALinkInPlaceOfTheLockFileIsNotFollowed)
{
    ASSERT_TRUE(QDir().mkpath(lockFolder()));
    // Both folders are ours and private, so only the link is out of place.
    ASSERT_EQ(::chmod(QFile::encodeName(appFolder()).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(lockFolder()).constData(), 0700), 0);
    // A path that does not exist yet; following the link would create it.
    const QString victim = qbtest::makeScratchDir(QStringLiteral("victim")) + QStringLiteral("/precious");
    ASSERT_TRUE(QFile::link(victim, lockFile()));

    expectHeldHereAndRefusedElsewhere();
    // The link was not followed, and a regular file took its place.
    EXPECT_FALSE(QFileInfo::exists(victim));
    EXPECT_TRUE(S_ISREG(modeOf(lockFile())));
}

TEST_F(NamedMutexWithoutRuntime, AFileOfOursIsKeptAndItsHolderStillKeepsUsOut)
{
    QProcess holder;
    ASSERT_EQ(startHolder(holder, QStringLiteral("QBK_MUTEX")), QStringLiteral("held"));
    // The inode of the probe's lock file, to show that the second attempt neither deletes nor
    // replaces it.
    const ino_t before = inodeOf(lockFile());
    qb::NamedMutex second(QStringLiteral("QBK_MUTEX"));
    EXPECT_FALSE(second.isHeld());
    // Busy is not an error: isHeld is false and the error text is empty.
    EXPECT_TRUE(second.errorString().isEmpty());
    EXPECT_EQ(inodeOf(lockFile()), before);
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(60000));
}

// Where no private folder can be made the lock is unavailable, never quietly skipped: a
// second copy could not see the first.
TEST_F(NamedMutexWithoutRuntime, WithoutAnyPrivateFolderTheLockIsUnavailable)
{
    const QString blocker = state + QStringLiteral("/file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A state folder below a plain file can never be created.
    systest::ScopedEnv below("XDG_STATE_HOME", QFile::encodeName(blocker + QStringLiteral("/state")));

    qb::NamedMutex lock(QStringLiteral("QBK_MUTEX"));
    EXPECT_FALSE(lock.isHeld());
    // The error names the lock folder that could not be made.
    EXPECT_TRUE(lock.errorString().contains(blocker + QStringLiteral("/state/Quillbook/locks")))
        << lock.errorString().toStdString();
    EXPECT_FALSE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());
    QProcess other;
    // The probe reports this case apart from busy.
    EXPECT_EQ(startHolder(other, QStringLiteral("QBK_MUTEX")), QStringLiteral("unavailable"));
    other.closeWriteChannel();
    other.waitForFinished(60000);
}

TEST_F(NamedMutexWithoutRuntime, ARuntimeFolderOthersMayWriteToIsNotUsed)
{
    const QString shared = qbtest::makeScratchDir(QStringLiteral("shared-runtime"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    // A world-writable runtime folder is ignored, and lockFolder falls back to the state folder.
    systest::ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(shared));
    EXPECT_EQ(qb::NamedMutex::lockFolder(), lockFolder());
    expectHeldHereAndRefusedElsewhere();
    // Nothing was created in the shared folder.
    EXPECT_TRUE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
