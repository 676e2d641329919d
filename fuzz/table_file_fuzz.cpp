// Feeds arbitrary bytes to the table file reader as a file on disk. A file it accepts must be
// readable record by record and must save and load again to the same records.
// The seed in fuzz/seeds/table_file/ is a saved table of the EveryType shape below, written by
// running this program with QB_FUZZ_SEED=<path> -runs=0 and shrunk with
// sqlite3 <path> "PRAGMA page_size=512; VACUUM;".
#include "platform/db/Table.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

qb::TableSchema schema()
{
    using qb::FieldType;
    qb::TableSchema s;
    s.name = QStringLiteral("EveryType");
    s.fields = {{QStringLiteral("ID"), FieldType::AutoInc},     {QStringLiteral("NUM"), FieldType::Integer},
                {QStringLiteral("SMALL"), FieldType::SmallInt}, {QStringLiteral("FLAG"), FieldType::Boolean},
                {QStringLiteral("DATE"), FieldType::Date},      {QStringLiteral("TIME"), FieldType::Time},
                {QStringLiteral("NAME"), FieldType::String, 10}, {QStringLiteral("RICH"), FieldType::RichText},
                {QStringLiteral("BODY"), FieldType::Text}};
    s.indexes = {{QStringLiteral("BY_NAME"), QStringLiteral("NAME"), false}};
    return s;
}

QList<QVariantList> contents(qb::Table &t)
{
    QList<QVariantList> rows;
    for (int r = 0; r < t.recordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < t.fieldCount(); ++f) {
            row << t.valueAt(r, f);
            (void)t.textAt(r, f);
        }
        rows << row;
    }
    return rows;
}

// One folder for the whole run, removed when the process exits (libFuzzer ends a run with
// exit()). A crash leaves it behind; the campaign script points TMPDIR at its scratch folder.
const QTemporaryDir &scratch()
{
    static const QTemporaryDir dir(QDir(QDir::tempPath()).filePath(QStringLiteral("table_file_fuzz-XXXXXX")));
    if (!dir.isValid())
        std::abort();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "table_file_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    (void)scratch(); // made after the application, so it is removed before it
    if (const char *seed = std::getenv("QB_FUZZ_SEED")) {
        qb::Table t(schema());
        for (int i = 0; i < 3; ++i) {
            t.append();
            t.setValue(u"NUM", i * 1000 - 7);
            t.setValue(u"SMALL", i);
            t.setValue(u"FLAG", i % 2 == 0);
            t.setValue(u"DATE", QDate(2000, 3, 5).addDays(i));
            t.setValue(u"TIME", QTime(12, i));
            t.setValue(u"NAME", QStringLiteral("name %1").arg(i));
            t.setValue(u"RICH", QByteArray("{\\rtf1 x}\0y", 11));
            t.post();
        }
        t.saveToFile(QString::fromLocal8Bit(seed));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QDir(scratch().path()).filePath(QStringLiteral("input.dat"));
    const QString output = QDir(scratch().path()).filePath(QStringLiteral("output.dat"));
    QFile::remove(input + QStringLiteral("-journal"));
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    qb::Table t(schema());
    try {
        t.loadFromFile(input);
    } catch (const qb::DbError &) {
        if (t.recordCount() != 0) // a refused file leaves the table as it was
            std::abort();
        return 0;
    }
    const QList<QVariantList> rows = contents(t);
    t.setIndexName(QStringLiteral("BY_NAME"));
    for (t.first(); !t.eof(); t.next())
        (void)t.value(0);
    t.setIndexName(QString());

    QFile::remove(output);
    t.saveToFile(output);
    qb::Table again(schema());
    again.loadFromFile(output);
    if (contents(again) != rows)
        std::abort();
    return 0;
}
