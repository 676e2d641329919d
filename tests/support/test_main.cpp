/*
 * Entry point of the test binary. It chooses the offscreen platform unless one is already set and
 * points the XDG config, runtime and state folders at the scratch root. It then creates the
 * QApplication and runs GoogleTest.
 */
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // An explicit QT_QPA_PLATFORM wins, so tests can still be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Isolate settings and locks before anything reads them.
    const QString root = qbtest::scratchRoot();
    QDir(root).mkpath(QStringLiteral("config"));
    QDir(root).mkpath(QStringLiteral("runtime"));
    QDir(root).mkpath(QStringLiteral("state"));
    // Qt insists on a private runtime folder.
    QFile::setPermissions(QDir(root).filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QDir(root).filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", QDir(root).filePath(QStringLiteral("runtime")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", QDir(root).filePath(QStringLiteral("state")).toLocal8Bit());

    // The environment is set first because Qt reads these variables when the application starts.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
