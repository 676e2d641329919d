#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

namespace qbtest {

namespace {
QTemporaryDir &root()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qbtest-XXXXXX"));
    return dir;
}
} // namespace

QString scratchRoot() { return root().path(); }

QString makeScratchDir(const QString &name)
{
    QDir base(scratchRoot());
    QString candidate = name;
    for (int n = 1; base.exists(candidate); ++n)
        candidate = name + QString::number(n);
    base.mkpath(candidate);
    return base.filePath(candidate);
}

QString binaryDir()
{
    return QStringLiteral(QB_PROGRAM_DIR);
}

} // namespace qbtest

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace qbtest {

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace qbtest
