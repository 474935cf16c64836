/*
 * Checks how the vehicles feature copies a level's vehicles, launches them, routes pieces into the
 * active vehicle, pays for and retires a full vehicle, and adds slot types to the level's types.
 * Vehicles sit in a waiting list whose first entry is the active vehicle. They move to a processed
 * list when removed or full, and their money is added to the processed total. The fixture builds a
 * 3 by 4 board and selects level 0 before createLevelVehicles(), which refuses a waiting list that
 * is not empty.
 */
#include "game/model/VehiclesFeature.h"
#include "game/model/LevelAchievements.h"
#include "game/model/MeadowObjectPool.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelRecords.h"
#include "tests/model/ModelHold.h"
#include "tests/model/XmlFixture.h"

#include <gtest/gtest.h>

using TestModel::thrownPlainText;
using TestModel::thrownText;

namespace {

// The fixture's first level in play: level types 1, 2, 3, 4, 7 (index 1 → 1), its two vehicles
// copied into the waiting list.
struct VehiclesFeature : ::testing::Test {
    void SetUp() override {
        model.makeFixture();
        model.grid()->createBoard(3, 4);
        model.records()->setCurrentLevel(0);
        // The first copied vehicle's slot types 1, 2 and 3 are the first three entries of this
        // list.
        model.records()->getLevelTypes() = {1, 2, 3, 4, 7};
        vehicles = model.records()->getVehiclesFeature();
        vehicles->createLevelVehicles();
    }
    // Draws a piece of the given type from the grid's object pool. The tests never hand these
    // pieces back.
    cMeadowObjectModel* piece(int32_t type) {
        cMeadowObjectModel* p = model.grid()->getObjectPool()->acquire();
        p->setType(type);
        return p;
    }
    // Each piece must first be routed to this vehicle by sendObject() before
    // loadObjectIntoVehicle() counts it. ASSERT_EQ inside a void helper returns only from the
    // helper, so the rest of a failed delivery is skipped.
    void deliver(cVehicleModel* vehicle, int32_t type, int count) {
        for (int i = 0; i < count; ++i) {
            cMeadowObjectModel* p = piece(type);
            ASSERT_EQ(vehicles->sendObject(p), vehicle);
            vehicles->loadObjectIntoVehicle(vehicle, p);
        }
    }

    TestModel::ModelHold model;
    cVehiclesFeature* vehicles = nullptr;
};

// The first vehicle carries 28 money. A second copy is refused with a plain C string while the
// waiting list still holds vehicles.
TEST_F(VehiclesFeature, CopiesTheLevelsVehiclesWithItsTypes) {
    EXPECT_EQ(vehicles->getLevelVehiclesCount(), 2);
    ASSERT_EQ(vehicles->getVehicles().size(), 2u);
    cVehicleModel* first = vehicles->getActiveVehicle();
    EXPECT_EQ(first->getState(), cVehicleModel::WAITING);
    EXPECT_EQ(first->getMoney(), 28);
    EXPECT_EQ(first->getSlotByIndex(0).objectType, 1);
    EXPECT_EQ(first->getSlotByIndex(1).objectType, 2);
    EXPECT_EQ(first->getSlotByIndex(2).objectType, 3);
    // The level's record keeps its own vehicles.
    EXPECT_NE(model.records()->getLevels()[0].vehicles[0].get(), first);
    EXPECT_EQ(thrownPlainText([&] { vehicles->createLevelVehicles(); }),
              "cVehiclesFeature::createLevelVehicles(): current vehicles container is not empty");
}

// Each call launches the next waiting vehicle: the first becomes launched in front, the second
// launched behind. Once the first is taking pieces nothing more is launched, a full vehicle left
// in the list throws, and after clear() the call returns false.
TEST_F(VehiclesFeature, LaunchesWaitingVehiclesOneByOne) {
    EXPECT_TRUE(vehicles->launchNextVehicle());
    EXPECT_EQ(vehicles->getVehicles()[0]->getState(), cVehicleModel::LAUNCHED_FRONT);
    EXPECT_TRUE(vehicles->launchNextVehicle());
    EXPECT_EQ(vehicles->getVehicles()[1]->getState(), cVehicleModel::LAUNCHED_BEHIND);
    vehicles->getVehicles()[0]->setState(cVehicleModel::TAKING_PIECES);
    EXPECT_FALSE(vehicles->launchNextVehicle()); // only states 2 to 4 wait
    vehicles->getVehicles()[0]->setState(cVehicleModel::FULL);
    EXPECT_EQ(thrownPlainText([&] { vehicles->launchNextVehicle(); }),
              "cVehiclesFeature::launchNextVehicle(): completed vehicle in vehicles list");
    vehicles->clear();
    EXPECT_FALSE(vehicles->launchNextVehicle());
}

// sendObject() returns the receiving vehicle or null. It routes only to the active vehicle, only
// while that vehicle takes pieces, and only for a type in its slots. The accepted piece is falling
// with flag B set, and once routed it is marked sent to vehicle and flag B is cleared.
TEST_F(VehiclesFeature, OnlyTheActiveVehicleTakesPiecesOnceItHasArrived) {
    cMeadowObjectModel* p = piece(2);
    EXPECT_EQ(vehicles->sendObject(p), nullptr); // not arrived yet
    vehicles->getVehicles()[1]->setState(cVehicleModel::TAKING_PIECES);
    EXPECT_EQ(vehicles->sendObject(p), nullptr); // the second never takes pieces while the first waits
    cVehicleModel* first = vehicles->getActiveVehicle();
    first->setState(cVehicleModel::TAKING_PIECES);
    EXPECT_EQ(vehicles->sendObject(piece(4)), nullptr); // a type it does not want
    p->setFalling();
    p->setFlagB(true);
    EXPECT_EQ(vehicles->sendObject(p), first);
    EXPECT_EQ(p->getState(), cMeadowObjectModel::SENT_TO_VEHICLE);
    EXPECT_FALSE(p->getFlagB());
}

// The first vehicle stays in the waiting list after nine pieces and becomes full on the tenth.
// Filling it adds its 28 money to resource 1 and to achievement value 0, charges bonus 31 to 50
// points, and moves the vehicle to the processed list. The pieces it took are still out of the
// pool.
TEST_F(VehiclesFeature, AFullVehiclePaysChargesABonusAndLeaves) {
    cModelRecords& records = *model.records();
    records.addBonus(31);
    records.addResourcePoints(1, 5);
    cVehicleModel* first = vehicles->getActiveVehicle();
    first->setState(cVehicleModel::TAKING_PIECES);
    deliver(first, 1, 3);
    deliver(first, 2, 5);
    deliver(first, 3, 1);
    EXPECT_EQ(vehicles->getVehicles().size(), 2u);
    deliver(first, 3, 1);
    EXPECT_EQ(first->getState(), cVehicleModel::FULL);
    EXPECT_EQ(records.getResourcePoints(1), 5 + 28);
    EXPECT_EQ(records.getLevelAchievements()->getValue(0), 5 + 28);
    EXPECT_EQ(records.getBonus(31)->points, 50); // fully charged
    ASSERT_EQ(vehicles->getVehicles().size(), 1u);
    EXPECT_EQ(vehicles->getProcessedVehicles().front().get(), first);
    EXPECT_EQ(vehicles->getProcessedMoney(), 28);
    EXPECT_TRUE(model.grid()->getObjectPool()->getFreeCount() < model.grid()->getObjectPool()->getTotalCount());
}

// Removing the second vehicle adds its 6 money to the processed total. Removing it again throws
// because it is no longer waiting, and after clear() the error names the empty case instead.
TEST_F(VehiclesFeature, RemovingAVehicleMovesItToTheProcessedList) {
    cVehicleModel* second = vehicles->getVehicles()[1].get();
    vehicles->removeVehicle(second);
    EXPECT_EQ(vehicles->getVehicles().size(), 1u);
    EXPECT_EQ(vehicles->getProcessedMoney(), 6);
    EXPECT_EQ(thrownPlainText([&] { vehicles->removeVehicle(second); }),
              "cVehiclesFeature::removeVehicle(): vehicle was not found in list");
    vehicles->clear();
    EXPECT_EQ(thrownPlainText([&] { vehicles->removeVehicle(second); }),
              "cVehiclesFeature::removeVehicle: there are no vehicles at all");
}

// On an empty feature, addVehicle() makes a new vehicle with slot limit 3 and no slots, and that
// vehicle becomes the active one.
TEST_F(VehiclesFeature, TheEditorAddsEmptyVehicles) {
    vehicles->clear();
    cVehicleModel* added = vehicles->addVehicle();
    EXPECT_EQ(added->getState(), cVehicleModel::NEW);
    EXPECT_EQ(added->getSlotLimit(), 3);
    EXPECT_EQ(added->getSlotCount(), 0);
    EXPECT_EQ(vehicles->getActiveVehicle(), added);
}

// Slot types missing from the level's list are appended after 4: 1, 7, 3 and 2. Type 7 counts as
// one bonus type. Types 1 and 3 are marked at entries 0 and 2.
TEST_F(VehiclesFeature, SavedSlotTypesJoinTheLevelTypes) {
    cModelRecords& records = *model.records();
    records.getLevelTypes() = {4};
    std::vector<bool> used(size_t(records.m_colorGroupsAmount), false);
    int32_t bonusTypes = 0;
    vehicles->getActiveVehicle()->getSlotByIndex(1).objectType = 7; // a bonus object type
    vehicles->collectSlotTypes(used, bonusTypes);
    EXPECT_EQ(records.getLevelTypes(), (std::vector<int32_t>{4, 1, 7, 3, 2}));
    EXPECT_EQ(bonusTypes, 1);
    EXPECT_TRUE(used[0]);
    EXPECT_TRUE(used[2]);
    EXPECT_FALSE(used[3]); // type 4 was there before
}

// Appending stops at the level's object count, five in the fixture. With four types already
// listed, only type 1 joins.
TEST_F(VehiclesFeature, SlotTypesStopAtTheLevelsObjectCount) {
    model.records()->getLevelTypes() = {11, 12, 13, 14};
    std::vector<bool> used(6, false);
    int32_t bonusTypes = 0;
    vehicles->collectSlotTypes(used, bonusTypes);
    EXPECT_EQ(model.records()->getLevelTypes(), (std::vector<int32_t>{11, 12, 13, 14, 1}));
}

} // namespace
