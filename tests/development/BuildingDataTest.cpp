// The 26 shipped building files under the shipped atlases and sound table: each loads at every
// level of the shipped model and every variant, as a restored skin and as a drop-in whose parts
// fall, overlap in time and land where the skin stands; every picture they name is packed, every
// sound id is in the game's sound table, and each stands on its point of docs/map-plan.md.

#include "engine/core/WidgetSets.h"
#include "engine/gui/Panel.h"
#include "game/development/AnimationSet.h"
#include "game/development/DropAnimation.h"
#include "game/development/UnitView.h"
#include "game/development/UpgradeVariant.h"
#include "game/model/ModelRecords.h"
#include "game/model/UnitsFeature.h"
#include "tests/development/BuildingFixture.h"
#include "tests/support/ShippedAtlases.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <regex>
#include <set>

using TestBuildings::BuildingFixture;

namespace {

// Reads a file as bytes from the shipped data folder; name is relative to MEADOW_DATA_DIR.
std::string shipped(const std::string& name) {
    return TestSupport::readFileBytes(std::string(MEADOW_DATA_DIR) + "/" + name);
}

// Collects the first capture group of each match, so the pattern needs a group and repeats
// collapse: two <Name>a</Name> entries give the single name a.
std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

} // namespace

class BuildingDataTest : public BuildingFixture {
protected:
    // Copies the shipped atlases and all 26 building files into the harness under their own names
    // before ui.start, so the views load them as they are shipped. It builds the root panel as
    // BuildingFixture::start does, but makes the shipped model and no controller.
    void startShipped() {
        for (const std::string& name : TestSupport::shippedAtlasFiles(MEADOW_DATA_DIR))
            ui.writeFile(name, shipped(name));
        for (int id = 0; id < 26; ++id)
            ui.writeFile(cUnitView::getXmlFilePath(id), shipped(cUnitView::getXmlFilePath(id)));
        ui.start();
        root = std::make_unique<Engine::cPanel>(nullptr);
        root->show();
        root->enable();
        screen.widget = root.get();
        model.makeShipped();
    }
};

// Reads the shipped files directly and never starts the UI.
TEST_F(BuildingDataTest, EveryPictureAndSoundTheBuildingsNameExists) {
    std::set<std::string> packed;
    for (const std::string& atlas : TestSupport::shippedAtlasFiles(MEADOW_DATA_DIR))
        if (atlas.size() > 4 && atlas.compare(atlas.size() - 4, 4, ".xml") == 0 && atlas != "atlases.xml") {
            const std::set<std::string> names = matches(shipped(atlas), std::regex("<Name>([^<]+)</Name>"));
            packed.insert(names.begin(), names.end());
        }
    // Each id attribute in the game's sound table counts as a known sound.
    const std::set<std::string> soundIds =
        matches(shipped("Meadow/Sounds/GameSounds.xml"), std::regex("id=\"([^\"]+)\""));
    // One row of the map plan table: the building id, a lowercase name, then three numbers, of
    // which the first must be the building's point. For instance, the row "| 5 | well | 12 | 30 |
    // 40 |" requires unit 5's file to contain point="12".
    const std::regex point(R"(\| (\d+) \| [a-z ]+ \| (\d+) \| (\d+) \| (\d+) \|)");
    const std::string plan = TestSupport::readFileBytes(std::string(MEADOW_DOCS_DIR) + "/map-plan.md");
    int planned = 0;
    for (auto it = std::sregex_iterator(plan.begin(), plan.end(), point); it != std::sregex_iterator(); ++it) {
        const std::string text = shipped(cUnitView::getXmlFilePath(std::stoi((*it)[1])));
        EXPECT_NE(text.find("point=\"" + std::string((*it)[2]) + "\""), std::string::npos) << (*it)[1];
        ++planned;
    }
    // One row for each of the 26 buildings.
    EXPECT_EQ(planned, 26);
    for (int id = 0; id < 26; ++id) {
        const std::string file = cUnitView::getXmlFilePath(id);
        const std::string text = shipped(file);
        for (const std::string& picture : matches(text, std::regex("Picture=\"([^\"]+)\"")))
            EXPECT_TRUE(packed.count(picture)) << file << ": " << picture;
        // Both the unit sound and each animation set's voice have to be ids in the sound table.
        for (const std::regex& key : {std::regex("unit_sound=\"([^\"]*)\""), std::regex("voice_id=\"([^\"]+)\"")})
            for (const std::string& id : matches(text, key))
                EXPECT_TRUE(soundIds.count(id)) << file << ": " << id;
    }
}

TEST_F(BuildingDataTest, EveryBuildingLoadsAtEveryLevelAndVariantRestoredAndDroppedIn) {
    startShipped();
    cUnitsFeature& units = *model.records()->getUnitsFeature();
    ASSERT_EQ(units.getUnitCount(), 26);
    for (int id = 0; id < 26; ++id) {
        cMeadowUnit* unit = units.getUnit(id);
        // Made with new and released through deleteWidgetLater once all its levels are checked;
        // the step after it lets the deferred delete run.
        auto* view = new cUnitView(&screen, unit);
        EXPECT_EQ(view->getPoint(), id);
        EXPECT_FALSE(view->getUnitSound().empty()) << id;
        // One upgrade icon for each level.
        EXPECT_EQ(int(view->getUpgradeIcons().size()), unit->getMaxLevel()) << id;
        for (int level = 1; level <= unit->getMaxLevel(); ++level)
            for (int variant = 0; variant < 3; ++variant) {
                const std::string where =
                    std::to_string(id) + " level " + std::to_string(level) + " variant " + std::to_string(variant);
                // Setting the level directly restores the variant as a standing skin with no
                // falling parts.
                unit->setLevelAndVariant(level, variant);
                cUpgradeVariant* restored = view->getCurrentVariant();
                ASSERT_NE(restored, nullptr) << where;
                ASSERT_FALSE(restored->getSkins().empty()) << where;
                EXPECT_NE(restored->getSkins()[0]->getPicture(), nullptr) << where;
                EXPECT_TRUE(restored->getParts().empty()) << where;
                EXPECT_GT(restored->getWorkTime(), 0) << where;
                // Where the restored skin stands; each dropped part has to land exactly here.
                const Engine::cVector2 at = restored->getPosition();

                // Stepping back one level and upgrading reaches the same variant through an
                // upgrade, which is the path that drops it in part by part.
                unit->setLevelAndVariant(level - 1, 0);
                unit->upgrade(variant);
                cUpgradeVariant* dropping = view->getCurrentVariant();
                const std::vector<cDropAnimation*> parts = dropping->getParts();
                // At least two parts, so that the overlap check below means something.
                ASSERT_GE(parts.size(), 2u) << where;
                // Start times must not decrease in the order the parts are listed.
                float lastStart = 0;
                for (cDropAnimation* part : parts) {
                    EXPECT_NE(part->getPicture(), nullptr) << where;
                    EXPECT_EQ(part->getDstPos(), at) << where;
                    EXPECT_GE(part->getTime(), lastStart) << where;
                    lastStart = part->getTime();
                }
                // Every part shows: each starts while an earlier one still falls.
                int frames = 0;
                size_t most = 0;
                // The 200-frame cap makes a drop that never ends fail instead of hang.
                while (view->isDropping() && frames < 200) {
                    ui.step();
                    ++frames;
                    // The most parts in the air at once; two or more shows that each part starts
                    // before the one before it has landed.
                    most = std::max(most, dropping->getFallingParts().size());
                }
                EXPECT_FALSE(view->isDropping()) << where;
                EXPECT_GE(most, 2u) << where;
                EXPECT_TRUE(dropping->isVisible()) << where;
                EXPECT_TRUE(dropping->getParts().empty()) << where;
                // rfind(..., 0) == 0 is a prefix test; the screen should be asked for one dust
                // effect per part.
                EXPECT_EQ(std::count_if(screen.log.begin(), screen.log.end(),
                                        [](const std::string& line) { return line.rfind("dust", 0) == 0; }),
                          int(parts.size()))
                    << where;
                // Cleared so the next variant's dust count starts from zero.
                screen.log.clear();
            }
        Engine::deleteWidgetLater(view);
        ui.step();
    }
}
