// table_save_child FILE KILL_AT
// Loads FILE (a table of savedversions::schema() holding one version), then writes the next
// versions into it for ever, alternately in place and whole, each on a thread of its own as the
// program does. With KILL_AT > 0 it kills itself with SIGKILL at that write step (a record
// written or a step of committing), else it waits to be killed.

#include "SavedVersions.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/db/TableSave.h"

#include <QHash>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

int versionOf(const qb::Table &t)
{
    return t.recordCount() == 0 ? 0 : t.valueAt(0, t.fieldIndex(u"VERSION")).toInt();
}

// Turns the table from one version into the next: deletes, changes and appends.
void advance(qb::Table &t, int version)
{
    QHash<QString, bool> wanted;
    for (int m : savedversions::members(version))
        wanted.insert(savedversions::name(m), true);
    t.first();
    while (t.recordCount() > 0 && !t.eof()) {
        const QString name = t.value(u"NAME").toString();
        if (!wanted.contains(name)) {
            t.remove();
            continue;
        }
        wanted.insert(name, false);
        t.setValue(u"VERSION", version);
        t.setValue(u"NOTES", savedversions::notes(name.mid(1).toInt(), version));
        t.post();
        t.next();
    }
    for (int m : savedversions::members(version)) {
        if (!wanted.value(savedversions::name(m)))
            continue;
        t.append();
        t.setValue(u"NAME", savedversions::name(m));
        t.setValue(u"VERSION", version);
        t.setValue(u"NOTES", savedversions::notes(m, version));
        t.post();
    }
}

void save(qb::Table &t, const QString &path, bool whole)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::shared_ptr<qb::TableSave> job = t.prepareSave(path, whole || attempt > 0);
        std::thread writer([&job] { job->run(); });
        writer.join();
        t.finishSave(*job);
        if (job->outcome() == qb::TableSave::Outcome::Written)
            return;
        if (job->outcome() == qb::TableSave::Outcome::Failed) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(job->error()));
            std::exit(2);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 64;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const long killAt = std::atol(argv[2]);
    long steps = 0;
    const auto step = [&steps, killAt] {
        if (killAt > 0 && ++steps == killAt)
            ::raise(SIGKILL);
    };
    qb::db::TableFile::setRowWrittenHook(step);
    qb::db::TableFile::setCommitStepHook([&step](const char *) { step(); });

    qb::Table t(savedversions::schema());
    try {
        t.loadFromFile(path);
        std::puts("loaded");
        std::fflush(stdout);
        for (int version = versionOf(t) + 1;; ++version) {
            advance(t, version);
            save(t, path, version % 3 == 0);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
}
