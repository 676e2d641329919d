// qbkinit FOLDER: makes FOLDER ready to be Quillbook's installation folder.
#include "data/InstallationFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // Exactly one argument is accepted, and one beginning with a dash is treated as an option
    // rather than a folder, so the usage goes to stderr with exit code 2.
    if (args.size() != 2 || args[1].startsWith(QLatin1Char('-'))) {
        err << "usage: qbkinit FOLDER\n"
               "Creates FOLDER/Data with empty table files and FOLDER/Attach; existing files are kept.\n";
        return 2;
    }
    // A relative folder is resolved against the current directory before preparing.
    const QString folder = QDir(args[1]).absolutePath();
    const qb::InstallationReport report = qb::prepareInstallationFolder(folder);
    // Both lists are printed even when preparing failed, so the user sees what was done before the
    // error; only then does failure exit with 1.
    for (const QString &path : report.created)
        out << "created " << QDir::toNativeSeparators(path) << '\n';
    for (const QString &path : report.kept)
        out << "kept    " << QDir::toNativeSeparators(path) << '\n';
    if (!report.ok) {
        err << "qbkinit: " << report.error << '\n';
        return 1;
    }
    return 0;
}
