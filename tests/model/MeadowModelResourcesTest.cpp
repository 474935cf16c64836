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
    model.records()->addResourcePoints(1, 30);
    model.records()->addResourcePoints(1, -5);
    model.records()->addResourcePoints(2, 7);
    EXPECT_EQ(model.records()->getResourcePoints(1), 25);
    EXPECT_EQ(model.records()->getResourcePoints(2), 7);
    EXPECT_EQ(model.records()->getLevelAchievements()->getValue(0), 25);
    model.records()->getBonus(31)->points = 9;
    model.records()->resetResourcePoints();
    EXPECT_EQ(model.records()->getResourcePoints(1), 0);
    EXPECT_EQ(model.records()->getBonus(31)->points, 9); // bonuses keep their charge
    EXPECT_EQ(thrownText([&] { model.records()->addResourcePoints(31, 1); }),
              "cMeadowModel::addResourcePoints(): resource type was not found: type = 31");
    EXPECT_EQ(thrownText([&] { model.records()->getResourcePoints(5); }),
              "cMeadowModel::getResourcePoints(): resource type was not found: type = 5");
}

TEST(MeadowModel, BonusesChargeUpToTheirPriceAndAreSpent) {
    TestModel::ModelHold model;
    model.makeFixture();
    cGameResource& bear = *model.records()->getBonus(31); // price 50
    bear.points = 45;
    model.records()->addBonusPoints(31, 10);
    EXPECT_EQ(bear.points, 55);
    EXPECT_TRUE(bear.charged);
    model.records()->addBonusPoints(31, 10);
    EXPECT_EQ(bear.points, 50);
    EXPECT_TRUE(model.records()->useBonus(31));
    EXPECT_EQ(bear.points, 0);
    EXPECT_EQ(bear.uses, 1);
    bear.points = 50;
    EXPECT_TRUE(model.records()->payForBonus(31));
    EXPECT_EQ(bear.uses, 2);

    bear.points = 20;
    model.records()->addBonus(31);
    EXPECT_EQ(bear.points, 0);
    EXPECT_EQ(bear.available, 1);
}

TEST(MeadowModel, UnknownBonusesThrowTheirMessages) {
    TestModel::ModelHold model;
    model.makeFixture();
    EXPECT_EQ(thrownText([&] { model.records()->addBonus(1); }),
              "cMeadowModel::addBonus(): bonus with a given type was not found: type = 1");
    EXPECT_EQ(thrownText([&] { model.records()->addBonusPoints(99, 1); }),
              "cMeadowModel::addBonusPoints(): bonus type was not found: type = 99");
    EXPECT_EQ(thrownText([&] { model.records()->getBonus(98); }),
              "cMeadowModel::getBonus(): bonus with a given type was not found: type = 98");
    EXPECT_EQ(thrownText([&] { model.records()->useBonus(97); }),
              "cMeadowModel::getBonus(): bonus with a given type was not found: type = 97");
    EXPECT_EQ(thrownText([&] { model.records()->getObjectTypeForResource(1); }),
              "cMeadowModel::getObjectTypeForResource(): object that gives a needed resource was not found, resource "
              "type = 1");
}

TEST(MeadowModel, MapsBonusesAndObjectTypes) {
    TestModel::ModelHold model;
    model.makeFixture();
    EXPECT_TRUE(model.records()->isBonusType(41));
    EXPECT_FALSE(model.records()->isBonusType(1)); // a resource, not a bonus
    EXPECT_EQ(model.records()->getBonusTypeForObjectType(8), 41);
    EXPECT_EQ(model.records()->getBonusTypeForObjectType(1), -1);
    EXPECT_TRUE(model.records()->isBonusObjectType(9));
    EXPECT_FALSE(model.records()->isBonusObjectType(2));
    EXPECT_EQ(model.records()->getObjectTypeForResource(71), 11);
}

TEST(MeadowModel, OffersOneAvailableBonusPerCategory) {
    TestModel::ModelHold model;
    model.makeFixture();
    EXPECT_TRUE(model.records()->getAvailableBonuses().empty());
    model.records()->addBonus(11); // chicken, category 1
    model.records()->addBonus(31); // bear, category 1, greater type: replaces the chicken
    model.records()->addBonus(71);
    EXPECT_EQ(TestModel::ids(model.records()->getAvailableBonuses()), (std::vector<std::string>{"bear", "mixer"}));
}

TEST(MeadowModel, AVehicleBringsAFullyChargedBonus) {
    TestModel::ModelHold model;
    model.makeFixture();
    EXPECT_EQ(model.records()->chooseVehicleBonus(), nullptr);

    model.records()->addBonus(31);
    EXPECT_EQ(model.records()->chooseVehicleBonus(), model.records()->getBonus(31));
    EXPECT_EQ(model.records()->getBonus(31)->points, 50);

    model.records()->addBonus(41); // two offered: the less charged one
    model.records()->getBonus(31)->points = 10;
    model.records()->getBonus(41)->points = 5;
    EXPECT_EQ(model.records()->chooseVehicleBonus(), model.records()->getBonus(41));
    EXPECT_EQ(model.records()->getBonus(41)->points, 80);

    model.records()->addBonus(71); // three offered: a random one whose object type is not on the level
    model.records()->getLevelTypes() = {7, 8};
    EXPECT_EQ(model.records()->chooseVehicleBonus(), model.records()->getBonus(71));
    model.records()->getLevelTypes() = {7, 8, 11};
    EXPECT_EQ(model.records()->chooseVehicleBonus(), nullptr); // no candidate left
}

TEST(MeadowModel, AVehicleBonusIsDrawnWithTheGenerator) {
    TestModel::ModelHold model;
    model.makeFixture();
    model.records()->addBonus(31);
    model.records()->addBonus(41);
    model.records()->addBonus(71);
    Engine::randomSeed(5);
    std::vector<int32_t> candidates = {31, 41, 71};
    int32_t expected = candidates[size_t(Engine::randomNext() * 3 / 32768)];
    Engine::randomSeed(5);
    EXPECT_EQ(model.records()->chooseVehicleBonus()->type, expected);
}

} // namespace
