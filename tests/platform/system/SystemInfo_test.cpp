/*
 * Tests the system-information layer against fixed text and against the running machine. Pure
 * parsers (meminfo text, cpuinfo text, kernel release strings, machine names) are checked with
 * tables of inputs and expected results. Parameterized suites take their test names from each
 * case's label. The loop-driven tests tag every failure with the input that caused it. The
 * override test depends on nesting order: an inner override shadows only the values it sets, reads
 * fall through to the outer one, and each destructor restores what was visible before it.
 */
#include "platform/system/SystemInfo.h"

#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

// One meminfo sample; total and free are expected byte counts and are only compared when valid is
// true.
struct MemCase {
    const char *label;
    const char *text;
    bool valid;
    quint64 total;
    quint64 free;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MemCase &c, std::ostream *os) { *os << c.label; }

class MemInfoText : public ::testing::TestWithParam<MemCase> {};

TEST_P(MemInfoText, ParsesTotalAndFreeInBytes)
{
    const MemCase c = GetParam();
    const auto info = qb::parseMemInfo(QByteArray(c.text));
    // A mismatch stops the case here, so the dereferences below only run on a parsed value.
    ASSERT_EQ(info.has_value(), c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(info->totalBytes, c.total);
    EXPECT_EQ(info->freeBytes, c.free);
}

// Worked cases: "Modern" gives free = MemAvailable (4096 kB × 1024 = 4194304 bytes), not MemFree,
// while the older layout falls back to MemFree. MemAvailable above MemTotal is clamped to the
// total, and a missing free line yields 0. A missing or zero total, non-numeric text, any unit but
// kB, an empty input and a value past 2^64−1 are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Samples, MemInfoText,
    ::testing::Values(
        MemCase{"Modern", "MemTotal:       65536 kB\nMemFree:         1024 kB\nMemAvailable:    4096 kB\n",
                true, 65536ull * 1024, 4096ull * 1024},
        MemCase{"OldKernelWithoutAvailable", "MemTotal: 2048 kB\nMemFree: 512 kB\nBuffers: 8 kB\n", true,
                2048ull * 1024, 512ull * 1024},
        MemCase{"AvailableAboveTotalIsClamped", "MemTotal: 100 kB\nMemAvailable: 200 kB\n", true,
                100ull * 1024, 100ull * 1024},
        MemCase{"OnlyTotal", "MemTotal: 100 kB", true, 100ull * 1024, 0},
        MemCase{"NoTotal", "MemFree: 512 kB\n", false, 0, 0},
        MemCase{"ZeroTotal", "MemTotal: 0 kB\n", false, 0, 0},
        MemCase{"Garbage", "MemTotal: lots\n\x01\x02", false, 0, 0},
        MemCase{"UnknownUnit", "MemTotal: 5 MB\n", false, 0, 0},
        MemCase{"Overflow", "MemTotal: 99999999999999999999 kB\n", false, 0, 0},
        MemCase{"Empty", "", false, 0, 0}),
    [](const auto &info) { return std::string(info.param.label); });

// An empty model means no model line was found, compared as an empty QString.
struct CpuCase {
    const char *label;
    const char *text;
    const char *model;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CpuCase &c, std::ostream *os) { *os << c.label; }

class CpuInfoText : public ::testing::TestWithParam<CpuCase> {};

// The first matching line wins, so the second CPU's name is ignored. "model\t\t: 85" does not
// match "model name". ARM boards use "Model", and old ARM kernels use a capitalised "Processor"
// key that differs from the lowercase "processor" index line.
TEST_P(CpuInfoText, FindsTheFirstModelName)
{
    EXPECT_EQ(qb::parseCpuModelName(QByteArray(GetParam().text)), QString::fromUtf8(GetParam().model));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CpuInfoText,
    ::testing::Values(
        CpuCase{"X86", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel\t\t: 85\n"
                       "model name\t: Intel(R) Xeon(R) CPU @ 2.00GHz\n\nprocessor\t: 1\n"
                       "model name\t: Second CPU\n",
                "Intel(R) Xeon(R) CPU @ 2.00GHz"},
        CpuCase{"Arm", "processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\n"
                       "Model\t\t: Raspberry Pi 4 Model B Rev 1.4\n",
                "Raspberry Pi 4 Model B Rev 1.4"},
        CpuCase{"OldArm", "Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\n",
                "ARMv7 Processor rev 4 (v7l)"},
        CpuCase{"None", "processor\t: 0\nflags\t: fpu vme\n", ""},
        CpuCase{"Empty", "", ""}),
    [](const auto &info) { return std::string(info.param.label); });

struct ReleaseCase {
    const char *release;
    bool valid;
    int major, minor, patch;
};

// Only the leading numbers count. A missing patch becomes 0 ("2.6", "4.19-rc1"), a fourth number
// is dropped, and a suffix after a hyphen is ignored. A lone major, a leading letter, an empty
// string or a major too large for int gives no value.
TEST(SystemInfo, KernelReleaseGivesItsLeadingVersionNumbers)
{
    const ReleaseCase cases[] = {
        {"6.1.0-28-amd64", true, 6, 1, 0},
        {"5.15.153.1-microsoft-standard-WSL2", true, 5, 15, 153},
        {"3.10.0-1160.el7.x86_64", true, 3, 10, 0},
        {"4.19-rc1", true, 4, 19, 0},
        {"6.8.12", true, 6, 8, 12},
        {"2.6", true, 2, 6, 0},
        {"4.9.337", true, 4, 9, 337},
        {"6", false, 0, 0, 0},
        {"v6.1.0", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"99999999999.1.0", false, 0, 0, 0},
    };
    for (const ReleaseCase &c : cases) {
        // The loop has no per-case test names, so the trace labels any failure with its release
        // string.
        SCOPED_TRACE(c.release);
        const auto version = qb::parseKernelRelease(QString::fromLatin1(c.release));
        ASSERT_EQ(version.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(version->major, c.major);
        EXPECT_EQ(version->minor, c.minor);
        EXPECT_EQ(version->patch, c.patch);
    }
}

// Matching ignores case ("X86_64" maps like "x86_64"), and aliases share a number ("amd64",
// "arm64"). Bare "arm", unknown architectures and the empty string give no number.
TEST(SystemInfo, MachinesGetTheirProcessorTypeNumbers)
{
    const std::pair<const char *, std::optional<unsigned>> cases[] = {
        {"i386", 386u},     {"i486", 486u},      {"i586", 586u},    {"i686", 686u},      {"x86_64", 8664u},
        {"amd64", 8664u},   {"ia64", 2200u},     {"aarch64", 64u},  {"arm64", 64u},      {"armv7l", 7u},
        {"armv6l", 6u},     {"armv5tel", 5u},    {"mips", 4000u},   {"ppc64le", 620u},   {"ppc", 601u},
        {"alpha", 21064u},  {"X86_64", 8664u},   {"i786", {}},      {"riscv64", {}},     {"s390x", {}},
        {"", {}},           {"arm", {}},
    };
    for (const auto &[machine, number] : cases)
        EXPECT_EQ(qb::processorTypeNumber(QString::fromLatin1(machine)), number) << machine;
}

TEST(SystemInfo, OverridesFakeWhatTheyNameUntilTheyGo)
{
    // Real values are captured first so that the end of the test can prove both overrides were
    // undone.
    const qb::KernelInfo real = qb::kernelInfo();
    const auto realMemory = qb::physicalMemory();
    ASSERT_TRUE(realMemory.has_value());
    {
        qb::ScopedSystemInfoOverride outer;
        outer.setKernelRelease(QStringLiteral("4.4.0"));
        // 64ull << 20 is 67108864 bytes (64 MiB) total, with 1 MiB free.
        outer.setMemory(qb::MemoryInfo{64ull << 20, 1ull << 20});
        EXPECT_EQ(qb::kernelInfo().release, QStringLiteral("4.4.0"));
        // Only the release was set, so the machine and system names still come from the real
        // kernel.
        EXPECT_EQ(qb::kernelInfo().machine, real.machine);
        EXPECT_EQ(qb::kernelInfo().system, real.system);
        EXPECT_EQ(qb::physicalMemory()->totalBytes, 64ull << 20);
        {
            qb::ScopedSystemInfoOverride inner;
            inner.setMachine(QStringLiteral("i586"));
            // Setting nullopt overrides memory with "unknown" instead of falling through to the
            // outer scope's 64 MiB.
            inner.setMemory(std::nullopt);
            EXPECT_EQ(qb::kernelInfo().machine, QStringLiteral("i586"));
            // The inner scope never set a release, so the outer one's value shows through.
            EXPECT_EQ(qb::kernelInfo().release, QStringLiteral("4.4.0"));
            EXPECT_FALSE(qb::physicalMemory().has_value());
            // The outer scope's setters still change its own values.
            outer.setKernelRelease(QStringLiteral("4.5.0"));
            EXPECT_EQ(qb::kernelInfo().release, QStringLiteral("4.5.0"));
        }
        // Destroying the inner scope brings back exactly what the outer scope had, both the real
        // machine name and its faked memory.
        EXPECT_EQ(qb::kernelInfo().machine, real.machine);
        EXPECT_EQ(qb::physicalMemory()->totalBytes, 64ull << 20);
    }
    EXPECT_EQ(qb::kernelInfo().release, real.release);
    EXPECT_EQ(qb::physicalMemory()->totalBytes, realMemory->totalBytes);
}

// Expects a Linux host: the kernel type and system name are compared with fixed Linux strings, and
// the live release must be one parseKernelRelease accepts.
TEST(SystemInfo, ThisMachineReportsSaneValues)
{
    const auto memory = qb::physicalMemory();
    ASSERT_TRUE(memory.has_value());
    EXPECT_GT(memory->totalBytes, 0u);
    EXPECT_LE(memory->freeBytes, memory->totalBytes);

    const qb::CpuInfo cpu = qb::cpuInfo();
    EXPECT_EQ(cpu.architecture, QSysInfo::currentCpuArchitecture());
    EXPECT_FALSE(cpu.architecture.isEmpty());

    const qb::OsInfo os = qb::osInfo();
    EXPECT_FALSE(os.prettyName.isEmpty());
    EXPECT_EQ(os.kernelType, QStringLiteral("linux"));
    EXPECT_FALSE(os.kernelVersion.isEmpty());

    const qb::KernelInfo kernel = qb::kernelInfo();
    EXPECT_EQ(kernel.system, QStringLiteral("Linux"));
    EXPECT_EQ(kernel.release, QSysInfo::kernelVersion());
    EXPECT_TRUE(qb::parseKernelRelease(kernel.release).has_value()) << kernel.release.toStdString();
    EXPECT_FALSE(kernel.machine.isEmpty());
}

} // namespace
