/*
 * Checks how the units feature spends resource points on upgrades, moves the current group on once
 * a group's upgrades are bought, unlocks object types and charges bonuses, orders the upgrade
 * targets, and keeps unit levels and variants in the profile. Each test starts from the fixture
 * model with 1000 points of resource 1 and an empty table of integer profile properties. TearDown
 * empties that table again, so no test sees the keys written by another.
 */
#include "game/model/UnitsFeature.h"
#include "game/model/ModelRecords.h"
#include "tests/model/ModelHold.h"
#include "tests/model/XmlFixture.h"

#include "engine/core/ProfileManager.h"
#include "game/model/Signal.h"

#include <gtest/gtest.h>

using TestModel::thrownText;

namespace {

struct UnitsFeature : ::testing::Test {
    void SetUp() override {
        model.makeFixture();
        units = model.records()->getUnitsFeature();
        // All prices in these tests come out of resource 1. From 1000, the barn's first upgrade at
        // 100 leaves 900.
        model.records()->addResourcePoints(1, 1000);
        Engine::gIntProps.clear();
    }
    void TearDown() override { Engine::gIntProps.clear(); }

    TestModel::ModelHold model;
    cUnitsFeature* units = nullptr;
};

// upgradeUnit() returns false while the current group is still open and true when the purchase
// moves the group on, as the three calls here show.
TEST_F(UnitsFeature, BuyingAnUpgradePaysAndUnlocksItsObjectAndBonus) {
    cModelRecords& records = *model.records();
    EXPECT_FALSE(units->isUnitUpgraded(0));
    EXPECT_FALSE(units->upgradeUnit(units->getUnit(0), 1)); // the well's group-0 upgrade is still missing
    EXPECT_TRUE(units->isUnitUpgraded(0));
    EXPECT_EQ(records.getResourcePoints(1), 900);
    EXPECT_EQ(records.getBonus(31)->available, 1); // the bear charged by object type 7
    EXPECT_EQ(records.getAllowedTypes(), (std::vector<int32_t>{1, 2, 3, 4, 7}));
    EXPECT_EQ(records.getUnlockedTypes(), (std::vector<int32_t>{7}));
    EXPECT_EQ(records.getCurrentGroup(), 0);

    // The well's upgrade costs 60 (900 to 840), and its type 5 joins the unlocked list after 7.
    EXPECT_TRUE(units->buyUpgrade(units->getUnit(1), 0)); // completes group 0
    EXPECT_EQ(records.getCurrentGroup(), 1);
    EXPECT_EQ(records.getResourcePoints(1), 840);
    EXPECT_EQ(records.getUnlockedTypes(), (std::vector<int32_t>{7, 5}));

    // The big barn costs 250 (840 to 590).
    EXPECT_TRUE(units->upgradeUnit(units->getUnit(0), 2)); // the big barn completes group 1
    EXPECT_EQ(records.getCurrentGroup(), 2);
    EXPECT_EQ(records.getResourcePoints(1), 590);
    EXPECT_EQ(records.getUnlockedTypes().size(), 2u); // the big barn brings no object
}

// After the reset to zero, the well's price of 60 is still taken and leaves -60.
TEST_F(UnitsFeature, APurchaseDoesNotCheckTheBalance) {
    model.records()->resetResourcePoints();
    units->upgradeUnit(units->getUnit(1), 0);
    EXPECT_EQ(model.records()->getResourcePoints(1), -60);
}

// The fence has only its default upgrade, so the unit itself throws and its level stays 0.
TEST_F(UnitsFeature, AUnitWithoutAFurtherUpgradeCannotBeBought) {
    EXPECT_EQ(thrownText([&] { units->upgradeUnit(units->getUnit(2), 0); }),
              "cMeadowUnit::upgrade(): there is no next upgrade for unit 2");
    EXPECT_EQ(units->getUnit(2)->getLevel(), 0);
}

// A group that no upgrade belongs to, such as 9, counts as complete, while group 0 still has
// upgrades to buy.
TEST_F(UnitsFeature, AGroupWithoutUpgradesIsComplete) {
    model.records()->setCurrentGroup(9);
    EXPECT_TRUE(units->isGroupComplete());
    model.records()->setCurrentGroup(0);
    EXPECT_FALSE(units->isGroupComplete());
}

// There is one target for each non-default upgrade. Unreached targets come first, ordered by group
// and then by price: Well at 60 and Barn at 100 in group 0, then Big barn in group 1. Reached
// targets follow, ordered by price, so after all purchases the order is Well, Barn, Big barn.
TEST_F(UnitsFeature, TargetsListTheUnreachedByGroupAndPriceThenTheReachedByPrice) {
    auto names = [&] {
        std::vector<std::wstring> result;
        for (const auto& target : units->getUnitLevelTargets())
            result.push_back(target.second->name);
        return result;
    };
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Well", L"Barn", L"Big barn"}));
    units->upgradeUnit(units->getUnit(1), 0);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Barn", L"Big barn", L"Well"}));
    units->upgradeUnit(units->getUnit(0), 0);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Big barn", L"Well", L"Barn"}));
    EXPECT_FALSE(units->isFullyUpgraded());
    units->upgradeUnit(units->getUnit(0), 0);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Well", L"Barn", L"Big barn"}));
    // isFullyUpgraded() turns true only once the last target, the big barn, is reached.
    EXPECT_TRUE(units->isFullyUpgraded());
}

// For each upgraded unit, addUnitBonuses() makes the bonus tied to its current object available.
// Bonus 31 becomes available and its points fall from 20 to 0.
TEST_F(UnitsFeature, UpgradedUnitsOfferTheirBonuses) {
    cModelRecords& records = *model.records();
    records.getBonus(31)->points = 20;
    units->getUnit(0)->setLevel(1);
    units->getUnit(1)->setLevel(1); // the well's object 5 has no bonus
    units->addUnitBonuses();
    EXPECT_EQ(records.getBonus(31)->available, 1);
    EXPECT_EQ(records.getBonus(31)->points, 0);
    EXPECT_EQ(records.getBonus(41)->available, 0);
}

// saveProgress() writes each unit's level and variant under its keys. A second model's
// loadProgress() restores them and raises unit 0's restored signal once, with the saved variant 2.
TEST_F(UnitsFeature, KeepsLevelsAndVariantsInTheProfile) {
    units->upgradeUnit(units->getUnit(0), 2);
    units->saveProgress();
    EXPECT_EQ(Engine::gIntProps["unit_lvl_0"], 1);
    EXPECT_EQ(Engine::gIntProps["unit_var_0"], 2);
    EXPECT_EQ(Engine::gIntProps["unit_lvl_2"], 0);

    TestModel::ModelHold other;

    other.makeFixture();

    cModelRecords& otherRecords = *other.records();
    std::vector<int> restored;
    boost::signals2::scoped_connection connection =
        otherRecords.getUnitsFeature()->getUnit(0)->m_restoredSignal.connect(
            [&](cMeadowUnit* unit) { restored.push_back(unit->getVariant()); });
    otherRecords.getUnitsFeature()->loadProgress();
    EXPECT_EQ(otherRecords.getUnitsFeature()->getUnit(0)->getLevel(), 1);
    EXPECT_EQ(restored, (std::vector<int>{2}));
    EXPECT_EQ(otherRecords.getUnitsFeature()->getUnit(1)->getLevel(), 0);
}

// Out-of-range levels are clamped. 9 becomes the barn's maximum of 2, and -4 becomes 0 for the
// well even though it was at level 1. The clamped level also selects the current upgrade, so the
// barn's name reads Big barn.
TEST_F(UnitsFeature, LevelsReadFromTheProfileAreClampedToTheUpgrades) {
    Engine::gIntProps["unit_lvl_0"] = 9;
    Engine::gIntProps["unit_lvl_1"] = -4;
    Engine::gIntProps["unit_lvl_2"] = 3;
    units->getUnit(1)->setLevel(1);
    units->loadProgress();
    EXPECT_EQ(units->getUnit(0)->getLevel(), 2);
    EXPECT_EQ(units->getUnit(0)->getName(), L"Big barn");
    EXPECT_EQ(units->getUnit(1)->getLevel(), 0);
    EXPECT_EQ(units->getUnit(2)->getLevel(), 0);
}

} // namespace
