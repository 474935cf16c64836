// Resource and bonus records of the board model.

#include "game/model/GameResource.h"
#include "game/model/LevelAchievements.h"
#include "game/model/ModelRecords.h"
#include "tests/model/ModelHold.h"
#include "tests/model/XmlFixture.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

using TestModel::thrownText;

namespace {

TEST(MeadowModel, MoneyIsResourceOneAndFeedsAchievementZero) {
    TestModel::ModelHold model;
    model.makeFixture();
    cModelRecords& records = *model.records();
    // Money sums signed additions, so 30 then -5 leaves 25. Achievement 0 reports that same 25,
    // while resource 2's 7 is kept apart from it.
    records.addResourcePoints(1, 30);
    records.addResourcePoints(1, -5);
    records.addResourcePoints(2, 7);
    EXPECT_EQ(records.getResourcePoints(1), 25);
    EXPECT_EQ(records.getResourcePoints(2), 7);
    EXPECT_EQ(records.getLevelAchievements()->getValue(0), 25);
    // Charge is put on a bonus before the reset, to show that resetResourcePoints zeroes resources
    // while bonus points stay.
    records.getBonus(31)->points = 9;
    records.resetResourcePoints();
    EXPECT_EQ(records.getResourcePoints(1), 0);
    EXPECT_EQ(records.getBonus(31)->points, 9); // bonuses keep their charge
    // Resource and bonus types are looked up separately. Type 31 is a bonus, so addResourcePoints
    // refuses it with its own message naming the type; 5 is neither kind.
    EXPECT_EQ(thrownText([&] { records.addResourcePoints(31, 1); }),
              "cMeadowModel::addResourcePoints(): resource type was not found: type = 31");
    EXPECT_EQ(thrownText([&] { records.getResourcePoints(5); }),
              "cMeadowModel::getResourcePoints(): resource type was not found: type = 5");
}

// Charge may pass the price once: 45 + 10 = 55 marks the bear charged. A further add of 10 while
// charged leaves the points at the price, 50.
TEST(MeadowModel, BonusesChargeUpToTheirPriceAndAreSpent) {
    TestModel::ModelHold model;
    model.makeFixture();
    cModelRecords& records = *model.records();
    cGameResource& bear = *records.getBonus(31); // price 50
    bear.points = 45;
    records.addBonusPoints(31, 10);
    EXPECT_EQ(bear.points, 55);
    EXPECT_TRUE(bear.charged);
    records.addBonusPoints(31, 10);
    EXPECT_EQ(bear.points, 50);
    // useBonus spends the whole charge and counts one use. payForBonus on a full charge counts
    // another.
    EXPECT_TRUE(records.useBonus(31));
    EXPECT_EQ(bear.points, 0);
    EXPECT_EQ(bear.uses, 1);
    bear.points = 50;
    EXPECT_TRUE(records.payForBonus(31));
    EXPECT_EQ(bear.uses, 2);

    // addBonus makes the bonus available once and drops any partial charge, so 20 becomes 0.
    bear.points = 20;
    records.addBonus(31);
    EXPECT_EQ(bear.points, 0);
    EXPECT_EQ(bear.available, 1);
}

TEST(MeadowModel, UnknownBonusesThrowTheirMessages) {
    TestModel::ModelHold model;
    model.makeFixture();
    cModelRecords& records = *model.records();
    // Each lookup names its own function and the offending type.
    EXPECT_EQ(thrownText([&] { records.addBonus(1); }),
              "cMeadowModel::addBonus(): bonus with a given type was not found: type = 1");
    EXPECT_EQ(thrownText([&] { records.addBonusPoints(99, 1); }),
              "cMeadowModel::addBonusPoints(): bonus type was not found: type = 99");
    EXPECT_EQ(thrownText([&] { records.getBonus(98); }),
              "cMeadowModel::getBonus(): bonus with a given type was not found: type = 98");
    // useBonus goes through getBonus, so the message it gives is getBonus's.
    EXPECT_EQ(thrownText([&] { records.useBonus(97); }),
              "cMeadowModel::getBonus(): bonus with a given type was not found: type = 97");
    EXPECT_EQ(thrownText([&] { records.getObjectTypeForResource(1); }),
              "cMeadowModel::getObjectTypeForResource(): object that gives a needed resource was not found, resource "
              "type = 1");
}

TEST(MeadowModel, MapsBonusesAndObjectTypes) {
    TestModel::ModelHold model;
    model.makeFixture();
    cModelRecords& records = *model.records();
    // A type is a bonus only if it is listed among the bonuses. Resource 1 fails this, and it also
    // has no object that yields it, unlike resource 71, which maps to object type 11.
    EXPECT_TRUE(records.isBonusType(41));
    EXPECT_FALSE(records.isBonusType(1)); // a resource, not a bonus
    EXPECT_EQ(records.getBonusTypeForObjectType(8), 41);
    // An object type with no bonus gives -1 rather than throwing.
    EXPECT_EQ(records.getBonusTypeForObjectType(1), -1);
    EXPECT_TRUE(records.isBonusObjectType(9));
    EXPECT_FALSE(records.isBonusObjectType(2));
    EXPECT_EQ(records.getObjectTypeForResource(71), 11);
}

// The offer starts empty, and only the greatest available type of a category is listed. Chicken 11
// yields to bear 31 in category 1, and 71 stands alone, so the ids read bear then mixer.
TEST(MeadowModel, OffersOneAvailableBonusPerCategory) {
    TestModel::ModelHold model;
    model.makeFixture();
    cModelRecords& records = *model.records();
    EXPECT_TRUE(records.getAvailableBonuses().empty());
    records.addBonus(11); // chicken, category 1
    records.addBonus(31); // bear, category 1, greater type: replaces the chicken
    records.addBonus(71);
    EXPECT_EQ(TestModel::ids(records.getAvailableBonuses()), (std::vector<std::string>{"bear", "mixer"}));
}

TEST(MeadowModel, AVehicleBringsAFullyChargedBonus) {
    TestModel::ModelHold model;
    model.makeFixture();
    cModelRecords& records = *model.records();
    // With nothing offered there is no vehicle bonus. With one offer it is taken and filled to its
    // price, 50.
    EXPECT_EQ(records.chooseVehicleBonus(), nullptr);

    records.addBonus(31);
    EXPECT_EQ(records.chooseVehicleBonus(), records.getBonus(31));
    EXPECT_EQ(records.getBonus(31)->points, 50);

    // With two offers the lower charge wins: 41 at 5 beats 31 at 10, and 41 is refilled to 80.
    records.addBonus(41); // two offered: the less charged one
    records.getBonus(31)->points = 10;
    records.getBonus(41)->points = 5;
    EXPECT_EQ(records.chooseVehicleBonus(), records.getBonus(41));
    EXPECT_EQ(records.getBonus(41)->points, 80);

    // With three offers only bonuses whose object type is absent from the level types qualify.
    // Here that is 71, object type 11; once 11 is on the level, none is left.
    records.addBonus(71); // three offered: a random one whose object type is not on the level
    records.getLevelTypes() = {7, 8};
    EXPECT_EQ(records.chooseVehicleBonus(), records.getBonus(71));
    records.getLevelTypes() = {7, 8, 11};
    EXPECT_EQ(records.chooseVehicleBonus(), nullptr); // no candidate left
}

// Reproduces the draw. Reseeding with 5 before each call makes chooseVehicleBonus see the same
// randomNext() value as the expected index.
TEST(MeadowModel, AVehicleBonusIsDrawnWithTheGenerator) {
    TestModel::ModelHold model;
    model.makeFixture();
    cModelRecords& records = *model.records();
    records.addBonus(31);
    records.addBonus(41);
    records.addBonus(71);
    Engine::randomSeed(5);
    std::vector<int32_t> candidates = {31, 41, 71};
    // The index is randomNext() * 3 / 32768 in integer arithmetic, taken over the candidates in
    // type order.
    int32_t expected = candidates[size_t(Engine::randomNext() * 3 / 32768)];
    Engine::randomSeed(5);
    EXPECT_EQ(records.chooseVehicleBonus()->type, expected);
}

} // namespace
