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

// The running kernel as uname() names it: system "Linux", release "6.1.0-28-amd64", machine
// "x86_64". Empty fields when uname() fails.
struct KernelInfo {
    QString system;
    QString release;
    QString machine;
};

KernelInfo kernelInfo();

struct KernelVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// The leading "major.minor[.patch]" of a kernel release: "6.1.0-28-amd64" -> 6, 1, 0;
// "4.19-rc1" -> 4, 19, 0. Nothing when the release does not start that way.
std::optional<KernelVersion> parseKernelRelease(const QString &release);

// The processor as a type number in the manner of the old "386", "486", "586" (a kernel
// machine name such as "i686" or "x86_64"); nothing for machines without a number.
std::optional<unsigned> processorTypeNumber(const QString &machine);

// Lets a test fake what the system reports while it lives: the memory (nothing: the kernel
// offers no figures) and the kernel release and machine. What is not set stays the real one.
class ScopedSystemInfoOverride {
public:
    ScopedSystemInfoOverride();
    ~ScopedSystemInfoOverride();
    ScopedSystemInfoOverride(const ScopedSystemInfoOverride &) = delete;
    ScopedSystemInfoOverride &operator=(const ScopedSystemInfoOverride &) = delete;

    void setMemory(std::optional<MemoryInfo> memory);
    void setKernelRelease(const QString &release);
    void setMachine(const QString &machine);

private:
    qsizetype m_index;
};

} // namespace qb
