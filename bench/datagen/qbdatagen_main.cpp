// qbdatagen --table contacts|notes|todo|schedule|calls|mail --count N --out FILE [--seed S]
#include "bench/datagen/TableFiller.h"
#include "platform/db/DbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace qb::bench;

int main(int argc, char *argv[])
{
    // process() below reads the arguments through this application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qbdatagen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills a Quillbook table file with generated records."));
    parser.addHelpOption();
    const QCommandLineOption tableOption(QStringLiteral("table"),
                                         QStringLiteral("contacts, notes, todo, schedule, calls or mail."),
                                         QStringLiteral("name"));
    const QCommandLineOption countOption(QStringLiteral("count"), QStringLiteral("Number of records."),
                                         QStringLiteral("N"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Table file to write."),
                                       QStringLiteral("FILE"));
    // A seed that is left out is read as 1.
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed (default 1)."),
                                        QStringLiteral("S"), QStringLiteral("1"));
    parser.addOptions({tableOption, countOption, outOption, seedOption});
    // For --help, process() prints the help and exits; for an unknown option it reports the error
    // and exits.
    parser.process(app);

    QTextStream err(stderr);
    // A missing --table gives an empty name, which no kind matches.
    const auto kind = tableKindFromName(parser.value(tableOption));
    bool countOk = false, seedOk = false;
    // A missing or non-numeric --count fails the conversion. A count of 0 is accepted and gives a
    // table with no records.
    const qint64 count = parser.value(countOption).toLongLong(&countOk);
    const quint64 seed = parser.value(seedOption).toULongLong(&seedOk);
    // All usage errors share exit code 2, which keeps them apart from code 1 for a failed
    // generation or save.
    if (!kind || !countOk || count < 0 || !seedOk || !parser.isSet(outOption)) {
        err << "qbdatagen: need --table contacts|notes|todo|schedule|calls|mail, --count N (N >= 0), "
               "--out FILE and optionally --seed S\n";
        return 2;
    }

    try {
        const GeneratedData data = generateTableFile(*kind, count, seed, parser.value(outOption));
        QTextStream(stdout) << tableKindName(*kind) << ": " << data.records << " records, " << data.payloadBytes
                            << " payload bytes -> " << parser.value(outOption) << "\n";
    } catch (const qb::DbError &e) {
        err << "qbdatagen: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
