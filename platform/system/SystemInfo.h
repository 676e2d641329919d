#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace qb {

struct MemoryInfo {
    quint64 totalBytes = 0;
    // Memory the kernel can hand out without swapping ("MemAvailable"; "MemFree" on old kernels).
    quint64 freeBytes = 0;
};

// Reads /proc/meminfo; nothing when the kernel does not offer it.
std::optional<MemoryInfo> physicalMemory();
// Parses the text of /proc/meminfo ("MemTotal:  16318480 kB" lines).
std::optional<MemoryInfo> parseMemInfo(const QByteArray &text);

struct CpuInfo {
    QString architecture; // QSysInfo::currentCpuArchitecture(), e.g. "x86_64"
    QString modelName;    // from /proc/cpuinfo; empty when the kernel names none
};

CpuInfo cpuInfo();
// The first processor's model name in the text of /proc/cpuinfo.
QString parseCpuModelName(const QByteArray &text);

struct OsInfo {
    QString prettyName;    // QSysInfo::prettyProductName(), e.g. "Debian GNU/Linux 12 (bookworm)"
    QString kernelType;    // "linux"
    QString kernelVersion; // "6.1.0-18-amd64"
};

OsInfo osInfo();

} // namespace qb
