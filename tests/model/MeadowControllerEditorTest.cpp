/*
 * Drives cMeadowController's editor paths and its bonus effects against a fixture with a recording
 * board screen, then checks the cell, piece, pool and view-call state that results. The editor
 * fixture switches editing on in both the controller and the model, then starts level 2. Each test
 * picks an edit mode and clicks cells through a fake cell view, and the click's outcome depends on
 * that mode. The bonus fixture starts level 0 in play and charges bonus 31. Effects there go
 * through create, then apply or position, then release or finish, and creating a second effect
 * while one is held throws.
 */
#include "game/model/CellView.h"
#include "game/model/MeadowObjectPool.h"
#include "game/model/VehiclesFeature.h"
#include "tests/model/ControllerFixture.h"
#include "tests/model/fakes/FakeCellView.h"

using TestController::ControllerTest;
using TestFakes::FakeCellView;
using TestModel::thrownText;

namespace {

// Level 2 in the editor: (0,1) is locked and holds level index 2, (1,2) has no type.
class MeadowControllerEditor : public ControllerTest {
protected:
    // Both editor flags are set before startLevel(2) runs.
    void SetUp() override {
        ControllerTest::SetUp();
        m_controller->setEditor(true);
        m_model->setEditorMode(true);
        startLevel(2);
    }
    // The fake cell lives only for the call, and the controller reads the position from it.
    // Coordinates with no cell behind them can therefore reach cellClicked too, as in the (5,5)
    // cases below.
    void cellClick(int row, int column) {
        FakeCellView cell(row, column);
        m_controller->cellClicked(&cell);
    }
    void setMode(int32_t mode) { m_controller->setMode(mode); }
    // A piece taken off the board is expected to come back here, raising this count by one.
    size_t freePieces() const { return m_model->getObjectPool()->getFreeCount(); }
};

// In cells mode a click paints the chosen type and awaited trigger. Clicking a cell that already
// has that type gives it type 1 instead, and each of the two clicks refreshes the view once.
TEST_F(MeadowControllerEditor, CellsModePaintsTypesAndAwaitedTriggers) {
    setMode(cMeadowController::EDIT_CELLS_MODE);
    m_controller->setEditorCellType(3);
    m_controller->setPaintedTrigger(5);
    cellClick(1, 0);
    EXPECT_EQ(m_model->getCell(1, 0)->getType(), 3);
    EXPECT_EQ(m_model->getCell(1, 0)->getAwaitedTrigger(), 5);
    cellClick(1, 0);
    EXPECT_EQ(m_model->getCell(1, 0)->getType(), 1);
    EXPECT_EQ(m_view->count("refresh()"), 2);

    // The right button paints type 0; on a cell of type 0 it gives type 1.
    m_controller->setRightButtonHeld(true);
    // (1,2) has no type in level 2, so it becomes type 1. The painted trigger 5 is not applied on
    // this path: its awaited trigger stays 0.
    cellClick(1, 2);
    EXPECT_EQ(m_model->getCell(1, 2)->getType(), 1);
    EXPECT_EQ(m_model->getCell(1, 2)->getAwaitedTrigger(), 0);

    // Painting type 0 over the locked piece takes piece and locks away.
    TestFakes::FakePieceView* view = m_view->viewAt(0, 1);
    // Taking the free count before the click lets the returned piece show as exactly one more.
    const size_t free = freePieces();
    cellClick(0, 1);
    EXPECT_EQ(m_model->getCell(0, 1)->getType(), 0);
    EXPECT_EQ(m_model->getCell(0, 1)->getLocks(), 0);
    EXPECT_EQ(m_model->getObject(0, 1), nullptr);
    EXPECT_EQ(freePieces(), free + 1);
    // The piece's view loses input and is hidden once each. The same view pointer is still read
    // after the piece is gone.
    EXPECT_EQ(view->count("detachInput()"), 1);
    EXPECT_EQ(view->count("setVisible(false)"), 1);

    // Nothing that would wait to be cleared stays on a cell without type.
    cCellModel* cell = m_model->getCell(2, 0);
    // The cell takes the next trigger number and the model marks it used. Clearing the cell must
    // release it, which is why the next free number falls back to 1.
    cell->setTriggerNumber(m_model->getNextTriggerNumber());
    m_model->useTriggerNumber(cell->getTriggerNumber());
    cell->setGoldPrizeFlag(true);
    cellClick(2, 0);
    EXPECT_EQ(cell->getType(), 0);
    EXPECT_EQ(cell->getTriggerNumber(), 0);
    EXPECT_FALSE(cell->getGoldPrizeFlag());
    EXPECT_FALSE(cell->isComplex());
    EXPECT_EQ(m_model->getNextTriggerNumber(), 1);
}

// Changing the lock count on a locked cell keeps its piece. (0,1) already holds level index 2, so
// count 2 leaves both the piece and the pool count unchanged.
TEST_F(MeadowControllerEditor, LocksModeKeepsOnePiecePerCell) {
    setMode(cMeadowController::EDIT_CELL_LOCKS_MODE);
    cMeadowObjectModel* piece = m_model->getObject(0, 1);
    const size_t free = freePieces();
    m_controller->setEditorLockCount(2);
    cellClick(0, 1);
    EXPECT_EQ(m_model->getCell(0, 1)->getLocks(), 2);
    EXPECT_EQ(m_model->getObject(0, 1), piece);
    EXPECT_EQ(piece->getType(), 2);
    EXPECT_EQ(freePieces(), free);

    // A fresh lock gets a piece of level index 1.
    m_controller->setEditorLockCount(1);
    // (2,2) had no lock, so giving it one creates a piece there.
    cellClick(2, 2);
    ASSERT_NE(m_model->getObject(2, 2), nullptr);
    EXPECT_EQ(m_model->getObject(2, 2)->getType(), 1);
    EXPECT_EQ(m_model->getCell(2, 2)->getLocks(), 1);

    // The same count only refreshes; count 0 takes the piece away.
    m_view->clear();
    cellClick(2, 2);
    // Clicking with the count the cell already has makes exactly one view call, refresh(), with no
    // piece change.
    EXPECT_EQ(m_view->calls(), std::vector<std::string>{"refresh()"});
    m_controller->setEditorLockCount(0);
    cellClick(2, 2);
    EXPECT_EQ(m_model->getObject(2, 2), nullptr);
    EXPECT_EQ(m_model->getCell(2, 2)->getLocks(), 0);

    // Nothing at all on a cell without type; a negative count is an error.
    m_view->clear();
    // On a typeless cell even refresh() is skipped.
    cellClick(1, 2);
    EXPECT_TRUE(m_view->calls().empty());
    m_controller->setEditorLockCount(-1);
    // The negative count is rejected on the click, not when it is set, and the message quotes the
    // count.
    EXPECT_EQ(thrownText([&] { cellClick(0, 1); }), "cMeadowController::cellClicked(): wrong number of cell locks: -1");
}

// An object index only lands on a cell that holds a piece. (0,0) has none, so clicking it creates
// no piece.
TEST_F(MeadowControllerEditor, LockedObjectsModeSetsTheIndexOnLockedCellsOnly) {
    setMode(cMeadowController::EDIT_LOCKED_OBJECTS_MODE);
    m_controller->setEditorObjectIndex(3);
    cellClick(0, 1);
    EXPECT_EQ(m_model->getObject(0, 1)->getType(), 3);
    cellClick(0, 0);
    EXPECT_EQ(m_model->getObject(0, 0), nullptr);
    // Only a level index 1 to 5 can be stored.
    m_controller->setEditorObjectIndex(-1);
    // With -1 the click keeps the stored index 3.
    cellClick(0, 1);
    EXPECT_EQ(m_model->getObject(0, 1)->getType(), 3);
    m_controller->setEditorObjectIndex(0);
    // Index 0 removes the piece rather than storing a 0.
    cellClick(0, 1);
    EXPECT_EQ(m_model->getObject(0, 1), nullptr);
}

// Vehicle, gold prize and trigger modes each set something on a typed cell. Gold prize mode also
// clears the vehicle flag set a moment before, and typeless (1,2) takes no prize.
TEST_F(MeadowControllerEditor, PrizeAndTriggerModesToggle) {
    setMode(cMeadowController::EDIT_CELL_VEHICLES_MODE);
    cellClick(1, 0);
    EXPECT_TRUE(m_model->getCell(1, 0)->getVehicleFlag());
    setMode(cMeadowController::EDIT_CELL_GOLD_PRIZE_MODE);
    cellClick(1, 0);
    EXPECT_TRUE(m_model->getCell(1, 0)->getGoldPrizeFlag());
    EXPECT_FALSE(m_model->getCell(1, 0)->getVehicleFlag());
    cellClick(1, 2);
    EXPECT_FALSE(m_model->getCell(1, 2)->getGoldPrizeFlag());

    setMode(cMeadowController::EDIT_CELL_TRIGGERS_MODE);
    cellClick(1, 0);
    cellClick(2, 0);
    // Trigger numbers are given out in click order, starting at 1.
    EXPECT_EQ(m_model->getCell(1, 0)->getTriggerNumber(), 1);
    EXPECT_EQ(m_model->getCell(2, 0)->getTriggerNumber(), 2);
    cellClick(1, 0);
    // A second click removes the number, and since 1 is free again the next number is 1.
    EXPECT_EQ(m_model->getCell(1, 0)->getTriggerNumber(), 0);
    EXPECT_EQ(m_model->getNextTriggerNumber(), 1);

    // What the editor made is what the level record gets.
    m_model->updateLevelInfo(2);
    EXPECT_EQ(m_model->getLevels()[2].cellTexts[1], L"513_1_0");
    EXPECT_EQ(m_model->getLevels()[2].cellTexts[2], L"131073_1_1");
}

// Mode 8 matches no mode, and the click throws with the mode in the message. While input is locked
// a click changes nothing and makes no view call. In PLAY_MODE the same click on (0,0) refreshes
// the view once.
TEST_F(MeadowControllerEditor, UnknownModeIsAnErrorAndLockedInputDoesNothing) {
    setMode(8);
    EXPECT_EQ(thrownText([&] { cellClick(0, 0); }), "cMeadowController::cellClicked(): unknown controller mode: 8");
    setMode(cMeadowController::EDIT_CELLS_MODE);
    m_controller->setInputLocked(true);
    m_view->clear();
    cellClick(0, 0);
    EXPECT_EQ(m_model->getCell(0, 0)->getType(), 1);
    EXPECT_TRUE(m_view->calls().empty());
    m_controller->setInputLocked(false);
    setMode(cMeadowController::PLAY_MODE);
    cellClick(0, 0);
    EXPECT_EQ(m_view->count("refresh()"), 1);
}

// Every mode that edits a cell throws when the clicked position has no cell, naming its own case.
TEST_F(MeadowControllerEditor, ModesThatNeedACellNameTheirCase) {
    const std::pair<int32_t, const char*> cases[] = {
        {cMeadowController::EDIT_CELLS_MODE, "EDIT_CELLS_MODE"},
        {cMeadowController::EDIT_CELL_VEHICLES_MODE, "EDIT_CELL_VEHICLES_MODE"},
        {cMeadowController::EDIT_CELL_GOLD_PRIZE_MODE, "EDIT_CELL_GOLD_PRIZE_MODE"},
        {cMeadowController::EDIT_CELL_TRIGGERS_MODE, "EDIT_CELL_TRIGGERS_MODE"},
    };
    for (const auto& k : cases) {
        setMode(k.first);
        EXPECT_EQ(thrownText([&] { cellClick(5, 5); }),
                  std::string("cMeadowController::cellClicked(): case ") + k.second + ": cell is 0");
    }
}

// addVehicleSlot does nothing until a slot object is chosen. Slot object 2 stores index 2 with the
// level type at position 1, one below the index.
TEST_F(MeadowControllerEditor, VehiclesAndSlots) {
    m_controller->addVehicle();
    cVehiclesFeature* vehicles = m_model->getVehiclesFeature();
    ASSERT_EQ(vehicles->getVehicles().size(), 1u);
    cVehicleModel* vehicle = vehicles->getVehicles()[0].get();
    m_controller->addVehicleSlot(vehicle, 4);
    EXPECT_EQ(vehicle->getSlotCount(), 0);
    m_controller->setEditorSlotObject(2);
    m_controller->addVehicleSlot(vehicle, 4);
    ASSERT_EQ(vehicle->getSlotCount(), 1);
    EXPECT_EQ(vehicle->getSlots()[0].objectIndex, 2);
    EXPECT_EQ(vehicle->getSlots()[0].objectType, m_model->getLevelTypes()[1]);
    m_controller->removeVehicle(vehicle);
    EXPECT_FALSE(vehicles->hasVehicles());
    // Only three of the four vehicle calls above reach updateVehicles().
    EXPECT_EQ(m_view->count("updateVehicles()"), 3);
}

// In the editor continueTurn drops the selection and plays no fall sound, unlike in play.
TEST_F(MeadowControllerEditor, ContinueTurnInTheEditorOnlyClearsTheSelection) {
    m_model->setSelected(m_model->getObject(0, 1));
    m_controller->continueTurn();
    EXPECT_EQ(m_model->getSelected(), nullptr);
    EXPECT_EQ(m_sounds.count("playSingle(object_fall)"), 0);
}

// Level 0 in play, with the bear charged.
class MeadowControllerBonus : public ControllerTest {
protected:
    // 60 points are enough for one use of bonus 31. The tests below read 10 after that use, so one
    // use costs 50.
    void SetUp() override {
        ControllerTest::SetUp();
        startLevel(0);
        m_model->getBonus(31)->points = 60;
    }
};

// The board screen makes an effect for each of these types, and releaseBonusEffect(true) deletes
// it through the screen. With false nothing is deleted, yet a new effect can still be created
// afterwards.
TEST_F(MeadowControllerBonus, EffectsAreMadeByTheBoardScreenForKnownTypes) {
    for (int32_t type : {11, 12, 31, 32, 41, 71}) {
        m_view->clear();
        ASSERT_NE(m_controller->createBonusEffect(type), nullptr);
        EXPECT_EQ(m_view->count("createBonusEffect(" + std::to_string(type) + ")"), 1);
        m_controller->releaseBonusEffect(true);
        EXPECT_EQ(m_view->count("deleteBonusEffect(" + std::to_string(type) + ")"), 1);
        EXPECT_EQ(m_controller->getBonusEffect(), nullptr);
    }
    m_controller->createBonusEffect(31);
    m_controller->releaseBonusEffect(false);
    EXPECT_EQ(m_view->count("deleteBonusEffect(31)"), 0);
    EXPECT_EQ(thrownText([&] { m_controller->createBonusEffect(99); }),
              "cMeadowController::createBonusEffect(): unknown bonus type: type = 99");
    m_controller->createBonusEffect(31);
    // Creating a second effect while one is held throws, and the message names the held type 31.
    EXPECT_EQ(thrownText([&] { m_controller->createBonusEffect(41); }),
              "cMeadowController::createBonusEffect(): cannot create a new bonus effect because old was not deleted, "
              "type = 31");
}

// Applying with no effect throws. With one, the controller locks input, spends 50 of the 60
// points, counts one use and calls apply() on the effect. The finish callback then deletes the
// effect, counts the bonus as used and unlocks input through the development hook.
TEST_F(MeadowControllerBonus, ImmediateBonusSpendsAndAppliesOrIsDropped) {
    EXPECT_EQ(thrownText([&] { m_controller->applyBonusImmediately(); }),
              "cMeadowController::applyBonusImmediately(): bonus is now set");
    m_controller->createBonusEffect(31);
    m_controller->applyBonusImmediately();
    EXPECT_TRUE(m_controller->isInputLocked());
    EXPECT_EQ(m_model->getBonus(31)->points, 10);
    EXPECT_EQ(m_model->getBonus(31)->uses, 1);
    EXPECT_EQ(m_view->m_effects.back()->count("apply()"), 1);

    m_controller->onBonusEffectFinished(true);
    EXPECT_EQ(m_view->count("deleteBonusEffect(31)"), 1);
    EXPECT_EQ(m_controller->getBonusEffect(), nullptr);
    EXPECT_EQ(m_controller->getBonusesUsed(), 1);
    EXPECT_FALSE(m_controller->isInputLocked());
    EXPECT_EQ(m_development.count("lockInterface(false)"), 1);

    m_controller->createBonusEffect(31);
    // When the effect cannot apply, it is deleted at once and nothing is spent: the points stay at
    // 10.
    m_view->m_effects.back()->m_canApply = false;
    m_controller->applyBonusImmediately();
    EXPECT_EQ(m_view->count("deleteBonusEffect(31)"), 2);
    EXPECT_EQ(m_controller->getBonusEffect(), nullptr);
    EXPECT_EQ(m_model->getBonus(31)->points, 10);
}

// Moving a held effect over a cell sets its target, marks it immediate and applies it, in that
// order. Then the bonus awards are checked and 50 points are spent.
TEST_F(MeadowControllerBonus, EffectFollowingTheCursorAppliesAtTheCell) {
    m_controller->createBonusEffect(31);
    FakeCellView cell(1, 2);
    m_controller->updateBonusEffectPosition(&cell);
    TestFakes::FakeBonusEffect* effect = m_view->m_effects.back().get();
    EXPECT_EQ(effect->calls(), (std::vector<std::string>{"setTargetCell(1, 2)", "setImmediate(true)", "apply()"}));
    EXPECT_EQ(m_awards->count("checkBonusAward(31)"), 1);
    EXPECT_EQ(m_awards->count("checkAwardXbonusesUsing()"), 1);
    EXPECT_EQ(m_model->getBonus(31)->points, 10);

    // Row 2, column 0 becomes the target vector (2, 0).
    m_controller->setBonusEffectPosition(2, 0);
    EXPECT_EQ(effect->getTargetCell(), Engine::cVector2(2.0f, 0.0f));
}

TEST_F(MeadowControllerBonus, BonusAtAPositionHitsThePieceThere) {
    // With no effect passed, the piece at position (1,1) is crashed once.
    m_controller->applyBonusAtPosition(Engine::cVector2(1.0f, 1.0f), nullptr);
    EXPECT_EQ(m_view->count("crashCell(1, 1)"), 1);
    // A bonus piece goes off instead.
    m_model->getObject(2, 2)->setBonusTag(cMeadowObjectModel::BLAST_BONUS);
    m_controller->applyBonusAtPosition(Engine::cVector2(2.0f, 2.0f), nullptr);
    EXPECT_EQ(m_view->count("crashCell(2, 2)"), 0);
}

} // namespace
