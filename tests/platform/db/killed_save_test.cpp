#include "save_child/SavedVersions.h"

#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

using namespace qb;

namespace {

void writeVersion(Table &t, int version)
{
    for (int m : savedversions::members(version)) {
        t.append();
        t.setValue(u"NAME", savedversions::name(m));
        t.setValue(u"VERSION", version);
        t.setValue(u"NOTES", savedversions::notes(m, version));
        t.post();
    }
}

// The version the file holds whole; a failure names what is wrong with it.
::testing::AssertionResult holdsOneWholeVersion(const QString &path, int &version)
{
    Table t(savedversions::schema());
    try {
        t.loadFromFile(path);
    } catch (const DbError &e) {
        return ::testing::AssertionFailure() << "unreadable: " << e.message().toStdString();
    }
    if (t.recordCount() == 0)
        return ::testing::AssertionFailure() << "no records";
    version = t.valueAt(0, t.fieldIndex(u"VERSION")).toInt();
    std::vector<int> names;
    for (int r = 0; r < t.recordCount(); ++r) {
        const QString name = t.valueAt(r, t.fieldIndex(u"NAME")).toString();
        const int member = name.mid(1).toInt();
        if (t.valueAt(r, t.fieldIndex(u"VERSION")).toInt() != version)
            return ::testing::AssertionFailure() << name.toStdString() << " is of another version than " << version;
        if (t.valueAt(r, t.fieldIndex(u"NOTES")).toByteArray() != savedversions::notes(member, version))
            return ::testing::AssertionFailure() << "the notes of " << name.toStdString() << " are torn";
        names.push_back(member);
    }
    std::vector<int> expected = savedversions::members(version);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    if (names != expected)
        return ::testing::AssertionFailure() << "version " << version << " has other records than it should";
    return ::testing::AssertionSuccess();
}

} // namespace

// A process killed at any moment of saving, in place or whole, leaves a file that reads and
// holds one version whole: the one before the save or the one it was writing.
TEST(KilledSaves, EveryKillLeavesAFileHoldingOneWholeVersion)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("killed"));
    const QString path = QDir(dir).filePath(QStringLiteral("versions.dat"));
    {
        Table t(savedversions::schema());
        writeVersion(t, 1);
        t.saveToFile(path);
    }
    const QString program = qbtest::binaryDir() + QStringLiteral("/table_save_child");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // About five versions' worth of write steps: kills land in rows, commits, syncs and renames.
    std::uniform_int_distribution<int> killAt(1, 200);

    int version = 1;
    for (int round = 0; round < 200; ++round) {
        const int at = killAt(random);
        QProcess child;
        child.start(program, {path, QString::number(at)});
        ASSERT_TRUE(child.waitForFinished(60000)) << "round " << round;
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << "round " << round << " kill at " << at << ": " << child.readAllStandardError().toStdString();
        int now = 0;
        ASSERT_TRUE(holdsOneWholeVersion(path, now)) << "round " << round << " kill at " << at;
        ASSERT_GE(now, version) << "a version went back, round " << round;
        version = now;
    }
    // The rounds got somewhere: most kills came after at least one finished save.
    EXPECT_GT(version, 100);
}
