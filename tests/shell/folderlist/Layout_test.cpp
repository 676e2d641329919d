/*
 * Tests that the folder-list windows take their splitter sizes and placement from the settings at
 * the start and write them back when the main window closes. Each test writes the settings before
 * startWindow and reads them after main->close().
 */
#include "FolderListFixture.h"

#include <QSplitter>

// Panel sizes and the window's placement, read from the settings at the start and written back
// at shutdown.

namespace {

class FolderListLayout : public FolderListTest {
protected:
    // The user drags a splitter by `delta` pixels.
    static void drag(QSplitter *splitter, int delta)
    {
        // Acts as a user drag would: it moves `delta` pixels from the second panel to the first
        // and emits splitterMoved with the new handle position.
        const QList<int> sizes = splitter->sizes();
        ASSERT_GE(sizes.size(), 2);
        splitter->setSizes({sizes[0] + delta, sizes[1] - delta});
        emit splitter->splitterMoved(sizes[0] + delta, 1);
    }

    // The size a splitter gives its panel: the width beside, the height above the handle.
    static int extent(const QWidget *panel, const QSplitter *splitter)
    {
        return splitter->orientation() == Qt::Horizontal ? panel->width() : panel->height();
    }

    int readSetting(const char *name) { return settingsKey().readInt(QString::fromLatin1(name)).value; }
};

} // namespace

TEST_P(FolderListLayout, PanelSizesComeFromTheSettingsAndGoBackAtShutdown)
{
    ASSERT_TRUE(settingsKey().writeInt(QString::fromLatin1(w.leftPanelKey), 250));
    ASSERT_TRUE(settingsKey().writeInt(QString::fromLatin1(w.innerPanelKey), 135));
    startWindow();
    // Pending events are processed so that the stored sizes are applied to the layout before they
    // are measured.
    QApplication::processEvents();
    auto *splitter = widget<QSplitter>(w.splitter);
    auto *inner = widget<QSplitter>(w.innerSplitter);
    ASSERT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(widget(w.leftPanel)->width(), 250);
    EXPECT_EQ(extent(widget(w.innerPanel), inner), 135);
    EXPECT_EQ(inner->sizes().value(0), 135);

    drag(splitter, -30);
    drag(inner, 20);
    main->close();
    // 250 less the 30-pixel drag gives 220, and the inner panel's 135 plus 20 gives 155.
    EXPECT_EQ(readSetting(w.leftPanelKey), 220);
    EXPECT_EQ(readSetting(w.innerPanelKey), 155);
}

TEST_P(FolderListLayout, TheWindowIsPlacedFromItsSettingsAndTheyFollowItsMoves)
{
    // Setting names are the window's placementPrefix followed by State, L, T, W or H.
    const auto key = [this](const char *suffix) { return QString::fromLatin1(w.placementPrefix) + QLatin1String(suffix); };
    for (const auto &[suffix, value] : {std::pair{"State", 0}, std::pair{"L", 30}, std::pair{"T", 40},
                                        std::pair{"W", 640}, std::pair{"H", 420}})
        ASSERT_TRUE(settingsKey().writeInt(key(suffix), value));
    startWindow();
    // State 0 with left 30, top 40, width 640 and height 420 must give exactly that geometry.
    EXPECT_EQ(window()->geometry(), QRect(30, 40, 640, 420));

    window()->setGeometry(50, 60, 600, 400);
    main->close();
    for (const auto &[suffix, value] : {std::pair{"State", 0}, std::pair{"L", 50}, std::pair{"T", 60},
                                        std::pair{"W", 600}, std::pair{"H", 400}})
        EXPECT_EQ(settingsKey().readInt(key(suffix)).value, value) << suffix;
}

INSTANTIATE_TEST_SUITE_P(Window, FolderListLayout, ::testing::ValuesIn(folderListWindows()), WindowName());
