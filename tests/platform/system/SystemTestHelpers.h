#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace systest {

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value, bool unset = false)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (unset)
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

inline QString probePath() { return QStringLiteral(QB_SYSTEM_PROBE); }

// Runs the probe to the end and returns its first output line.
inline QString runProbe(const QStringList &args,
                        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                        int *exitCode = nullptr)
{
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(probePath(), args);
    probe.closeWriteChannel();
    probe.waitForFinished(60000);
    if (exitCode)
        *exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    return QString::fromUtf8(probe.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
}

} // namespace systest
