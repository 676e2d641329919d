/*
 * Gathers facts about the running machine: memory and CPU model from /proc text, OS names from
 * QSysInfo and kernel names from uname(), with the text parsing kept in separate functions that
 * take raw bytes. Tests push an Override onto a process-wide stack through
 * ScopedSystemInfoOverride. physicalMemory() and kernelInfo() then ask overridden() for each
 * field, take the innermost value set and fall back to the real reading. Scopes must end in
 * reverse order of creation, since each one truncates the stack to its own slot.
 */
#include "platform/system/SystemInfo.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSysInfo>

#include <sys/utsname.h>

#include <algorithm>
#include <limits>

namespace qb {

namespace {
struct Override {
    // Two levels: the outer one says whether memory is faked at all, and the inner one is the
    // faked answer, where nothing means the kernel offers no figures.
    std::optional<std::optional<MemoryInfo>> memory;
    std::optional<QString> release;
    std::optional<QString> machine;
};

// The overrides in force, innermost scope last.
QList<Override> &overrides()
{
    static QList<Override> stack;
    return stack;
}

template <typename T>
std::optional<T> overridden(std::optional<T> Override::*field)
{
    const QList<Override> &stack = overrides();
    // Searching from the back makes the innermost scope win; a scope that leaves the field unset
    // lets an outer scope's value through.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if ((*it).*field)
            return (*it).*field;
    return std::nullopt;
}

QByteArray readProcFile(const char *path)
{
    // /proc files report size 0, so read until the end instead of trusting size().
    QFile file(QString::fromLatin1(path));
    // A missing or unreadable file yields empty text, which the parsers turn into nothing or an
    // empty name.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// "Key:   value" -> (Key, value); false for lines without a colon.
bool splitField(const QByteArray &line, QByteArray &key, QByteArray &value)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return false;
    key = line.left(colon).trimmed();
    value = line.mid(colon + 1).trimmed();
    return true;
}

std::optional<quint64> kibibytes(const QByteArray &value)
{
    // "16318480 kB" splits into amount and unit: 16318480 * 1024 = 16710123520 bytes. A bare
    // number without a unit is also taken as kB; any other unit is refused.
    QList<QByteArray> parts = value.simplified().split(' ');
    bool ok = false;
    const quint64 amount = parts.value(0).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QByteArray unit = parts.value(1).toLower();
    if (!unit.isEmpty() && unit != "kb")
        return std::nullopt;
    // Refuses amounts whose byte count would wrap past the quint64 range.
    if (amount > std::numeric_limits<quint64>::max() / 1024)
        return std::nullopt;
    return amount * 1024;
}
} // namespace

std::optional<MemoryInfo> parseMemInfo(const QByteArray &text)
{
    std::optional<quint64> total, available, free;
    for (const QByteArray &line : text.split('\n')) {
        QByteArray key, value;
        if (!splitField(line, key, value))
            continue;
        if (key == "MemTotal")
            total = kibibytes(value);
        else if (key == "MemAvailable")
            available = kibibytes(value);
        else if (key == "MemFree")
            free = kibibytes(value);
    }
    // A missing, unparsable or zero MemTotal gives nothing rather than a MemoryInfo without a
    // total.
    if (!total || *total == 0)
        return std::nullopt;
    MemoryInfo info;
    info.totalBytes = *total;
    // MemAvailable wins when it parses, otherwise MemFree, otherwise 0; the result is clamped so
    // free never exceeds total.
    info.freeBytes = std::min(available ? *available : free.value_or(0), *total);
    return info;
}

std::optional<MemoryInfo> physicalMemory()
{
    if (const auto faked = overridden(&Override::memory))
        return *faked;
    return parseMemInfo(readProcFile("/proc/meminfo"));
}

QString parseCpuModelName(const QByteArray &text)
{
    // x86 says "model name"; ARM kernels say "Model" or, on older ones, "Processor".
    static const QByteArray keys[] = {"model name", "Model", "Processor", "cpu model"};
    // Keys are the outer loop, so a "model name" line anywhere beats an earlier "Model" line;
    // within one key the first line with a non-empty value wins.
    for (const QByteArray &wanted : keys) {
        for (const QByteArray &line : text.split('\n')) {
            QByteArray key, value;
            if (splitField(line, key, value) && key == wanted && !value.isEmpty())
                return QString::fromUtf8(value);
        }
    }
    return {};
}

CpuInfo cpuInfo()
{
    return {QSysInfo::currentCpuArchitecture(), parseCpuModelName(readProcFile("/proc/cpuinfo"))};
}

OsInfo osInfo()
{
    return {QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion()};
}

KernelInfo kernelInfo()
{
    KernelInfo info;
    struct utsname names {};
    if (uname(&names) == 0) {
        info.system = QString::fromLocal8Bit(names.sysname);
        info.release = QString::fromLocal8Bit(names.release);
        info.machine = QString::fromLocal8Bit(names.machine);
    }
    // Overrides apply even when uname() fails, so a test still gets its release and machine while
    // the system field stays empty.
    if (const auto release = overridden(&Override::release))
        info.release = *release;
    if (const auto machine = overridden(&Override::machine))
        info.machine = *machine;
    return info;
}

std::optional<KernelVersion> parseKernelRelease(const QString &release)
{
    static const QRegularExpression leading(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leading.match(release);
    if (!match.hasMatch())
        return std::nullopt;
    KernelVersion version;
    int *const parts[] = {&version.major, &version.minor, &version.patch};
    // The patch group is optional, so "4.19-rc1" leaves patch at 0. toInt() fails on a digit run
    // too long for int, and then the whole release gives nothing.
    for (int i = 0; i < 3; ++i) {
        if (!match.hasCaptured(i + 1))
            continue;
        bool ok = false;
        *parts[i] = match.capturedView(i + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return version;
}

std::optional<unsigned> processorTypeNumber(const QString &machine)
{
    // The x86 line keeps its own names (i386 ... i686). Elsewhere the number is the one Windows
    // gives the same processors where it has one: x86-64 8664, Itanium 2200, MIPS R4000 4000,
    // PowerPC 601 and, for the 64-bit ones, 620, Alpha 21064. 64-bit ARM is 64; 32-bit ARM the
    // architecture version (armv7l -> 7). Other machines have no number.
    static const QRegularExpression x86(QStringLiteral("^i([3-6])86$"));
    static const QRegularExpression arm32(QStringLiteral("^armv(\\d)"));
    // Trimming and lowercasing let " X86_64" match the table. "i686" gives 6 * 100 + 86 = 686;
    // "armv7l" gives 7, since only one digit after "armv" is captured.
    const QString name = machine.trimmed().toLower();
    if (const QRegularExpressionMatch m = x86.match(name); m.hasMatch())
        return m.capturedView(1).toUInt() * 100 + 86;
    if (const QRegularExpressionMatch m = arm32.match(name); m.hasMatch())
        return m.capturedView(1).toUInt();
    static const std::pair<QLatin1StringView, unsigned> named[] = {
        {QLatin1StringView("x86_64"), 8664u}, {QLatin1StringView("amd64"), 8664u},
        {QLatin1StringView("ia64"), 2200u},   {QLatin1StringView("aarch64"), 64u},
        {QLatin1StringView("arm64"), 64u},    {QLatin1StringView("mips"), 4000u},
        {QLatin1StringView("mips64"), 4000u}, {QLatin1StringView("ppc"), 601u},
        {QLatin1StringView("ppc64"), 620u},   {QLatin1StringView("ppc64le"), 620u},
        {QLatin1StringView("alpha"), 21064u},
    };
    for (const auto &[known, number] : named)
        if (name == known)
            return number;
    return std::nullopt;
}

// m_index is the stack size before the append, which is this scope's own slot.
ScopedSystemInfoOverride::ScopedSystemInfoOverride() : m_index(overrides().size())
{
    overrides().append(Override{});
}

ScopedSystemInfoOverride::~ScopedSystemInfoOverride()
{
    // Truncating to the own slot removes this entry and every entry pushed after it.
    overrides().resize(m_index);
}

void ScopedSystemInfoOverride::setMemory(std::optional<MemoryInfo> memory)
{
    // emplace() sets the outer optional even when memory is nothing, so physicalMemory() then
    // reports no figures instead of reading /proc.
    overrides()[m_index].memory.emplace(memory);
}

void ScopedSystemInfoOverride::setKernelRelease(const QString &release)
{
    overrides()[m_index].release = release;
}

void ScopedSystemInfoOverride::setMachine(const QString &machine)
{
    overrides()[m_index].machine = machine;
}

} // namespace qb
