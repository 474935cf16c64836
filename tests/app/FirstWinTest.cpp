// The first win buys something: a new player wins the first level by mouse, quickly and for
// the least it pays, and on the map that follows the coins pay for a building on offer; the
// tutorial's "You have saved enough coins" points at it, and the building is bought.

#include "engine/gui/MultilineText.h"
#include "game/development/DevelopmentView.h"
#include "game/model/MeadowModel.h"
#include "game/model/RandomDraw.h"
#include "game/shell/CommonHelpTip.h"
#include "game/shell/TutorialManager.h"
#include "tests/app/EndToEndPlayer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using EndToEnd::GameRun;
using EndToEnd::ScriptedPlayer;

namespace {

TEST(FirstWin, TheFirstLevelsCoinsBuyABuildingAndTheTutorialSaysSo) {
    // The board this seed deals is won in three moves for 40 coins, the least the level pays.
    RandomDraw::pinSeed(26);
    struct Unpin {
        ~Unpin() { RandomDraw::pinSeed(std::nullopt); }
    } unpin;
    TestSupport::TempFolder home;
    std::filesystem::create_directories(home.file("user"));
    GameRun run(home.file("user"));
    ScriptedPlayer player(run);
    ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
    ASSERT_TRUE(player.createPlayer(L"Robin")) << player.describe();
    ASSERT_TRUE(player.startFromMenu()) << player.describe();
    ASSERT_TRUE(player.boardReady()) << player.describe();
    cMeadowModel* model = player.mapView()->getModel();
    ASSERT_EQ(model->getCurrentLevel(), 0);
    ASSERT_EQ(model->getResourcePoints(1), 0);
    ASSERT_TRUE(player.playToResults()) << player.describe();
    ASSERT_TRUE(player.continueToMap()) << player.describe();
    const int32_t money = model->getResourcePoints(1);
    SCOPED_TRACE(std::to_string(money) + " coins after " + std::to_string(player.moves()) + " moves");

    // The player reads and closes the tips that come before it (the next-level button's).
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    ASSERT_NE(tutorial, nullptr);
    cCommonHelpTip* saved = nullptr;
    for (int frame = 0; frame < 30 * 16 && !saved; ++frame) {
        run.ui().step();
        if (tutorial->getCurrentTipId() == 2)
            saved = tutorial->getCurrentTip();
        else if (tutorial->getCurrentTipId() >= 0)
            player.step();
    }
    ASSERT_NE(saved, nullptr) << player.describe();
    EXPECT_EQ(saved->getText()->getText(),
              L"You have saved enough coins. Click here to build or improve this building.");
    ASSERT_TRUE(player.buyUpgrade()) << player.describe();
    EXPECT_LT(model->getResourcePoints(1), money);
}

} // namespace
