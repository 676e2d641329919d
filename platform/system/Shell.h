#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace qb {

// Hands a link ("mailto:...", "http://...") or a file to the desktop's default handler.
// A text without a scheme is taken as a local file path. Returns whether the desktop accepted it.
bool shellOpen(const QString &urlOrFile);
bool shellOpen(const QUrl &url);

// Starts a program file with no arguments, detached from this process. Returns false, with
// nothing shown, when the file is missing, not executable or cannot be started.
bool startProgram(const QString &programPath);

// What the shell was asked to do; tests record these instead of opening browsers.
struct ShellRequest {
    enum Kind { Open, StartProgram };
    Kind kind = Open;
    QString target; // URL text for Open, the program path for StartProgram
};

using ShellHandler = std::function<bool(const ShellRequest &)>;

// Installs a handler that answers instead of the desktop; an empty one restores the desktop.
void setShellHandler(ShellHandler handler);
ShellHandler shellHandler();

// Records every shell request while it lives; opens and starts nothing. Open requests answer
// `openResult`; program starts answer whether the file exists and is executable, as the real start would.
class ScopedShellRecorder
{
public:
    explicit ScopedShellRecorder(bool openResult = true);
    ~ScopedShellRecorder();
    ScopedShellRecorder(const ScopedShellRecorder &) = delete;
    ScopedShellRecorder &operator=(const ScopedShellRecorder &) = delete;

    const QList<ShellRequest> &requests() const { return m_requests; }
    QStringList openedTargets() const;
    QStringList startedPrograms() const;
    void setOpenResult(bool result) { m_openResult = result; }

private:
    QList<ShellRequest> m_requests;
    bool m_openResult;
    ShellHandler m_previous;
};

} // namespace qb
