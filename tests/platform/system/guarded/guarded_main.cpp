#include "platform/system/GuardedApplication.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

// The shared test main() builds a plain QApplication; these tests need the guarded one.
int main(int argc, char **argv)
{
    qbtest::isolateEnvironment();
    qb::GuardedApplication app(argc, argv);
    qb::GuardedApplication::setApplicationDisplayName(QStringLiteral("Quillbook"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
