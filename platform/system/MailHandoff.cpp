#include "platform/system/MailHandoff.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace qb {

namespace {
// xdg-email returns once the client has taken the message; the limit only guards against
// a client that never lets go.
constexpr int kHandoffLimitMs = 120000;
}

bool sendFileByMail(const QString &filePath)
{
    const QFileInfo file(filePath);
    if (!file.isFile())
        return false;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (tool.isEmpty())
        return false;

    QProcess process;
    process.setProgram(tool);
    process.setArguments({QStringLiteral("--attach"), file.absoluteFilePath()});
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted() || !process.waitForFinished(kHandoffLimitMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace qb
