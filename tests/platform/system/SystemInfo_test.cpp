#include "platform/system/SystemInfo.h"

#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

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
    ASSERT_EQ(info.has_value(), c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(info->totalBytes, c.total);
    EXPECT_EQ(info->freeBytes, c.free);
}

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

struct CpuCase {
    const char *label;
    const char *text;
    const char *model;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CpuCase &c, std::ostream *os) { *os << c.label; }

class CpuInfoText : public ::testing::TestWithParam<CpuCase> {};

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
}

} // namespace
