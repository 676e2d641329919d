#pragma once

#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

// An installation folder with six empty table files and a DataStore loaded from it.
class DataStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        installDir = qbtest::makeScratchDir(QStringLiteral("install"));
        const qb::InstallationReport report = qb::prepareInstallationFolder(installDir);
        ASSERT_TRUE(report.ok) << report.error.toStdString();
        store.loadAll(installDir);
    }

    int field(qb::DataStore::TableId id, const char *name) const
    {
        return store.table(id).fieldIndex(QString::fromLatin1(name));
    }

    QString installDir;
    qb::DataStore store;
};
