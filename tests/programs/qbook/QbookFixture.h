#pragma once

#include "data/AutoSave.h"
#include "data/InstallationFolder.h"
#include "platform/registry/RegistryKey.h"
#include "platform/system/MessageBoxRecorder.h"
#include "programs/qbook/QbookApplication.h"
#include "shell/MainForm.h"
#include "shell/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

// An installation folder with empty tables, named by "Path" in a fresh settings file; a message
// box recorder answers every box the program asks.
class QbookFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        installDir = qbtest::makeScratchDir(QStringLiteral("install"));
        ASSERT_TRUE(qb::prepareInstallationFolder(installDir).ok);
        ASSERT_TRUE(settingsKey().writeString(QStringLiteral("Path"), installDir));
    }

    void TearDown() override
    {
        if (main)
            main->close();
    }

    static qb::RegistryKey settingsKey()
    {
        std::optional<qb::RegistryKey> key = qb::RegistryKey::create(qb::SettingsStore::keyPath());
        EXPECT_TRUE(key.has_value());
        return *key;
    }

    qb::TMainForm &start(bool splash = false)
    {
        qb::QbookStart s = qb::openQbook(splash);
        splashShown = s.splashShown;
        main = std::move(s.mainForm);
        EXPECT_TRUE(main);
        // Saving while the program runs would write files at moments a test does not choose;
        // the tests of that saving set their own delays.
        if (main && main->autoSave())
            main->autoSave()->setDelays(autoSaveQuietMs, autoSaveMaxMs);
        return *main;
    }

    QAction *action(const char *name) const { return main->action(QString::fromLatin1(name)); }
    QMenu *menu(const char *name) const { return main->menu(QString::fromLatin1(name)); }

    // Controls of the running program by their names.
    template <typename T = QWidget>
    T *widget(const char *name) const
    {
        T *w = main->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    QAbstractButton *button(const char *name) const { return widget<QAbstractButton>(name); }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // An item of the main menu, or of one of the windows' pop-up menus.
    QAction *item(const char *name) const
    {
        if (QAction *a = main->action(QString::fromLatin1(name)))
            return a;
        QAction *a = main->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_TRUE(a) << name;
        return a;
    }

    // Enabled state of a control or menu item by name.
    bool isOn(const char *name) const
    {
        if (QAction *a = main->findChild<QAction *>(QString::fromLatin1(name)))
            return a->isEnabled();
        return widget(name)->isEnabled();
    }

    QString stateLine() const { return main->statePanel()->text(); }

    QString installDir;
    int autoSaveQuietMs = 1'000'000'000;
    int autoSaveMaxMs = 1'000'000'000;
    qb::ScopedMessageBoxRecorder boxes;
    std::unique_ptr<qb::TMainForm> main;
    bool splashShown = false;
};
