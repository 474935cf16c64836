// No damaged or missing file of the user folder locks a player out or costs progress another file
// holds: the whole program on the shipped data starts on a user folder where a player has played
// (a level won, money earned, a level left half-way, the editor's levels file beside the shipped
// one) with one file truncated, emptied, filled with garbage or deleted. The program comes up,
// the player's progress that other files hold is there, the damaged file is kept as
// "<name>.bad" where it held something, and error.log names it. Files whose use another file
// decides (the level save, which the player's file offers) outlive a level left half-way.

#include "tests/app/PlayedUserFolder.h"

#include "engine/core/ProfileManager.h"
#include "game/development/DevelopmentView.h"
#include "game/model/MeadowModel.h"
#include "tests/app/EndToEndPlayer.h"
#include "tests/support/FileServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

using EndToEnd::GameRun;
using EndToEnd::ScriptedPlayer;

namespace {

using namespace UserFiles;

// And for XML files, two that parse but cannot be used: a "copy" from a file that is not there,
// and one from the file itself; UNPLAYABLE: the levels file reads, but no level of it can be set
// up (cell type 15); PAST_SHIPPED: the levels file has one level more than the shipped one, which
// cannot be set up, and the player's file names it as the next level.
enum eDamage { TRUNCATED, EMPTY, GARBAGE, DELETED, COPY_MISSING, COPY_ITSELF, UNPLAYABLE, PAST_SHIPPED };

const char* const DAMAGE_NAMES[] = {"truncated",
                                    "empty",
                                    "garbage",
                                    "deleted",
                                    "copy of a missing file",
                                    "copy of itself",
                                    "unplayable",
                                    "one unplayable level past the shipped ones"};

const int32_t SHIPPED_LEVELS = 100;

class DamagedUserFilesTest : public ::testing::TestWithParam<eKind> {
protected:
    // The played folder with the file of this kind damaged; returns the damaged bytes.
    std::string damage(eDamage how) {
        const PlayedFolder& played = PlayedFolder::get();
        fs::create_directories(userFolder());
        // Over what an earlier run left: the copies it set aside stay.
        fs::copy(played.path(), userFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path file = userPath(fileOf(GetParam()));
        const std::string whole = TestSupport::readFileBytes(file.string());
        std::string bytes;
        switch (how) {
        case TRUNCATED:
            bytes = whole.substr(0, whole.size() / 2);
            break;
        case EMPTY:
            break;
        case GARBAGE:
            bytes = garbageBytes();
            break;
        case DELETED:
            fs::remove(file);
            return bytes;
        case COPY_MISSING:
            bytes = "<?xml version=\"1.0\"?><File copy=\"nosuch.xml|a\"/>";
            break;
        case COPY_ITSELF:
            bytes = "<?xml version=\"1.0\"?><File copy=\"" + fileOf(GetParam()) + "|a\"/>";
            break;
        case UNPLAYABLE:
            bytes = std::regex_replace(TestSupport::readFileBytes(MEADOW_DATA_DIR "/Meadow/Model/GameLevels.xml"),
                                       std::regex("cells=\"[0-9]+"), "cells=\"15");
            break;
        case PAST_SHIPPED:
            bytes = TestSupport::readFileBytes(MEADOW_DATA_DIR "/Meadow/Model/GameLevels.xml");
            bytes.insert(bytes.rfind("</Levels>"),
                         "<Level size=\"2 1\"><Rows><Row cells=\"15_1\" objects=\"0_0\"/></Rows></Level>\n");
            setPlayerInt(userPath(fileOf(PLAYER_FILE)), "NextAvailableLevel", SHIPPED_LEVELS);
            break;
        }
        TestSupport::writeFileBytes(file.string(), bytes);
        return bytes;
    }

    fs::path userPath(const std::string& name) const {
        // The game's folder under the user folder's base, as the program names it.
        return fs::path(userFolder()) / "Meadow" / name;
    }
    std::string userFolder() const { return m_home.file("user"); }
    // The files of the player "Anna" that no run may lose: where each is to be found, with its bytes.
    std::map<std::string, std::string> keptFiles(eKind kind) const {
        std::map<std::string, std::string> files;
        const std::string save = readIfThere(userPath("profiles/00000001.save"));
        if (kind == PLAYER_LIST) {
            files["profiles/00000001.xml"] = readIfThere(userPath("profiles/00000001.xml"));
            files["profiles/00000001.save"] = save;
        }
        // Only the player's file offers the save: without it, it goes aside before another is written.
        if (kind == PLAYER_FILE)
            files["profiles/00000001.save.bad"] = save;
        return files;
    }
    void expectKept(const std::map<std::string, std::string>& files, const char* when) const {
        for (const auto& [name, bytes] : files)
            EXPECT_EQ(readIfThere(userPath(name)), bytes) << name << " " << when;
    }

    TestSupport::TempFolder m_home;
};

TEST_P(DamagedUserFilesTest, TheGameStartsAndKeepsWhatOtherFilesHold) {
    const PlayedFolder& played = PlayedFolder::get();
    ASSERT_EQ(played.failure(), "") << "the played folder could not be made";
    const Progress& progress = played.progress();
    const eKind kind = GetParam();
    const std::string name = fileOf(kind);
    std::vector<eDamage> damages = {TRUNCATED, EMPTY, GARBAGE, DELETED};
    if (kind != LEVEL_SAVE)
        damages.insert(damages.end(), {COPY_MISSING, COPY_ITSELF});
    if (kind == USER_LEVELS)
        damages.insert(damages.end(), {UNPLAYABLE, PAST_SHIPPED});
    for (eDamage how : damages) {
        SCOPED_TRACE(name + " " + DAMAGE_NAMES[how]);
        fs::remove_all(userFolder());
        const std::string bytes = damage(how);
        const size_t logged = readIfThere("error.log").size();
        const std::map<std::string, std::string> kept = keptFiles(kind);
        {
            GameRun run(userFolder());
            ScriptedPlayer player(run);
            ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
            if (kind == PLAYER_LIST) {
                // A new player, who never touches the files of the player the list named.
                ASSERT_TRUE(player.newPlayerDialogShown()) << player.describe();
                ASSERT_TRUE(player.createPlayer(L"Robin")) << player.describe();
                EXPECT_EQ(Engine::getProfileManager()->getCurrentProfileId(), "00000002");
                ASSERT_TRUE(player.startFromMenu()) << player.describe();
            } else {
                ASSERT_TRUE(player.menuShown()) << "the player is known: " << player.describe();
                EXPECT_EQ(Engine::getProfileManager()->getCurrentProfileId(), "00000001");
                ASSERT_TRUE(player.startFromMenu()) << player.describe();
                if (how == UNPLAYABLE || how == PAST_SHIPPED) {
                    // The save resumes without the levels file: the next level is set up from it.
                    ASSERT_TRUE(player.answerSavedLevel(false)) << player.describe();
                    ASSERT_TRUE(player.playNextLevel()) << player.describe();
                } else if (player.savedLevelOffered()) {
                    // Offered while the player's file names it and the save is there.
                    ASSERT_TRUE(player.answerSavedLevel(true)) << player.describe();
                }
            }
            ASSERT_TRUE(player.boardReady()) << player.describe();
            cMeadowModel* model = player.mapView()->getModel();
            EXPECT_EQ(model->getLevelCount(), SHIPPED_LEVELS);
            if (kind == PLAYER_LIST || kind == PLAYER_FILE) {
                // The progress was in the damaged file, or belongs to the player it named.
                EXPECT_EQ(model->getCurrentLevel(), 0);
            } else if (how == PAST_SHIPPED) {
                // Past the shipped levels, the player goes on at the last one.
                EXPECT_EQ(model->getCurrentLevel(), SHIPPED_LEVELS - 1);
                EXPECT_EQ(model->getNextLevelNumber(), SHIPPED_LEVELS - 1);
            } else {
                EXPECT_EQ(model->getNextLevelNumber(), progress.nextLevel);
                EXPECT_EQ(model->getResourcePoints(1), progress.levelMoney);
                EXPECT_EQ(model->getCurrentLevel(), kind == LEVEL_SAVE ? progress.nextLevel : progress.savedLevel)
                    << "the saved level is resumed while its file is whole";
            }
            expectKept(kept, "while the game runs");
            if (!kept.empty()) {
                // Before a move: a move or two may win the first level.
                ASSERT_TRUE(player.leaveLevelForMenu()) << player.describe();
                expectKept(kept, "after a level left half-way");
            }
        }
        if (kind == PLAYER_LIST)
            expectKept(kept, "after the game");
        if (how != EMPTY && how != DELETED) {
            EXPECT_EQ(readIfThere(userPath(name + ".bad")), bytes) << "kept beside as .bad";
        }
        const std::string log = readIfThere("error.log").substr(logged);
        if (kind == PLAYER_FILE) {
            EXPECT_NE(log.find("profiles/00000001.save\" of player \"Anna\" goes with the player's properties, "
                               "which are lost (\"" +
                               userPath(name).string() + "\" is missing or was set aside): it is set aside as \"" +
                               userPath("profiles/00000001.save.bad").string() + "\""),
                      std::string::npos)
                << log;
        }
        if (kind == LEVEL_SAVE && how != DELETED) {
            // An empty save leaves no copy, and the log says so.
            EXPECT_NE(
                log.find(userPath(name).string() + (how == EMPTY ? "\" is empty and is removed: "
                                                                 : "\" cannot be resumed and is set aside as \"")),
                std::string::npos)
                << log;
        }
        if (how == UNPLAYABLE || how == PAST_SHIPPED) {
            const int32_t level = how == PAST_SHIPPED ? SHIPPED_LEVELS : progress.savedLevel;
            EXPECT_NE(log.find(name + "\" is refused and set aside as \""), std::string::npos) << log;
            EXPECT_NE(log.find("level " + std::to_string(level) + " cannot be set up"), std::string::npos) << log;
            if (how == PAST_SHIPPED) {
                EXPECT_NE(log.find("The next level 100 is past the last shipped level; 99 is next"), std::string::npos)
                    << log;
                EXPECT_NE(log.find("Level 100 is past the last shipped level; level 99 is played"), std::string::npos)
                    << log;
            }
        } else if (how != DELETED) {
            EXPECT_NE(log.find(name), std::string::npos) << "error.log names the file: " << log;
        } else if (kind == PLAYER_LIST) {
            EXPECT_NE(log.find("00000001.*\" belong to no player of the list and are kept"), std::string::npos) << log;
        }
    }
}

// A file damaged again after a copy of it was set aside: the second copy goes beside the first,
// which may be all that is left of the player's progress, and the log names it. The levels file
// goes aside the second time because the model cannot set up its level.
TEST_P(DamagedUserFilesTest, ASecondDamageKeepsTheFirstCopy) {
    ASSERT_EQ(PlayedFolder::get().failure(), "") << "the played folder could not be made";
    const eKind kind = GetParam();
    const std::string name = fileOf(kind);
    const eDamage damages[] = {GARBAGE, kind == USER_LEVELS ? UNPLAYABLE : TRUNCATED};
    // Where the player's file goes, the level save it offered goes with it, each time.
    const std::string save = readIfThere(fs::path(PlayedFolder::get().path()) / "Meadow/profiles/00000001.save");
    fs::remove_all(userFolder());
    std::vector<std::string> kept;
    for (eDamage how : damages) {
        SCOPED_TRACE(name + " " + DAMAGE_NAMES[how]);
        kept.push_back(damage(how));
        const size_t logged = readIfThere("error.log").size();
        {
            GameRun run(userFolder());
            ScriptedPlayer player(run);
            ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
            if (player.newPlayerDialogShown()) {
                ASSERT_TRUE(player.createPlayer(L"Robin")) << player.describe();
            }
            ASSERT_TRUE(player.startFromMenu()) << player.describe();
            if (player.savedLevelOffered()) {
                ASSERT_TRUE(player.answerSavedLevel(how != UNPLAYABLE)) << player.describe();
            }
            if (!player.boardReady()) {
                ASSERT_TRUE(player.playNextLevel()) << player.describe();
            }
        }
        const std::string second = kept.size() == 2 ? ".bad.2" : ".bad";
        EXPECT_EQ(readIfThere(userPath(name + ".bad")), kept[0]) << "the first copy stays";
        if (kept.size() == 2) {
            EXPECT_EQ(readIfThere(userPath(name + ".bad.2")), kept[1]);
        }
        if (kind == PLAYER_FILE) {
            EXPECT_EQ(readIfThere(userPath("profiles/00000001.save" + second)), save);
        }
        const std::string log = readIfThere("error.log").substr(logged);
        EXPECT_NE(log.find("set aside as \"" + userPath(name + second).string() + "\""), std::string::npos) << log;
    }
}

std::string kindName(const ::testing::TestParamInfo<eKind>& info) {
    const char* const names[] = {"PlayerList", "PlayerFile", "Settings", "LevelSave", "UserLevels"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedUserFilesTest,
                         ::testing::Values(PLAYER_LIST, PLAYER_FILE, SETTINGS, LEVEL_SAVE, USER_LEVELS), kindName);

} // namespace
