/*
 * Drives the loading screen through the harness's frame loop. The screen reads a resource log and
 * loads a batch of entries each frame, filling the progress bar and dropping a chicken each time a
 * share of the entries is done. On the last entry it lands every chicken, swaps the load text for
 * the continue text and waits for a key before calling its finish callback. The fixture writes its
 * data in SetUp, each test writes a loading layout with its own chicken count, and framesToFinish
 * steps until the screen waits. Later tests follow the front end once loading ends (the new-player
 * dialog or the menu over the map) and check that a scripted session loads only files the shipped
 * resource log lists.
 */
#include "game/shell/LoadingScreen.h"

#include "engine/core/FileSystem.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/Resource.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "engine/gui/Label.h"
#include "engine/gui/MultilineText.h"
#include "engine/gui/ProgressBar.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/KeyCodes.h"
#include "game/shell/GameMenuDlg.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MatchStatistics.h"
#include "tests/shell/FrontEndFixture.h"

#include <filesystem>
#include <set>
#include <string>

using namespace Engine;

namespace {

// Font attributes shared by LoadText and ContinueText in writeLayout, so both texts use the same
// font files and the same string.
const std::string FONT = "Font=\"Fonts/Text22.fnt\" Texture=\"Fonts/Text22.png\" String=\"Loading\"";
// Counts calls to countFinish, the finish callback every cLoadingScreen here is given; SetUp sets
// it back to zero so each test counts only its own calls.
int g_finished = 0;
void countFinish() {
    ++g_finished;
}

class LoadingScreenTest : public FrontEndTest::Fixture {
protected:
    void SetUp() override {
        g_finished = 0;
        writeData();
    }
    // The loading layout with the chicken count; the rest as in the game.
    void writeLayout(int chickens) {
        // With start_pos 300,300 and chicken_offset 100,0, chicken i lands at x = 300 + 100·i, so
        // three chickens land at 300, 400 and 500. The landing y of 556 that the first test
        // expects is the Progress bar's y in this layout.
        ui.writeFile(
            "UI/Load.xml",
            "<Load Visible=\"1\" Enable=\"1\" delta_t=\"0\" chicken_number=\"" + std::to_string(chickens) +
                "\" start_pos=\"300,300\" chicken_offset=\"100,0\" chicken_alpha_show=\"0.125\" "
                "chicken_fall_time=\"0.25\" chicken_fall_delay=\"0.125\">"
                "<Progress Visible=\"1\" position=\"512,556\" size=\"414,18\" Picture=\"UI/Front/bar_fill.png\" "
                "Side=\"1\" ProgressMaxValue=\"100\"/>"
                "<LoadText Visible=\"1\" position=\"512,640\" size=\"500,40\" " +
                FONT + "/><ContinueText Visible=\"1\" position=\"512,640\" size=\"500,40\" " + FONT +
                "/>"
                "<Chicken Visible=\"1\" size=\"72,128\" Picture=\"UI/Front/chicken.png\" frames_count=\"4\" "
                "anim_columns=\"4\"/></Load>");
    }
    // Frames until the screen waits for a key, at most limit.
    int framesToFinish(cLoadingScreen* screen, int limit) {
        // Frames are counted from 1, so the result is the number of steps taken when the screen
        // first waits; -1 means the limit ran out, which callers reject with a check for a result
        // above zero.
        for (int frame = 1; frame <= limit; ++frame) {
            ui.step();
            if (screen->isFinished())
                return frame;
        }
        return -1;
    }
};

TEST_F(LoadingScreenTest, TenEntriesThreeChickensQueueAtZeroThreeAndSix) {
    writeLayout(3);
    writeLog(10);
    ui.start();
    new cGameSounds();
    // A batch of 1 loads one entry per frame, so getLoaded after frame n is n.
    auto* screen = new cLoadingScreen("dev_view_log.xml", countFinish, 1);
    EXPECT_EQ(screen->getTotal(), 10u);
    // Ten entries over three chickens gives three entries per chicken.
    EXPECT_EQ(screen->getEntriesPerChicken(), 3u);
    // A chicken is queued when the loaded count first passes 0, 3 and 6, that is after frames 1, 4
    // and 7; the table gives the expected count after each of the nine frames.
    const int queuedAfter[] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    for (int frame = 0; frame < 9; ++frame) {
        ui.step();
        EXPECT_EQ(screen->getChickensQueued(), queuedAfter[frame]) << "frame " << frame + 1;
        EXPECT_EQ(screen->getLoaded(), unsigned(frame + 1));
        EXPECT_FALSE(screen->isFinished()) << "frame " << frame + 1;
    }
    // The bar lags one step: after the ninth entry it shows eight tenths.
    EXPECT_FLOAT_EQ(screen->getProgress()->getCurrentValue(), 80.0f);
    // The last chicken fell from frame 9 and would land in frame 13; the tenth entry loads in
    // frame 10, and with it every chicken still up comes down at once and the screen waits.
    EXPECT_FALSE(screen->allLanded());
    ui.step();
    EXPECT_EQ(screen->getLoaded(), 10u);
    EXPECT_TRUE(screen->allLanded());
    EXPECT_TRUE(screen->isFinished());
    EXPECT_FLOAT_EQ(screen->getProgress()->getCurrentValue(), 100.0f);
    EXPECT_FALSE(screen->getLoadText()->isVisible());
    EXPECT_TRUE(screen->getContinueText()->isVisible());
    EXPECT_TRUE(soundPlayed("meadow/sounds/loading_finished.ogg"));
    // Each landed chicken stands at its own x from start_pos and chicken_offset, on the bar's y,
    // at full alpha.
    for (int chicken = 0; chicken < 3; ++chicken) {
        EXPECT_EQ(screen->getChickens()[size_t(chicken)]->getPosition(),
                  cVector2(300.0f + 100.0f * float(chicken), 556.0f))
            << "chicken " << chicken;
        EXPECT_TRUE(screen->getChickens()[size_t(chicken)]->hasLanded()) << "chicken " << chicken;
        EXPECT_FLOAT_EQ(screen->getChickens()[size_t(chicken)]->getAlpha(), 1.0f) << "chicken " << chicken;
    }
    // Reaching the waiting state does not call the finish callback; only a key pressed after it
    // does.
    EXPECT_EQ(g_finished, 0);
}

// Edge cases that must still reach the waiting state within 200 frames: no chickens, an empty log,
// fewer entries than chickens, a batch of 4 that does not divide 10, a batch of 3 over four
// chickens, and a batch of 5 with a single entry. Every case must load all its entries and queue
// every chicken, even when no entry was loaded.
TEST_F(LoadingScreenTest, OddCountsStillFinish) {
    const struct {
        int chickens;
        int entries;
        unsigned batch;
    } cases[] = {{0, 10, 1}, {3, 0, 1}, {3, 2, 1}, {3, 10, 4}, {4, 10, 3}, {1, 1, 5}};
    writeLog(0, "empty.xml");
    for (const auto& c : cases) {
        writeLayout(c.chickens);
        // Logs are named by entry count, so the two cases with ten entries read the same file.
        writeLog(c.entries, "log" + std::to_string(c.entries) + ".xml");
    }
    ui.start();
    for (const auto& c : cases) {
        // The layout is written again before each screen so that each screen reads its own case's
        // chicken count.
        writeLayout(c.chickens);
        auto* screen = new cLoadingScreen("log" + std::to_string(c.entries) + ".xml", countFinish, c.batch);
        const int frames = framesToFinish(screen, 200);
        EXPECT_GT(frames, 0) << c.chickens << " chickens, " << c.entries << " entries, batch " << c.batch;
        EXPECT_EQ(screen->getLoaded(), static_cast<unsigned>(c.entries));
        EXPECT_EQ(screen->getChickensQueued(), c.chickens);
        delete screen;
    }
}

TEST_F(LoadingScreenTest, MissingLogFinishesAtOnceAndGoesAtTheFrameEnd) {
    writeLayout(3);
    ui.start();
    // No writeLog here, so there is no log to read: the constructor calls the finish callback at
    // once, and the screen stays alive until the end of the next frame.
    auto* screen = new cLoadingScreen("dev_view_log.xml", countFinish, 1);
    EXPECT_EQ(g_finished, 1);
    EXPECT_TRUE(isWidgetAlive(screen));
    ui.step();
    EXPECT_FALSE(isWidgetAlive(screen));
    EXPECT_EQ(g_finished, 1);
}

TEST_F(LoadingScreenTest, KeyAfterLoadingFinishesOnce) {
    writeLayout(1);
    writeLog(2);
    ui.start();
    auto* screen = new cLoadingScreen("dev_view_log.xml", countFinish, 1);
    // This space comes before loading ends, and the check that follows shows it does not count as
    // the key that finishes the screen.
    ui.tapKey(Platform::KEY_SPACE);
    ASSERT_GT(framesToFinish(screen, 50), 0);
    EXPECT_EQ(g_finished, 0);
    // Only a key after the screen waits calls the callback and removes the screen; the later click
    // must not call the callback a second time.
    ui.tapKey(Platform::KEY_SPACE);
    ui.step();
    EXPECT_EQ(g_finished, 1);
    EXPECT_FALSE(isWidgetAlive(screen));
    ui.click(100, 100);
    ui.step();
    EXPECT_EQ(g_finished, 1);
}

TEST_F(LoadingScreenTest, ShippedLayoutLoadsAndFinishes) {
    writeLog(12);
    ui.start();
    // No writeLayout here, so the screen reads the layout the fixture's data holds, which the test
    // expects to have five chickens.
    auto* screen = new cLoadingScreen("dev_view_log.xml", countFinish, 1);
    EXPECT_EQ(screen->getChickenCount(), 5);
    EXPECT_GT(framesToFinish(screen, 400), 0);
}

TEST_F(LoadingScreenTest, FirstStartOpensTheNewPlayerDialogAndPlaysMusic) {
    ui.start();
    registerMap();
    int dialogs = 0;
    std::function<void()> done;
    // Replaces the new-player dialog with a hook that counts openings and keeps the callback, so
    // the test decides when the player exists.
    FrontEnd::setNewUserDialog([&](std::function<void()> callback) {
        ++dialogs;
        done = callback;
    });
    new cGameSounds();
    new cMainMenu();
    getMainMenu()->hide();
    // With no player yet, finishing the load opens the dialog and starts the menu music, but keeps
    // the menu hidden and makes no map until the dialog calls back.
    onLoadingFinished();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(soundPlayed("music meadow/sounds/main_menu_music.ogg"));
    ui.run(1.0f);
    EXPECT_FALSE(getMainMenu()->isVisible());
    EXPECT_EQ(map, nullptr);
    // The dialog makes the player current and calls back.
    new cProfileManager(L"Anna");
    done();
    ui.run(1.0f);
    EXPECT_TRUE(getMainMenu()->isVisible());
    EXPECT_EQ(getMainMenu()->getUserName()->getText(), L"Anna");
    EXPECT_NE(cMatchStatistics::getInstance(), nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(getMainMenu()->getNextScreen(), map);
}

TEST_F(LoadingScreenTest, WithAPlayerTheMenuOpensOverTheMap) {
    ui.start();
    { cProfileManager first(L"Ben"); }
    registerMap();
    onLoadingFinished();
    ui.run(1.0f);
    ASSERT_NE(getMainMenu(), nullptr);
    EXPECT_TRUE(getMainMenu()->isVisible());
    EXPECT_EQ(getMainMenu()->getUserName()->getText(), L"Ben");
    EXPECT_EQ(getMainMenu()->getNextScreen(), map);
    EXPECT_TRUE(getMainMenu()->isMeasuring());
}

} // namespace

namespace {

// The front end's scripted session: every screen and dialog opened once. The shipped
// "dev_view_log.xml" (written by the program's own start in tests/app/ResourceLogTest.cpp) holds
// everything it loads but its sounds, which the game's sound table loads when the game starts.
TEST_F(LoadingScreenTest, ScriptedSessionLoadsOnlyWhatTheResourceLogHolds) {
    ui.start();
    { cProfileManager first(L"Anna"); }
    new cGameSounds();
    onLoadingFinished();
    ui.run(1.0f);
    // Options, credits and exit are opened in turn by clicking each button's position.
    for (cButton* button : {static_cast<cButton*>(getMainMenu()->getOptionsButton()),
                            static_cast<cButton*>(getMainMenu()->getCreditsButton()),
                            static_cast<cButton*>(getMainMenu()->getExitButton())}) {
        ui.click(button->getPosition().x, button->getPosition().y);
        ui.run(1.0f);
        // Every visible top-level widget other than the menu and the fixed background is taken to
        // be what the click opened and is queued for deletion; the step that follows runs those
        // deletions before comeBack returns to the menu.
        for (IFrameWidget* widget : getLiveWidgets())
            if (auto* root = dynamic_cast<cWidget*>(widget); root && root->isVisible() && root != getMainMenu() &&
                                                             !root->getParent() && root != getFixedBackground())
                deleteWidgetLater(root);
        ui.step();
        getMainMenu()->comeBack();
        ui.run(1.0f);
    }
    auto* gameMenu = new cGameMenuDlg();
    gameMenu->enable();
    gameMenu->fadeIn();
    ui.run(1.0f);
    cGameMenuDlg::onReplayClicked(gameMenu->getReplayButton());
    ui.run(1.0f);
    std::string text;
    {
        const std::string bytes = FrontEndTest::readShipped("dev_view_log.xml");
        // Keeps the first byte of each two-byte pair, which for a two-byte, low-byte-first text of
        // plain letters leaves the letters one byte each; a trailing odd byte is dropped.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            text += bytes[i];
    }
    std::set<std::string> names;
    getResourceManager()->collectNames(names);
    for (const std::string& name : names) {
        // Every resource the session loaded, apart from sounds and the log itself, must appear in
        // the log as a quoted name.
        if (getResourceManager()->findEntry(name)->getKind() != RESOURCE_SOUND && name != "dev_view_log.xml") {
            EXPECT_NE(text.find("\"" + name + "\""), std::string::npos) << name;
        }
    }
    // These names are matched without quotes, so each only has to occur somewhere in the log text.
    for (const char* name : {"ui/front/sky.png", "ui/front/hills.png", "ui/front/bee0.png", "ui/front/slider_thumb.png",
                             "fonts/text22.fnt", "atlases/map_images_1.mpx"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    delete gameMenu;
}

TEST_F(LoadingScreenTest, ShippedResourceLogPreloadsWithoutFault) {
    copy("dev_view_log.xml");
    // Every file the log names (in lower case), the map's too.
    std::string text;
    {
        const std::string bytes = FrontEndTest::readShipped("dev_view_log.xml");
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            text += bytes[i];
    }
    const std::filesystem::path data(MEADOW_SOURCE_DATA_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        // generic_string gives forward slashes like the log's paths; only the lower-cased copy is
        // matched, while the file is copied under its own name.
        std::string name = std::filesystem::relative(entry.path(), data).generic_string();
        std::string lower = name;
        toLowerNarrow(lower);
        if (entry.is_regular_file() && text.find("\"" + lower + "\"") != std::string::npos)
            copy(name);
    }
    ui.start();
    auto* screen = new cLoadingScreen("dev_view_log.xml", countFinish, 1);
    // More than twenty entries shows the shipped log was read, and loaded equal to total shows
    // every entry was loaded, none skipped.
    EXPECT_GT(screen->getTotal(), 20u);
    EXPECT_GT(framesToFinish(screen, 400), 0);
    EXPECT_EQ(screen->getLoaded(), screen->getTotal());
}

} // namespace
