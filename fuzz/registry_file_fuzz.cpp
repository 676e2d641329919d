// Feeds arbitrary bytes to the hive file reader; whatever it accepts must write back to text
// that reads as the same hive.
#include "platform/registry/RegistryFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto tree = qb::parseRegistryFile(bytes);
    if (!tree)
        return 0;
    const QByteArray written = qb::writeRegistryFile(*tree);
    const auto again = qb::parseRegistryFile(written);
    if (!again || !(*again == *tree))
        std::abort();
    if (qb::writeRegistryFile(*again) != written)
        std::abort();
    return 0;
}
