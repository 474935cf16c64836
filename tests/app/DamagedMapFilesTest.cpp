#include "tests/app/PlayedUserFolder.h"

#include "engine/core/FatalError.h"
#include "engine/core/String.h"
#include "engine/platform/headless/HeadlessMessageBox.h"
#include "game/development/DevelopmentView.h"
#include "game/model/MeadowModel.h"
#include "game/model/MeadowUnit.h"
#include "game/model/UnitsFeature.h"
#include "tests/app/EndToEndPlayer.h"
#include "tests/support/FileServices.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

using EndToEnd::GameRun;
using EndToEnd::ScriptedPlayer;

namespace {

using namespace UserFiles;

// A shipped file of the map (the heroine's, a building's) missing or damaged stops the game when
// the player at level 12 with seven buildings and a level save presses Play: the error names the
// file, and the way out, as the program's entry point takes it, writes nothing of the player's,
// since the map stopped before it read the player's progress. Once the data is mended the
// player goes on where they were.
using DamagedMapFilesTest = PlayedFolderTest;

TEST_F(DamagedMapFilesTest, PlayStopsNamingTheFileAndThePlayerKeepsEverything) {
    ASSERT_EQ(PlayedFolder::get().failure(), "") << "the played folder could not be made";
    const std::string heroine = TestSupport::readFileBytes(MEADOW_DATA_DIR "/Meadow/View/Pimbrel.xml");
    struct Case {
        const char* file;
        const char* damage;
        std::string bytes; // none: the file is not shipped
        // The file is the board's: the map opens and offers the save, and its yes stops the game.
        bool board;
    };
    const Case cases[] = {
        {"Meadow/View/Pimbrel.xml", "deleted", "", false},
        {"Meadow/View/Pimbrel.xml", "truncated", heroine.substr(0, heroine.size() / 2), false},
        {"Meadow/View/buildings/bakery_house.xml", "deleted", "", false},
        {"Meadow/View/buildings/bakery_house.xml", "garbage", garbageBytes(), false},
        {"Meadow/View/MeadowView.xml", "deleted", "", true},
    };
    const int32_t BUILDINGS = 7;
    Platform::cHeadlessMessageBox& boxes = Platform::getHeadlessMessageBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.damage);
        copyPlayed();
        setPlayerInt(userPath(fileOf(PLAYER_FILE)), "NextAvailableLevel", REACHED_LEVEL);
        for (int32_t unit = 0; unit < BUILDINGS; ++unit)
            setPlayerInt(userPath(fileOf(PLAYER_FILE)), "unit_lvl_" + std::to_string(unit), 1);
        const std::map<std::string, std::string> before = snapshot();
        ASSERT_TRUE(before.count(fileOf(LEVEL_SAVE)));
        boxes.clear();
        const size_t logged = readIfThere("error.log").size();
        {
            std::vector<std::string> leftOut;
            std::map<std::string, std::string> replaced;
            if (c.bytes.empty())
                leftOut.push_back(c.file);
            else
                replaced[c.file] = c.bytes;
            GameRun run(base(), false, leftOut, TestSupport::UiHarness::FRAME_TIME, replaced);
            ScriptedPlayer player(run);
            ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
            ASSERT_TRUE(player.menuShown()) << player.describe();
            try {
                if (c.board) {
                    ASSERT_TRUE(player.startFromMenu()) << player.describe();
                    ASSERT_TRUE(player.savedLevelOffered()) << player.describe();
                    player.answerSavedLevel(true);
                }
                player.startFromMenu();
                ADD_FAILURE() << "the game went on: " << player.describe();
            } catch (...) {
                Engine::reportFatalException(std::current_exception());
            }
        }
        std::map<std::string, std::string> after = snapshot();
        // The play time, which the menu counted while it was up, is the one value written.
        const std::wregex playTime(L"Name=\"Timer\" Val=\"([0-9.]+)\"");
        std::wsmatch was, is;
        const std::wstring beforeText = utf16Text(before.at(fileOf(PLAYER_FILE)));
        const std::wstring afterText = utf16Text(after[fileOf(PLAYER_FILE)]);
        ASSERT_TRUE(std::regex_search(beforeText, was, playTime));
        ASSERT_TRUE(std::regex_search(afterText, is, playTime)) << "the play time is kept";
        EXPECT_GT(std::stod(is[1].str()), std::stod(was[1].str()));
        after[fileOf(PLAYER_FILE)] =
            TestSupport::utf16Bytes(std::regex_replace(afterText, playTime, was[0].str()), true);
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " is not as it was";
        EXPECT_EQ(after.size(), before.size());
        ASSERT_EQ(boxes.getRecords().size(), 1u);
        const std::string& text = boxes.getRecords()[0].text;
        EXPECT_NE(text.find(Engine::lowerCaseNarrow(c.file)), std::string::npos) << text;
        EXPECT_NE(text.find("Restart the game please."), std::string::npos) << text;
        const std::string log = readIfThere("error.log").substr(logged);
        EXPECT_NE(log.find(Engine::lowerCaseNarrow(c.file)), std::string::npos) << log;
    }

    GameRun run(base());
    ScriptedPlayer player(run);
    ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
    ASSERT_TRUE(player.startFromMenu()) << player.describe();
    EXPECT_TRUE(player.savedLevelOffered()) << player.describe();
    cMeadowModel* model = player.mapView()->getModel();
    EXPECT_EQ(model->getNextAvailableLevel(), REACHED_LEVEL);
    for (int32_t unit = 0; unit < BUILDINGS; ++unit)
        EXPECT_GE(model->getUnitsFeature()->getUnit(unit)->getLevel(), 1) << "building " << unit;
}

} // namespace
