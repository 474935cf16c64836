// The bonus effects from purchase to finish on a small board: targets, captured pieces, the
// controller's callbacks, the input lock, and the bear at the end of a level.

#include "tests/level/BonusFixture.h"

#include "engine/core/WidgetSets.h"
#include "engine/gui/Panel.h"
#include "game/level/bonus/BearBonusEffect.h"
#include "game/level/bonus/CatBonusEffect.h"
#include "game/level/bonus/ChickenBonusEffect.h"
#include "game/level/bonus/InstantBonusEffect.h"
#include "game/level/bonus/RunningCat.h"
#include "game/level/field/MeadowCellView.h"
#include "game/model/CellModel.h"
#include "game/model/MeadowObjectModel.h"

#include <cstdint>
#include <set>
#include <utility>

using namespace Engine;
using TestLevel::BonusBoardTest;

// Adds two helpers to the board fixture: one takes a bonus from purchase to the click on a cell,
// the other tells whether an effect widget still lives under a given parent.
class BonusEffectTest : public BonusBoardTest {
protected:
    // Buys the bonus of the type, points it at the cell and clicks there.
    template <class T> T* applyAt(int type, int row, int column) {
        // The cast gives null when the type makes a different effect class; EXPECT_NE only records
        // that and goes on, so each caller asserts on the returned pointer before using it.
        T* effect = dynamic_cast<T*>(controller->createBonusEffect(type));
        EXPECT_NE(nullptr, effect);
        // The position comes first so the effect has its targets when the click arrives. Input is
        // locked before the update, and the tests below expect a finished effect to have unlocked
        // it again (levelView.locked false).
        controller->setBonusEffectPosition(row, column);
        controller->setInputLocked(true);
        controller->updateBonusEffectPosition(cell(row, column));
        return effect;
    }
    bool alive(cWidget* effect, cWidget* parent) {
        // Both must hold: a widget that is still alive but detached from the parent counts as
        // gone, as the cat is once it lets go (its parent becomes null).
        return isWidgetAlive(effect) && parent->getChildren().count(effect) > 0;
    }
};

TEST_F(BonusEffectTest, TargetsChangeOnlyToANewCellAndNotOnceTheEffectIsImmediate) {
    buildBonusBoard({"1_1_1", "1_1_1"});
    auto* chicken = dynamic_cast<cChickenBonusEffect*>(controller->createBonusEffect(11));
    ASSERT_NE(nullptr, chicken);
    EXPECT_TRUE(chicken->getIdleIcon()->isVisible());
    EXPECT_TRUE(chicken->setTargetCell(1.0f, 2.0f));
    // Aiming at the cell already targeted is no change and answers false.
    EXPECT_FALSE(chicken->setTargetCell(1.0f, 2.0f));
    EXPECT_TRUE(chicken->isTargetCell(cVector2(1, 2)));
    // An off-board point answers false yet still empties the targets, as the next line checks.
    EXPECT_FALSE(chicken->setTargetCell(-1.0f, -1.0f));
    EXPECT_TRUE(chicken->getTargetCells().empty());
    chicken->setImmediate(true);
    // Once immediate, the effect refuses new targets and its single target stays at (-1,-1).
    EXPECT_FALSE(chicken->setTargetCell(0.0f, 0.0f));
    EXPECT_EQ(cVector2(-1, -1), chicken->getTargetCell());
    // The factory answers null for a type that has no effect.
    EXPECT_EQ(nullptr, cBonusEffect::create(board.get(), model.get(), 5));
}

TEST_F(BonusEffectTest, RestingPiecesOnTheAimedBonusTargetsShowTheOverlayUntilTheAimMovesOrEnds) {
    buildBonusBoard({"1_1_1_1", "1_1_1_1", "1_1_1_1", "1_1_1_1"});
    // Placed pieces are shown and enabled, as the board screen places them.
    for (auto& entry : board->getObjectViews()) {
        entry.second->show();
        entry.second->enable();
    }
    // The overlay and the render flag 4 go together; answers the cells that show them.
    auto overlaid = [this] {
        std::set<std::pair<int, int>> cells;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                cMeadowObjectView* view = board->getGameObjectView(grid()->getObject(row, column));
                const bool shown = view->getOverlay()->isVisible();
                EXPECT_EQ(shown, (view->getRenderType() & 4u) != 0) << row << "," << column;
                if (shown)
                    cells.insert({row, column});
            }
        return cells;
    };
    // The cursor aims the bonus; the pieces follow within the frames after.
    auto aimAt = [this](int row, int column) {
        const cVector2 p = field->getCellPosition(row, column);
        ui.moveTo(p.x, p.y);
        // Two steps give the pieces time to follow the cursor.
        ui.steps(2);
    };
    aimAt(2, 2);
    // With no bonus bought, aiming shows nothing.
    EXPECT_TRUE(overlaid().empty());
    ASSERT_NE(nullptr, controller->createBonusEffect(31));
    aimAt(2, 2);
    // The square around (2,2) covers rows 1 to 3 and columns 1 to 3, nine cells.
    EXPECT_EQ((std::set<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}),
              overlaid());
    // A busy piece and an invalid one are no targets to show.
    grid()->getObject(3, 3)->setMoving();
    grid()->getObject(1, 1)->isValid() = false;
    ui.step();
    const std::set<std::pair<int, int>> left = overlaid();
    // Nine cells less the moving (3,3) and the invalid (1,1) leave seven.
    EXPECT_EQ(7u, left.size());
    EXPECT_EQ(0u, left.count({3, 3}) + left.count({1, 1}));
    // Both pieces are put back so the corner check below sees a full board.
    grid()->getObject(3, 3)->setIdle();
    grid()->getObject(1, 1)->isValid() = true;
    // The aim moves to a corner: the square keeps its cells on the board.
    aimAt(0, 0);
    // Around (0,0) the square would span rows and columns -1 to 1; clipped to the board, four
    // cells remain.
    EXPECT_EQ((std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}), overlaid());
    controller->releaseBonusEffect(true);
    ui.step();
    EXPECT_TRUE(overlaid().empty());
}

TEST_F(BonusEffectTest, TheBearCoversItsSquareFallsEatsCrashesTheCellsAndWalksAway) {
    buildBonusBoard({"1_1_1_1", "1_1_1_1", "1_1_1_1", "1_1_1_1"});
    // Type 0 makes (0,1) a disabled cell.
    grid()->getCell(0, 1)->setType(0);
    auto* bear = dynamic_cast<cBearBonusEffect*>(controller->createBonusEffect(31));
    ASSERT_NE(nullptr, bear);
    // A square partly off the board keeps the cells inside; disabled cells are left out.
    controller->setBonusEffectPosition(0, 0);
    // At (0,0) the clipped square holds four cells; dropping the disabled (0,1) leaves three.
    EXPECT_EQ(3u, bear->getTargetCells().size());
    controller->setBonusEffectPosition(2, 2);
    EXPECT_EQ(9u, bear->getTargetCells().size());
    grid()->getObject(3, 3)->setMoving();
    // A single moving piece inside the square is enough to block the bear.
    EXPECT_FALSE(bear->canApply());
    grid()->getObject(3, 3)->setIdle();
    controller->setInputLocked(true);
    controller->updateBonusEffectPosition(cell(2, 2));
    EXPECT_TRUE(bear->isImmediate());
    EXPECT_EQ(int(cBearBonusEffect::FALLING), bear->getState());
    // Applying captures the pieces inside the square at once, while (0,0), outside it, stays idle.
    EXPECT_EQ(int(cMeadowObjectModel::CAPTURED), grid()->getObject(1, 1)->getState());
    EXPECT_EQ(int(cMeadowObjectModel::IDLE), grid()->getObject(0, 0)->getState());
    EXPECT_EQ(nullptr, bear->getIdleIcon());
    EXPECT_EQ(field->getCellPosition(2, 2), bear->getTargetPosition());
    EXPECT_EQ(field->getCellPosition(2, 2).x, bear->getBear()->getPosition().x);
    EXPECT_TRUE(bear->getSplashes()[1]->isVisible());
    EXPECT_EQ(1, sounds.count("bear_fall1"));

    // The frame counter caps each wait below, so a bear stuck in a state fails the test instead of
    // hanging it.
    int frames = 0;
    while (bear->getState() == cBearBonusEffect::FALLING && frames++ < 100)
        ui.step(0.0625f);
    EXPECT_EQ(int(cBearBonusEffect::EATING), bear->getState());
    EXPECT_EQ(1, sounds.count("bear_fall2"));
    // The meal lasts the eating look's length; the board's steps left in the frame of the landing
    // count on it already.
    EXPECT_LE(bear->getTimer(), 0.5f);
    // At 1/16 s a step, the timer must lie in (0.4375, 0.5]: at most one step of the meal is used
    // up in the landing frame.
    EXPECT_GT(bear->getTimer(), 0.5f - 0.0625f);
    // No cell crashes before the meal is over.
    EXPECT_TRUE(levelView.crashes.empty());
    while (bear->getState() == cBearBonusEffect::EATING && frames++ < 200)
        ui.step(0.0625f);
    EXPECT_EQ(int(cBearBonusEffect::LEAVING), bear->getState());
    // One crash for each of the nine targets; unlike the chicken's crashes, these carry no effect
    // pointer.
    EXPECT_EQ(9u, levelView.crashes.size());
    EXPECT_EQ(nullptr, levelView.crashes[0].second);
    EXPECT_EQ(nullptr, controller->getBonusEffect());
    // By the time it leaves, the controller has let go of the bear and unlocked input.
    EXPECT_FALSE(levelView.locked);
    EXPECT_FALSE(bear->getSplashes()[0]->isVisible());
    while (alive(bear, board.get()) && frames++ < 400)
        ui.step(0.0625f);
    EXPECT_FALSE(alive(bear, board.get()));
    // The bear goes away by itself and is never handed to the level view's delete list, unlike the
    // chicken and the instant mix.
    EXPECT_TRUE(levelView.deleted.empty());
}

TEST_F(BonusEffectTest, ABonusLandsOnTheSameStepOfTheBoardClockWhateverTheFrames) {
    // The chicken's work and the bear's fall and meal decide when the cells crash: at any frame
    // length that comes the same number of board steps after the click, where the board's
    // cascades and vehicles meet it.
    const float frames[] = {1.0f / 60.0f, 0.125f, 0.3f};
    // The chicken (11) and the bear (31) are both timed at three frame lengths.
    for (int type : {11, 31}) {
        std::vector<uint64_t> stepsToCrash;
        for (float frame : frames) {
            // Each run builds a fresh board so earlier steps and crashes cannot leak into it.
            buildBonusBoard({"1_1_1_1", "1_1_1_1", "1_1_1_1", "1_1_1_1"});
            // The click comes part-way into a step of the board's clock.
            ui.step(frame);
            ASSERT_NE(nullptr, applyAt<cBonusEffect>(type, 2, 2));
            // The board's step count at the click is the baseline; the first crash's step minus it
            // gives the delay measured in board steps.
            const uint64_t clicked = field->getRulesSteps();
            for (int i = 0; i < 400 && levelView.crashes.empty(); ++i)
                ui.step(frame);
            ASSERT_FALSE(levelView.crashSteps.empty()) << type << " at frames of " << frame << " s";
            stepsToCrash.push_back(levelView.crashSteps.front() - clicked);
            levelView.crashes.clear();
            levelView.crashSteps.clear();
            // Tearing down by hand clears the board before the next run builds a new one.
            TearDown();
        }
        // All three frame lengths must give the same delay, e.g. the count from 1/60 s frames must
        // equal the one from 0.3 s frames.
        EXPECT_EQ(stepsToCrash[0], stepsToCrash[1]) << type;
        EXPECT_EQ(stepsToCrash[0], stepsToCrash[2]) << type;
    }
}

TEST_F(BonusEffectTest, ABearThatFindsTheLevelFinishedLeavesTheControllerWithoutItsPointer) {
    buildBonusBoard({"1_1_1", "1_1_1", "1_1_1"});
    auto* bear = dynamic_cast<cBearBonusEffect*>(controller->createBonusEffect(32));
    ASSERT_NE(nullptr, bear);
    controller->setBonusEffectPosition(1, 1);
    // Type 32 makes a bear whose square at (1,1) holds four cells, where type 31 at (2,2) held
    // nine.
    EXPECT_EQ(4u, bear->getTargetCells().size());
    // Finishing the level before any click leaves the bear waiting; one step is enough for the
    // controller to drop it and for the bear to be removed.
    controller->setLevelFinished(true);
    ui.step(0.0625f);
    EXPECT_EQ(nullptr, controller->getBonusEffect());
    EXPECT_FALSE(alive(bear, board.get()));
    // The controller's pointer is cleared, not left dangling, so buying another bonus afterwards
    // does not throw.
    EXPECT_NO_THROW(controller->createBonusEffect(41));
}

TEST_F(BonusEffectTest, TheInstantMixWaitsForMovingPiecesAndReleasesItselfOnApply) {
    buildBonusBoard({"1_1_1", "1_1_1", "1_1_1"});
    IBonusEffect* mix = controller->createBonusEffect(71);
    ASSERT_NE(nullptr, dynamic_cast<cInstantBonusEffect*>(mix));
    EXPECT_TRUE(mix->isImmediate());
    // A hidden piece does not hold the mix back; the falling one below does.
    grid()->getObject(0, 0)->setState(cMeadowObjectModel::HIDDEN_STATE);
    EXPECT_TRUE(mix->canApply());
    grid()->getObject(1, 1)->setFalling();
    EXPECT_FALSE(mix->canApply());
    grid()->getObject(1, 1)->setIdle();
    grid()->getObject(0, 0)->setIdle();
    // Applying plays the sound, releases the effect through the level view's delete list exactly
    // once and counts one use.
    controller->applyBonusImmediately();
    EXPECT_EQ(1, sounds.count("mix_effect"));
    EXPECT_EQ(nullptr, controller->getBonusEffect());
    ASSERT_EQ(1u, levelView.deleted.size());
    EXPECT_EQ(mix, levelView.deleted[0]);
    EXPECT_EQ(1, controller->getBonusesUsed());
}

TEST_F(BonusEffectTest, TheCatTakesEveryFreePieceOfThePointedTypeAndItsCatsRunOffTheScreen) {
    buildBonusBoard({"1_1_1", "1_1_1", "1_1_1"});
    // Type 1 at (0,0) and (2,2) by the board's pattern; one more on a locked cell, one busy.
    grid()->getObject(1, 2)->setType(1);
    grid()->getCell(1, 2)->setLocks(1);
    grid()->getObject(2, 1)->setType(1);
    grid()->getObject(2, 1)->setMoving();
    auto* cat = applyAt<cCatBonusEffect>(41, 0, 0);
    ASSERT_NE(nullptr, cat);
    // Targets are (0,0), (2,2) and the locked (1,2); the moving (2,1) is left out.
    EXPECT_EQ(3u, cat->getTargetCells().size());
    EXPECT_FALSE(cat->isTargetCell(cVector2(2, 1)));
    EXPECT_EQ(int(cMeadowObjectModel::CAPTURED), grid()->getObject(2, 2)->getState());
    EXPECT_EQ(1, sounds.count("cat_effect"));
    // Cats from the free cells only; every target is crashed; the controller let go.
    EXPECT_EQ(2u, cat->getRunningCats().size());
    EXPECT_EQ(3u, levelView.crashes.size());
    EXPECT_EQ(nullptr, controller->getBonusEffect());
    EXPECT_EQ(nullptr, cat->getParent());
    EXPECT_FALSE(levelView.locked);
    cRunningCat* first = cat->getRunningCats().front();
    // Each running cat moves along a unit direction.
    EXPECT_FLOAT_EQ(1.0f, first->getDirection().length());
    // Each cat is deleted as it leaves the screen; the effect goes with the last one.
    int frames = 0;
    // The cat effect stays alive until its last running cat is deleted.
    while (isWidgetAlive(cat) && frames++ < 200)
        ui.step(0.0625f);
    EXPECT_FALSE(isWidgetAlive(cat));
}

TEST_F(BonusEffectTest, ACatOnABusyOrPrizePieceHasNoTargetsAndCannotApply) {
    buildBonusBoard({"1_1_1"});
    // Buying the cat sets no target yet, so the cell it later points at decides what canApply
    // answers.
    auto* cat = dynamic_cast<cCatBonusEffect*>(controller->createBonusEffect(41));
    grid()->getObject(0, 1)->setMoving();
    controller->setBonusEffectPosition(0, 1);
    // A moving piece under the pointer gives no targets at all.
    EXPECT_TRUE(cat->getTargetCells().empty());
    EXPECT_FALSE(cat->canApply());
    grid()->getObject(0, 2)->setPrizeFlag(true);
    controller->setBonusEffectPosition(0, 2);
    // A prize piece cannot be taken either.
    EXPECT_FALSE(cat->canApply());
    controller->setBonusEffectPosition(0, 0);
    EXPECT_TRUE(cat->canApply());
}

TEST_F(BonusEffectTest, ACatLaunchedAtTheScreenCentreRunsUpAndLeftBeforeItsTurn) {
    buildBonusBoard({"1_1_1"});
    auto* cat = dynamic_cast<cCatBonusEffect*>(controller->createBonusEffect(41));
    // The runner is a copy of the effect's prototype, so it can be launched without buying or
    // applying anything.
    cRunningCat runner(*cat->getCatPrototype());
    runner.launch(cVector2(runner.getScreenWidth() / 2, runner.getScreenHeight() / 2));
    EXPECT_LT(runner.getDirection().x, 0.0f);
    EXPECT_LT(runner.getDirection().y, 0.0f);
    EXPECT_FALSE(runner.getInverseX());
    EXPECT_TRUE(runner.isVisible());
}

TEST_F(BonusEffectTest, TheChickenWorksForItsIconTimeThenHitsItsCellOnceOrTwice) {
    // Types 11 and 12 differ only in how many times the cell is hit.
    for (int type : {11, 12}) {
        buildBonusBoard({"1_1_1"});
        auto* chicken = applyAt<cChickenBonusEffect>(type, 0, 1);
        ASSERT_NE(nullptr, chicken);
        EXPECT_TRUE(chicken->isWorking());
        EXPECT_TRUE(chicken->getWorkIcon()->isVisible());
        EXPECT_FALSE(chicken->getIdleIcon()->isVisible());
        EXPECT_EQ(int(cMeadowObjectModel::CAPTURED), grid()->getObject(0, 1)->getState());
        // Half a second of work: no crash after 0.25 s, the crash by 0.5 s.
        ui.run(0.25f);
        EXPECT_TRUE(levelView.crashes.empty());
        ui.run(0.25f);
        // Type 12 hits twice and type 11 once, both times on the aimed cell, and the chicken
        // itself is recorded as the source.
        ASSERT_EQ(size_t(type == 12 ? 2 : 1), levelView.crashes.size()) << type;
        EXPECT_EQ(chicken, levelView.crashes[0].second);
        EXPECT_EQ(cVector2(0, 1), levelView.crashes[0].first);
        EXPECT_EQ(chicken, levelView.deleted.back());
        EXPECT_FALSE(levelView.locked);
        levelView.crashes.clear();
        // Each loop iteration tears down so the next chicken starts on a clean board.
        TearDown();
    }
}

TEST_F(BonusEffectTest, AChickenWithoutAWorkIconFinishesAtOnceAndOneOnAFrozenCellCannotApply) {
    // The bonus files are written empty, so the chicken has no work icon and finishes as soon as
    // it is applied.
    writeBonusFiles("");
    buildBonusBoard({"1_1_1"});
    auto* chicken = applyAt<cChickenBonusEffect>(11, 0, 0);
    ASSERT_NE(nullptr, chicken);
    EXPECT_EQ(1u, levelView.crashes.size());
    EXPECT_EQ(nullptr, controller->getBonusEffect());
    EXPECT_FALSE(levelView.locked);

    IBonusEffect* second = controller->createBonusEffect(12);
    // A frozen cell blocks a chicken; unfreezing the cell lets it apply again.
    grid()->getCell(0, 2)->setFrozen(true);
    controller->setBonusEffectPosition(0, 2);
    EXPECT_FALSE(second->canApply());
    grid()->getCell(0, 2)->setFrozen(false);
    EXPECT_TRUE(second->canApply());
}
