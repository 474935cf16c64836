#pragma once

// The board screen's owner when no map stands behind it: it lends the board its looks, opens the
// level on the board screen as the map does, and lets the flow around the level (music, restarts,
// the game menu, the way back) pass.

#include "game/level/MeadowView.h"
#include "game/shell/LevelScreenLink.h"
#include "tests/level/BoardRig.h"
#include "tests/level/TestStates.h"

#include <string>

namespace TestLevel {

class LooksOwner : public IBoardOwner {
public:
    const Engine::cVisual& getVisualState(const std::string& id) const override { return states.getVisualState(id); }
    cScreen* getOwnerScreen() override { return nullptr; }
    void resumeMusic() override {}
    void restartLevel() override {}
    void onLevelCompleted(ILevelScreen*) override {}
    void showGameMenu() override {}
    void setLevelButtonsEnabled(bool) override {}
    bool isLevelEditorMode() override { return false; }
    void setLevelRunning(bool) override {}

    // The model's level on a new board screen that the controller drives, refreshed, shown and
    // started. The screen deletes itself once closed.
    cMeadowView* startLevel(cMeadowModel* model, cMeadowController* controller) {
        cMeadowView* board = openBoardScreen(this, model, controller);
        board->refresh();
        board->enable();
        board->fadeIn();
        board->startLevel(false);
        return board;
    }

    TestStates states;
};

} // namespace TestLevel
