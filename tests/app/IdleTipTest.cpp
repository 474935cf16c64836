// The swap tip of the first level waits for the player to be idle on the board, through the whole
// program on the shipped data: the next-move hint and the tip after it count only the time the
// board is in front and taking input, not the time the crate's tip, the pause menu or the options
// lie over it.

#include "engine/core/WidgetSets.h"
#include "engine/gui/PyroEffect.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/KeyCodes.h"
#include "game/level/MeadowView.h"
#include "game/model/MeadowController.h"
#include "game/shell/CommonHelpTip.h"
#include "game/shell/GameMenuDlg.h"
#include "game/shell/MainMenu.h"
#include "game/shell/Options.h"
#include "game/shell/TutorialManager.h"
#include "tests/app/EndToEndPlayer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using EndToEnd::GameRun;
using EndToEnd::ScriptedPlayer;

namespace {

const int SWAP_TIP = 1;

bool tipInView() {
    for (Engine::IFrameWidget* widget : Engine::getLiveWidgets())
        if (auto* tip = dynamic_cast<cCommonHelpTip*>(widget); tip && tip->isVisible())
            return true;
    return false;
}

bool swapTipUp() {
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    return tutorial && tutorial->getCurrentTipId() == SWAP_TIP;
}

// Frames (the player closing no tip) until the condition holds; the frames run.
int framesUntil(TestSupport::UiHarness& ui, float seconds, const std::function<bool()>& condition) {
    int frames = 0;
    for (; !condition() && frames * ui.frameTime() < seconds; ++frames)
        ui.step();
    return frames;
}

TEST(IdleTip, TheSwapTipCountsOnlyTheTimeTheBoardIsInFront) {
    TestSupport::TempFolder home;
    std::filesystem::create_directories(home.file("user"));
    GameRun run(home.file("user"));
    TestSupport::UiHarness& ui = run.ui();
    ScriptedPlayer player(run);
    ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
    ASSERT_TRUE(player.createPlayer(L"Robin")) << player.describe();
    ASSERT_TRUE(player.runUntil([&] { return player.menuShown(); }));
    player.click(getMainMenu()->getStartButton());
    // The first level opens with the crate's tip, which the player reads for a while.
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    ASSERT_NE(tutorial, nullptr);
    framesUntil(ui, 30.0f, [&] { return tutorial->hasCurrentTip() && tutorial->getCurrentTip()->isVisible(); });
    ASSERT_TRUE(tutorial->hasCurrentTip()) << player.describe();
    ASSERT_NE(tutorial->getCurrentTipId(), SWAP_TIP);
    cMeadowView* board = player.board();
    ASSERT_NE(board, nullptr);
    const float hintDelay = board->getController()->getHintDelay();
    const float idleTime = hintDelay + tutorial->getTipTimer(SWAP_TIP);
    ui.run(hintDelay);
    ui.hoverClick(tutorial->getCurrentTip()->getOkButton()->getPosition());
    framesUntil(ui, 5.0f, [] { return !tipInView(); });
    ASSERT_FALSE(tipInView());

    // Idle on the board up to two seconds before the tip: the hint shows after its delay.
    const float before = 2.0f;
    int frames = 0;
    int hintAt = -1;
    for (; frames * ui.frameTime() < idleTime - before; ++frames) {
        ui.step();
        if (hintAt < 0 && board->getCurrentPrompt() && board->getCurrentPrompt()->isVisible())
            hintAt = frames + 1;
        ASSERT_FALSE(swapTipUp()) << "after " << frames + 1 << " frames on the board";
    }
    EXPECT_NEAR(hintAt * ui.frameTime(), hintDelay, 2 * ui.frameTime());

    // Paused for longer than the whole wait, the options opened from the pause menu too.
    ui.tapKey(Platform::KEY_ESCAPE);
    cGameMenuDlg* pause = cGameMenuDlg::getInstance();
    ASSERT_NE(pause, nullptr);
    framesUntil(ui, 2.0f, [&] { return pause->isVisible(); });
    ASSERT_TRUE(pause->isVisible());
    ui.run(2 * idleTime);
    ui.hoverClick(pause->getOptionsButton()->getPosition());
    framesUntil(ui, 5.0f, [] { return cOptions::getInstance() && cOptions::getInstance()->isVisible(); });
    ASSERT_TRUE(cOptions::getInstance() && cOptions::getInstance()->isVisible());
    ui.run(idleTime);
    ui.hoverClick(cOptions::getInstance()->getOkButton()->getPosition());
    ui.run(2.0f);
    EXPECT_FALSE(swapTipUp());
    ui.hoverClick(pause->getResumeButton()->getPosition());

    // Back on the board, the tip waits out the rest of the idle time.
    const int fadeOut = framesUntil(ui, 5.0f, [&] { return !pause->isVisible() || swapTipUp(); });
    ASSERT_FALSE(swapTipUp()) << "the tip came while the pause menu went";
    const int rest = framesUntil(ui, 10.0f, [] { return swapTipUp(); });
    EXPECT_NEAR(rest * ui.frameTime(), before, 2 * ui.frameTime()) << fadeOut << " frames of fade-out";
}

} // namespace
