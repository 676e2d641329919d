/*
 * Checks the table-file writers end to end. generateTableFile output is reloaded into a Table and
 * matched field by field against a second RecordGenerator with the same seed. fillTable is checked
 * to keep the table's index. The qbdatagen program is run as a child process over good and bad
 * command lines, and its exit code, output file and record count are checked.
 */
#include "bench/datagen/TableFiller.h"

#include "bench/datagen/Payload.h"
#include "bench/datagen/RecordGenerator.h"
#include "platform/db/Table.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace qb;
using namespace qb::bench;

namespace qb::bench {
// Defined in RecordGenerator_test.cpp in the same namespace. Declaring it here lets gtest find it
// by argument-dependent lookup for TableKind parameters.
void PrintTo(TableKind kind, std::ostream *os);
} // namespace qb::bench

namespace {

class FilledTable : public testing::TestWithParam<TableKind> {};

// What was generated is what the file gives back, record for record, field for field.
TEST_P(FilledTable, SavedFileHoldsTheGeneratedRecords)
{
    const QString path = QDir(qbtest::makeScratchDir(QStringLiteral("filler"))).filePath(QStringLiteral("t.dat"));
    const int count = 150;
    const GeneratedData data = generateTableFile(GetParam(), count, 77, path);
    EXPECT_EQ(data.records, count);

    // It uses the same kind and seed as the file, so this generator replays the records in the
    // order they were written.
    RecordGenerator again(GetParam(), 77);
    qint64 payload = 0;
    Table table(schemaOf(GetParam()));
    table.loadFromFile(path);
    // An empty index name is set before any row is read, so row i is checked against the i-th
    // generated record, whose ID must be i + 1.
    table.setIndexName(QString());
    ASSERT_EQ(table.recordCount(), count);
    for (int i = 0; i < count; ++i) {
        const QVariantList expected = again.next();
        payload += payloadBytes(again.schema(), expected);
        EXPECT_EQ(table.valueAt(i, 0).toInt(), i + 1);
        for (int f = 1; f < expected.size(); ++f) {
            // A null in the generated record must come back null, not as an empty or zero value.
            if (expected[f].isValid()) {
                EXPECT_EQ(table.valueAt(i, f), expected[f]) << "record " << i << " field " << f;
            } else {
                EXPECT_FALSE(table.valueAt(i, f).isValid()) << "record " << i << " field " << f;
            }
        }
    }
    // Summing payloadBytes over the replayed records must give exactly the total the writer
    // reported.
    EXPECT_EQ(data.payloadBytes, payload);
}

INSTANTIATE_TEST_SUITE_P(Tables, FilledTable, testing::ValuesIn(AllTableKinds),
                         [](const auto &info) { return tableKindName(info.param).toStdString(); });

TEST(FillTable, KeepsTheTablesCurrentIndex)
{
    Table table(schemaOf(TableKind::Contacts));
    table.setIndexName(QStringLiteral("INDEX_COMPANY"));
    fillTable(table, TableKind::Contacts, 50, 1);
    EXPECT_EQ(table.indexName(), QStringLiteral("INDEX_COMPANY"));
    EXPECT_EQ(table.recordCount(), 50);
}

struct CommandCase {
    const char *name;
    const char *arguments;       // split at spaces; "%OUT%" stands for the output file
    int exitCode;
};

void PrintTo(const CommandCase &c, std::ostream *os) { *os << c.name; }

class Qbdatagen : public testing::TestWithParam<CommandCase> {};

TEST_P(Qbdatagen, WritesTheFileOrRefusesBadArguments)
{
    const QString out = QDir(qbtest::makeScratchDir(QStringLiteral("cli"))).filePath(QStringLiteral("out.dat"));
    // The argument string is split at single spaces, so no case may hold a path or value
    // containing a space.
    QStringList arguments = QString::fromUtf8(GetParam().arguments).split(u' ');
    arguments.replaceInStrings(QStringLiteral("%OUT%"), out);
    QProcess p;
    // QBDATAGEN_PATH must be defined by the build with the program's path. The child process gets
    // 60 seconds to finish.
    p.start(QStringLiteral(QBDATAGEN_PATH), arguments);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), GetParam().exitCode) << p.readAllStandardError().constData();
    // The output file must exist exactly when the exit code is 0. Rejected arguments give exit
    // code 2, and a write that fails gives 1.
    EXPECT_EQ(QFileInfo::exists(out), GetParam().exitCode == 0);
    if (GetParam().exitCode == 0) {
        EXPECT_TRUE(p.readAllStandardOutput().contains("payload bytes"));
        // arguments[1] and arguments[3] are taken as the table name and count, which holds only
        // while a passing case lists --table and then --count first.
        Table table(schemaOf(*tableKindFromName(arguments[1])));
        table.loadFromFile(out);
        EXPECT_EQ(table.recordCount(), arguments[3].toInt());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Qbdatagen,
    testing::Values(CommandCase{"schedule", "--table schedule --count 40 --out %OUT% --seed 3", 0},
                    CommandCase{"mailWithoutSeed", "--table mail --count 5 --out %OUT%", 0},
                    CommandCase{"unknownTable", "--table people --count 5 --out %OUT%", 2},
                    CommandCase{"badCount", "--table notes --count many --out %OUT%", 2},
                    CommandCase{"negativeCount", "--table notes --count -3 --out %OUT%", 2},
                    CommandCase{"noOut", "--table notes --count 5", 2},
                    CommandCase{"missingFolder", "--table calls --count 5 --out /nonexistent/dir/x.dat", 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
