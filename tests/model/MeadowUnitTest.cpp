/*
 * Checks how a unit read from the fixture model lists its upgrades, moves through them, raises its
 * changed and restored signals, draws random phrases from the engine generator, finds upgrades by
 * group, forms its profile keys and clones itself, and how its phrases pass through the localised
 * strings. Most tests build a fresh model from the two fixture files, so units 0, 1 and 2 always
 * start at level 0. Upgrade 0 is a default entry with level 0, price 0 and object -1. The unit's
 * getters read the upgrade at its current level, so getPrice() gives 0 at level 0 and 100 at level
 * 1.
 */
#include "game/model/MeadowUnit.h"

#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "game/model/Signal.h"
#include "game/model/UnitsFeature.h"
#include "tests/model/ModelFixture.h"
#include "tests/support/FileServices.h"

#include <gtest/gtest.h>

using TestModel::thrownText;

namespace {

// Unit 0 has upgrades 0 to 2, so its maximum level is 2. Unit 2 has only the default upgrade, so
// its maximum is 0 and it has no next upgrade.
TEST(MeadowUnit, ReadsUpgradesAndPhrasesAfterTheDefaultOne) {
    auto model = TestModel::makeFixtureModel();
    cUnitsFeature& units = *model->getUnitsFeature();
    ASSERT_EQ(units.getUnitCount(), 3);
    cMeadowUnit& barn = *units.getUnit(0);
    EXPECT_EQ(barn.getIndex(), 0);
    EXPECT_FALSE(barn.isForbidden());
    EXPECT_EQ(barn.getLevel(), 0);
    EXPECT_EQ(barn.getMaxLevel(), 2);
    EXPECT_TRUE(barn.hasNextUpgrade());

    const cUnitUpgrade& none = barn.getUpgrade(0);
    EXPECT_EQ(none.level, 0);
    EXPECT_EQ(none.price, 0);
    EXPECT_EQ(none.object, -1);
    EXPECT_EQ(barn.getPrice(), 0);
    EXPECT_EQ(barn.getObjectType(), -1);

    // At level 0 the next upgrade is index 1, the first one read from the file.
    const cUnitUpgrade& first = barn.getNextUpgrade();
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.price, 100);
    EXPECT_EQ(first.object, 7);
    EXPECT_EQ(first.group, 0);
    EXPECT_EQ(first.name, L"Barn");
    EXPECT_EQ(first.description, L"A small barn");
    EXPECT_EQ(first.primaryPhrase, L"The barn is up!");
    EXPECT_EQ(first.regularPhrase, L"The barn keeps the hay dry.");
    EXPECT_EQ(first.randomPhrases, (std::vector<std::wstring>{L"Hay again?", L"Smells of summer."}));
    // An upgrade with no object in the file gets -1, the same value as the default upgrade.
    EXPECT_EQ(barn.getUpgrade(2).object, -1); // "object" left out

    cMeadowUnit& well = *units.getUnit(1);
    EXPECT_TRUE(well.isForbidden());
    EXPECT_TRUE(well.getUpgrade(1).randomPhrases.empty()); // "Phrases" without "Randoms"

    cMeadowUnit& fence = *units.getUnit(2);
    EXPECT_EQ(fence.getUpgradeCount(), 1);
    EXPECT_EQ(fence.getMaxLevel(), 0);
    EXPECT_FALSE(fence.hasNextUpgrade());
}

// upgrade() steps one level, takes the variant given and raises only the changed signal.
// setLevelAndVariant() jumps straight to a level and raises only the restored signal. Both pass
// the unit after its level has changed.
TEST(MeadowUnit, UpgradingMovesToTheNextUpgradeAndTellsListeners) {
    auto model = TestModel::makeFixtureModel();
    cMeadowUnit& barn = *model->getUnitsFeature()->getUnit(0);
    std::vector<std::string> heard;
    // The scoped connections are declared after heard, so they disconnect before heard is
    // destroyed, while the model outlives both.
    boost::signals2::scoped_connection changed = barn.m_changedSignal.connect(
        [&](cMeadowUnit* u) { heard.push_back("changed " + std::to_string(u->getLevel())); });
    boost::signals2::scoped_connection restored = barn.m_restoredSignal.connect(
        [&](cMeadowUnit* u) { heard.push_back("restored " + std::to_string(u->getLevel())); });
    // This moves from level 0 to level 1 with variant 2, and every getter below now reads upgrade
    // 1.
    barn.upgrade(2);
    EXPECT_EQ(barn.getLevel(), 1);
    EXPECT_EQ(barn.getVariant(), 2);
    EXPECT_EQ(barn.getName(), L"Barn");
    EXPECT_EQ(barn.getPrice(), 100);
    EXPECT_EQ(barn.getObjectType(), 7);
    EXPECT_EQ(barn.getPrimaryPhrase(), L"The barn is up!");
    // Jumping straight to level 2 switches the name to that upgrade's name.
    barn.setLevelAndVariant(2, 1);
    EXPECT_EQ(barn.getName(), L"Big barn");
    EXPECT_EQ(heard, (std::vector<std::string>{"changed 1", "restored 2"}));
}

// Each expected phrase is drawn as randomNext() * 2 / 32768 over the two phrases. Reseeding with
// the same value before each loop gives both loops the same sequence of numbers, so
// getRandomPhrase() must match all eight picks in order.
TEST(MeadowUnit, RandomPhrasesFollowTheGeneratorAndMayBeMissing) {
    auto model = TestModel::makeFixtureModel();
    cMeadowUnit& barn = *model->getUnitsFeature()->getUnit(0);
    EXPECT_EQ(barn.getRandomPhrase(), L""); // the default upgrade has none
    // The argument is the variant. The unit moves to level 1, whose upgrade has two random
    // phrases.
    barn.upgrade(0);
    Engine::randomSeed(11);
    std::vector<std::wstring> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back(barn.getUpgrade(1).randomPhrases[size_t(Engine::randomNext() * 2 / 32768)]);
    Engine::randomSeed(11);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(barn.getRandomPhrase(), expected[size_t(i)]);
}

// Upgrade 1 of the barn is in group 0 and upgrade 2 is in group 1. Group 5 holds no upgrade, so
// getUpgradeInGroup() throws a std::string that names the group.
TEST(MeadowUnit, GroupsKeysAndClones) {
    auto model = TestModel::makeFixtureModel();
    cMeadowUnit& barn = *model->getUnitsFeature()->getUnit(0);
    EXPECT_TRUE(barn.hasUpgradeInGroup(1));
    EXPECT_TRUE(barn.hasUpgradeInGroup(0));
    EXPECT_FALSE(barn.hasUpgradeInGroup(5));
    EXPECT_EQ(barn.getUpgradeInGroup(1).level, 2);
    EXPECT_EQ(thrownText([&] { barn.getUpgradeInGroup(5); }),
              "cMeadowUnit::getUpgradeInGroup(): there is no upgrade in this unit for a group: 5");
    // With only its default upgrade, the fence has no upgrade in group 0.
    EXPECT_FALSE(model->getUnitsFeature()->getUnit(2)->hasUpgradeInGroup(0));

    cMeadowUnit& fence = *model->getUnitsFeature()->getUnit(2);
    // The keys come from the index that was set, not from the unit's place in the list, so index 4
    // gives unit_lvl_4 and unit_var_4.
    fence.setIndex(4);
    EXPECT_EQ(fence.getLevelKey(), "unit_lvl_4");
    EXPECT_EQ(fence.getVariantKey(), "unit_var_4");

    barn.upgrade(1);
    int heard = 0;
    boost::signals2::scoped_connection changed = barn.m_changedSignal.connect([&](cMeadowUnit*) { ++heard; });
    // The clone starts at the barn's level 1 and keeps its own level, so upgrading the clone to 2
    // leaves the barn at 1.
    std::unique_ptr<cMeadowUnit> preview = barn.clone();
    preview->upgrade(-1);
    EXPECT_EQ(heard, 0); // the clone has no listeners
    EXPECT_EQ(preview->getLevel(), 2);
    EXPECT_EQ(barn.getLevel(), 1);
    EXPECT_EQ(preview->getId(), 0);
    EXPECT_EQ(preview->getName(), L"Big barn");
    // Index 3 is past the three upgrades. The clone is now at level 2, its maximum, so a further
    // upgrade throws as well.
    EXPECT_EQ(thrownText([&] { preview->getUpgrade(3); }), "cMeadowUnit::getUpgrade(): wrong upgrade index: 3");
    EXPECT_EQ(thrownText([&] { preview->upgrade(-1); }), "cMeadowUnit::upgrade(): there is no next upgrade for unit 0");
}

// Phrases are translated when the model is built from the game's files. The primary phrase and the
// first random phrase have entries in sys/strings.xml and change. The regular phrase and the
// second random phrase have none and stay as written.
TEST(MeadowUnit, PhrasesAreTranslatedThroughTheLocalisedStrings) {
    TestSupport::FileServices services;
    TestModel::writeModelFile(services, "GameModel.xml");
    TestModel::writeModelFile(services, "GameLevels.xml");
    services.writeData("sys/strings.xml", "<Strings><s><text>The barn is up!</text><translation>Die Scheune steht!"
                                          "</translation></s><s><text>Hay again?</text><translation>Schon wieder Heu?"
                                          "</translation></s></Strings>");
    services.start();
    {
        // The strings object is made before the model, and both sit inside a block so they are
        // destroyed before services.stop().
        Engine::cStrings strings;
        cMeadowModel model;
        const cUnitUpgrade& barn = model.getUnitsFeature()->getUnit(0)->getUpgrade(1);
        EXPECT_EQ(barn.primaryPhrase, L"Die Scheune steht!");
        EXPECT_EQ(barn.regularPhrase, L"The barn keeps the hay dry.");
        EXPECT_EQ(barn.randomPhrases, (std::vector<std::wstring>{L"Schon wieder Heu?", L"Smells of summer."}));
        EXPECT_EQ(barn.name, L"Barn"); // names are shown through the labels' own translation
    }
    services.stop();
}

} // namespace
