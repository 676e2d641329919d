#include "data/InstallationFolder.h"
#include "mail/MailRules.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using qb::DataStore;

namespace {

class MailRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString installDir = qbtest::makeScratchDir(QStringLiteral("install"));
        ASSERT_TRUE(qb::prepareInstallationFolder(installDir).ok);
        store.loadAll(installDir);
        qb::addMailRules(store);
    }

    DataStore store;
};

} // namespace

TEST_F(MailRulesTest, MessagePostedWithoutStateGoesToOutgoing)
{
    qb::Table &mail = store.mailTable();
    mail.append();
    mail.post();
    EXPECT_EQ(mail.value(u"STATE").toInt(), 1);

    mail.append();
    mail.setValue(u"STATE", 0);
    mail.post();
    EXPECT_EQ(mail.value(u"STATE").toInt(), 0);
}

TEST_F(MailRulesTest, RulesBoundToAnotherDataSetActOnTheMainTable)
{
    qb::Table importSet(DataStore::schema(DataStore::Mail));
    store.attachRules(importSet, DataStore::Mail);
    qb::Table &mail = store.mailTable();
    mail.append();                 // the main table is being inserted into
    importSet.append();
    importSet.post();              // the import set's event fills the main table's record
    EXPECT_EQ(mail.value(u"STATE").toInt(), 1);
    EXPECT_TRUE(importSet.isNull(importSet.fieldIndex(u"STATE")));
    mail.cancel();

    // With the main table in browse state the rule leaves it there.
    importSet.append();
    importSet.post();
    EXPECT_FALSE(mail.isEditing());
}
