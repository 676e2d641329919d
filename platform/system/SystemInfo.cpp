#include "platform/system/SystemInfo.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <algorithm>
#include <limits>

namespace qb {

namespace {
QByteArray readProcFile(const char *path)
{
    // /proc files report size 0, so read until the end instead of trusting size().
    QFile file(QString::fromLatin1(path));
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
    QList<QByteArray> parts = value.simplified().split(' ');
    bool ok = false;
    const quint64 amount = parts.value(0).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QByteArray unit = parts.value(1).toLower();
    if (!unit.isEmpty() && unit != "kb")
        return std::nullopt;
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
    if (!total || *total == 0)
        return std::nullopt;
    MemoryInfo info;
    info.totalBytes = *total;
    info.freeBytes = std::min(available ? *available : free.value_or(0), *total);
    return info;
}

std::optional<MemoryInfo> physicalMemory()
{
    return parseMemInfo(readProcFile("/proc/meminfo"));
}

QString parseCpuModelName(const QByteArray &text)
{
    // x86 says "model name"; ARM kernels say "Model" or, on older ones, "Processor".
    static const QByteArray keys[] = {"model name", "Model", "Processor", "cpu model"};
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

} // namespace qb
