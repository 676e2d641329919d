/*
 * Sends URLs, files and programs to the desktop, unless a handler installed for tests takes the
 * request. The string form of shellOpen turns text into a URL, or into an absolute file URL, and
 * passes it to the URL form. ScopedShellRecorder records each request, answers opens with a fixed
 * result and program starts by checking the file, then restores the previous handler when
 * destroyed.
 */
#include "platform/system/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace qb {

namespace {
ShellHandler &handler()
{
    static ShellHandler installed;
    return installed;
}

bool isStartable(const QString &programPath)
{
    const QFileInfo info(programPath);
    return info.isFile() && info.isExecutable();
}
} // namespace

bool shellOpen(const QUrl &url)
{
    // Invalid or empty URLs are refused before any handler sees them, so a recorder never logs
    // them.
    if (!url.isValid() || url.isEmpty())
        return false;
    if (const ShellHandler &answer = handler())
        return answer({ShellRequest::Open, url.toString()});
    return QDesktopServices::openUrl(url);
}

bool shellOpen(const QString &urlOrFile)
{
    const QString text = urlOrFile.trimmed();
    if (text.isEmpty())
        return false;
    // One-letter schemes are drive letters of pasted Windows paths, not schemes.
    const QUrl url(text, QUrl::StrictMode);
    // "C:/notes.txt" parses with the one-letter scheme "c", so it is treated as a file path; a
    // relative path is made absolute against the current directory.
    if (url.isValid() && url.scheme().size() > 1)
        return shellOpen(url);
    return shellOpen(QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()));
}

bool startProgram(const QString &programPath)
{
    if (programPath.isEmpty())
        return false;
    // The handler is asked before the executable check, so a recorder decides for itself.
    if (const ShellHandler &answer = handler())
        return answer({ShellRequest::StartProgram, programPath});
    if (!isStartable(programPath))
        return false;
    // Starts the program with no arguments and does not wait for it; a failed start returns false.
    return QProcess::startDetached(programPath, {});
}

void setShellHandler(ShellHandler newHandler)
{
    handler() = std::move(newHandler);
}

ShellHandler shellHandler()
{
    return handler();
}

ScopedShellRecorder::ScopedShellRecorder(bool openResult)
    : m_openResult(openResult), m_previous(shellHandler())
{
    setShellHandler([this](const ShellRequest &request) {
        m_requests.append(request);
        if (request.kind == ShellRequest::StartProgram)
            return isStartable(request.target);
        return m_openResult;
    });
}

ScopedShellRecorder::~ScopedShellRecorder()
{
    setShellHandler(std::move(m_previous));
}

QStringList ScopedShellRecorder::openedTargets() const
{
    QStringList targets;
    for (const ShellRequest &request : m_requests)
        if (request.kind == ShellRequest::Open)
            targets.append(request.target);
    return targets;
}

QStringList ScopedShellRecorder::startedPrograms() const
{
    QStringList programs;
    for (const ShellRequest &request : m_requests)
        if (request.kind == ShellRequest::StartProgram)
            programs.append(request.target);
    return programs;
}

} // namespace qb
