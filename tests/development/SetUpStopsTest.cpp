// A map or a board screen whose set-up stops (a shipped file missing, damaged or unreadable) is
// deleted on the way out without writing anything of the player's it had not read.

#include "game/development/DevelopmentView.h"

#include "engine/core/ExceptionLog.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "game/shell/ScreenSwitcher.h"
#include "tests/development/DevelopmentFixture.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

using TestMap::DevelopmentFixture;

using DevelopmentViewTest = DevelopmentFixture;

namespace {

// A player at level 12 with two buildings and a level save, written out: what a map that failed
// must leave as it found it.
struct PlayerFiles {
    std::map<std::string, int32_t> ints;
    std::map<std::string, std::string> files;
};

PlayerFiles writePlayerWithProgress(TestSupport::UiHarness& ui, const std::string& savePath) {
    Engine::gIntProps["NextAvailableLevel"] = 12;
    Engine::gIntProps["money"] = 340;
    Engine::gIntProps["MatchedObjects"] = 900;
    Engine::gIntProps["unit_lvl_0"] = 1;
    Engine::gIntProps["unit_lvl_4"] = 1;
    Engine::gIntProps["HasBinarySave"] = 1;
    Engine::gIntProps["BinarySaveLevel"] = 12;
    Engine::gIntProps["PersonagePoint"] = 3;
    Engine::getProfileManager()->save();
    ui.folders().writeUser(savePath, "the board of level 12");
    PlayerFiles player{Engine::gIntProps, {}};
    const std::string folder = ui.folders().userPath("profiles");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        player.files[entry.path().filename().string()] = TestSupport::readFileBytes(entry.path().string());
    return player;
}

void expectPlayerAsBefore(TestSupport::UiHarness& ui, const PlayerFiles& before) {
    EXPECT_EQ(Engine::gIntProps, before.ints);
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ui.folders().userPath("profiles")))
        files[entry.path().filename().string()] = TestSupport::readFileBytes(entry.path().string());
    for (const auto& [name, bytes] : before.files)
        EXPECT_TRUE(files[name] == bytes) << name << " was written";
    EXPECT_EQ(files.size(), before.files.size());
}

struct DamagedMapFile {
    const char* name;
    const char* file;
    // Empty: the file is not there.
    std::string bytes;
};

void PrintTo(const DamagedMapFile& damaged, std::ostream* out) {
    *out << damaged.name;
}

class MapOpeningStops : public DevelopmentFixture, public ::testing::WithParamInterface<DamagedMapFile> {};

int32_t intOr(const std::map<std::string, int32_t>& table, const char* key, int32_t fallback) {
    auto it = table.find(key);
    return it == table.end() ? fallback : it->second;
}

std::string bytesIfThere(const std::string& path) {
    return std::filesystem::exists(path) ? TestSupport::readFileBytes(path) : std::string();
}

} // namespace

// A shipped file the map reads as it opens is missing or damaged: the opening stops before the
// board model has read the player's progress, and the map, deleted on the way out, writes
// nothing of the player's: neither its model's zeros nor a board.
TEST_P(MapOpeningStops, AndTheMapWritesNothingOfThePlayers) {
    const DamagedMapFile& damaged = GetParam();
    damagedFiles[damaged.file] = damaged.bytes;
    start();
    const PlayerFiles before = writePlayerWithProgress(ui, map->getSaveFilePath());
    std::string error = "no error";
    try {
        map->open();
    } catch (...) {
        error = Engine::describeException(std::current_exception());
    }
    EXPECT_NE(error.find(Engine::lowerCaseNarrow(damaged.file)), std::string::npos) << error;
    map.reset();
    expectPlayerAsBefore(ui, before);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedFiles, MapOpeningStops,
    ::testing::Values(DamagedMapFile{"ModelMissing", "Meadow/Model/GameModel.xml", ""},
                      DamagedMapFile{"HeroineMissing", "Meadow/View/Pimbrel.xml", ""},
                      DamagedMapFile{"HeroineCutShort", "Meadow/View/Pimbrel.xml",
                                     TestMap::shippedBytes("Meadow/View/Pimbrel.xml").substr(0, 300)},
                      DamagedMapFile{"BuildingMissing", "Meadow/View/buildings/bakery_house.xml", ""},
                      DamagedMapFile{"BuildingGarbled", "Meadow/View/buildings/bakery_house.xml",
                                     std::string(200, '\x7f')}),
    [](const ::testing::TestParamInfo<DamagedMapFile>& info) { return std::string(info.param.name); });

// The board screen's set-up stops (a file of it cannot be read) on a fresh level, on a resumed
// save and after the save was declined: the way out saves no board the player never had, the save
// stays as the player left it and the player's file says whether it is there.
TEST_F(DevelopmentViewTest, ABoardScreenWhoseSetUpStoppedSavesNoBoard) {
    enum eStart { FRESH, RESUMED, DECLINED };
    start();
    for (const eStart how : {FRESH, RESUMED, DECLINED}) {
        SCOPED_TRACE(how == FRESH ? "a fresh level" : how == RESUMED ? "a resumed save" : "a declined save");
        openFromMenu();
        if (how != FRESH) {
            const int closes = menu.closes;
            playNextLevel();
            map->setLevelRunning(false);
            map->goToMainMenu();
            ASSERT_TRUE(stepUntil([&] { return menu.closes == closes + 1; }));
            openFromMenu();
            ASSERT_NE(map->getSavedLevelPrompt(), nullptr);
        }
        if (how == DECLINED)
            map->onSavedLevelNo();
        const int32_t savedLevel = intOr(Engine::gIntProps, "BinarySaveLevel", -1);
        const std::string savePath = ui.folders().userPath(map->getSaveFilePath());
        const std::string saved = bytesIfThere(savePath);
        ASSERT_EQ(saved.empty(), how != RESUMED);
        factory.initFailure = "the board's layout cannot be read";
        if (how == RESUMED)
            map->onSavedLevelYes();
        else
            map->onNextLevelClicked();
        EXPECT_ANY_THROW(stepUntil([&] { return map->getLevelScreen() != nullptr; }));
        // The program ends there: its switch goes with it.
        for (Engine::IFrameWidget* widget : Engine::tWidgetSet(Engine::getLiveWidgets()))
            if (auto* switcher = dynamic_cast<cScreenSwitcher*>(widget); switcher && Engine::isWidgetAlive(switcher))
                delete switcher;
        map.reset();
        EXPECT_EQ(bytesIfThere(savePath), saved);
        EXPECT_EQ(intOr(Engine::gIntProps, "HasBinarySave", 0), how == RESUMED ? 1 : 0);
        EXPECT_EQ(intOr(Engine::gIntProps, "BinarySaveLevel", -1), savedLevel);
        factory.initFailure.clear();
        ui.steps(2);
        map = std::make_unique<cDevelopmentView>(nullptr, false);
        map->setMainMenu(&menu);
    }
}
