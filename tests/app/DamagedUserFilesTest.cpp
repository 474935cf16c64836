// No damaged or missing file of the user folder locks a player out or costs progress another file
// holds: the whole program on the shipped data starts on a user folder where a player has played
// (a level won, money earned, a level left half-way, the editor's levels file beside the shipped
// one) with one file truncated, emptied, filled with garbage or deleted. The program comes up,
// the player's progress that other files hold is there, the damaged file is kept as
// "<name>.bad" where it held something, and error.log names it. Files whose use another file
// decides (the level save, which the player's file offers) outlive a level left half-way.

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FatalError.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/SelectUserDialog.h"
#include "engine/gui/TextButton.h"
#include "engine/gui/TextureTextButton.h"
#include "engine/media/GraphicsDevice.h"
#include "engine/media/SoundSystem.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/headless/HeadlessMessageBox.h"
#include "game/development/DevelopmentView.h"
#include "game/model/MeadowModel.h"
#include "game/model/MeadowUnit.h"
#include "game/model/UnitsFeature.h"
#include "game/shell/MainMenu.h"
#include "tests/app/EndToEndPlayer.h"
#include "tests/support/FileServices.h"
#include "tests/support/LayoutBoxes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

using EndToEnd::GameRun;
using EndToEnd::ScriptedPlayer;

namespace {

namespace fs = std::filesystem;

enum eKind { PLAYER_LIST, PLAYER_FILE, SETTINGS, LEVEL_SAVE, USER_LEVELS };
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

// Where each kind lies in the user folder, as the game writes it.
std::string fileOf(eKind kind) {
    switch (kind) {
    case PLAYER_LIST:
        return "profiles/profiles.xml";
    case PLAYER_FILE:
        return "profiles/00000001.xml";
    case SETTINGS:
        return "sys/settings.xml";
    case LEVEL_SAVE:
        return "profiles/00000001.save";
    case USER_LEVELS:
        return "meadow/model/gamelevels.xml";
    }
    return std::string();
}

std::string readIfThere(const fs::path& path) {
    return fs::exists(path) ? TestSupport::readFileBytes(path.string()) : std::string();
}

// The text of bytes the game writes (UTF-16LE, with or without its mark).
std::wstring utf16Text(const std::string& bytes) {
    std::wstring text;
    for (size_t i = bytes.compare(0, 2, "\xFF\xFE") == 0 ? 2 : 0; i + 1 < bytes.size(); i += 2)
        text += wchar_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    return text;
}

// The text of a file the game writes.
std::wstring readUtf16(const fs::path& file, bool* mark = nullptr) {
    const std::string bytes = TestSupport::readFileBytes(file.string());
    if (mark)
        *mark = bytes.compare(0, 2, "\xFF\xFE") == 0;
    return utf16Text(bytes);
}

// Replaces the first text matching what in a file the game writes (UTF-16LE); the new bytes.
std::string editUtf16(const fs::path& file, const std::wstring& what, const std::wstring& by) {
    bool mark = false;
    const std::wstring text = readUtf16(file, &mark);
    const std::wstring changed =
        std::regex_replace(text, std::wregex(what), by, std::regex_constants::format_first_only);
    EXPECT_NE(changed, text) << "the text to change is in " << file;
    const std::string written = TestSupport::utf16Bytes(changed, mark);
    TestSupport::writeFileBytes(file.string(), written);
    return written;
}

// Sets an "Int" property in a player's file as the game writes it (UTF-16LE).
void setPlayerInt(const fs::path& file, const std::string& name, int32_t value) {
    const std::wstring prop = L"Name=\"" + std::wstring(name.begin(), name.end()) + L"\" Val=\"";
    editUtf16(file, prop + L"-?[0-9]+", prop + std::to_wstring(value));
}

// Bytes of no format, the same on every run.
std::string garbageBytes() {
    std::string bytes;
    for (uint32_t state = 12345, i = 0; i < 777; ++i) {
        state = state * 214013u + 2531011u;
        bytes += char(state >> 16);
    }
    return bytes;
}

// The shipped levels as the editor writes them, the first count ones only.
std::string firstLevels(int32_t count) {
    std::string bytes = TestSupport::readFileBytes(MEADOW_DATA_DIR "/Meadow/Model/GameLevels.xml");
    size_t end = 0;
    for (int32_t i = 0; i < count; ++i)
        end = bytes.find("</Level>", end) + 8;
    bytes.erase(end, bytes.rfind("</Levels>") - end);
    return bytes;
}

// What the player has when the folder is whole.
struct Progress {
    int32_t nextLevel = -1;
    int32_t money = -1; // on the map, before the level left half-way
    int32_t savedLevel = -1;
    int32_t levelMoney = -1; // when that level was left
};

// A player "Anna" who won the first level, earned money and left the next one half-way, and the
// editor's levels file (the shipped levels as the editor writes them): made once per program.
class PlayedFolder {
public:
    static const PlayedFolder& get() {
        static PlayedFolder folder;
        return folder;
    }
    const std::string& path() const { return m_path; }
    const Progress& progress() const { return m_progress; }
    // Empty when the folder was made; else the step that failed.
    const std::string& failure() const { return m_failure; }

private:
    PlayedFolder() : m_path(m_temp.file("played")) {
        fs::create_directories(m_path);
        GameRun run(m_path);
        ScriptedPlayer player(run);
        const auto step = [&](bool done, const char* what) {
            if (!done && m_failure.empty())
                m_failure = std::string(what) + ": " + player.describe();
            return done;
        };
        if (!(step(player.reachFrontEnd(), "front end") && step(player.createPlayer(L"Anna"), "new player") &&
              step(player.startFromMenu() && player.boardReady(), "first level") &&
              step(player.playToResults(), "first level won") && step(player.continueToMap(), "map")))
            return;
        cMeadowModel* model = player.mapView()->getModel();
        if (player.affordableUpgrade() && !step(player.buyUpgrade(), "building"))
            return;
        for (int32_t attempt = 0;; ++attempt) {
            m_progress.nextLevel = model->getNextLevelNumber();
            m_progress.money = model->getResourcePoints(1);
            if (!(step(player.playNextLevel(), "next level") && step(player.playMoves(2) > 0, "moves")))
                return;
            if (player.waitForRest())
                break;
            // The board drawn at random let two moves win the level: the next one is left instead.
            if (!step(attempt < 3 && player.resultsShown() && player.continueToMap(), "rest"))
                return;
        }
        m_progress.savedLevel = model->getCurrentLevel();
        m_progress.levelMoney = model->getResourcePoints(1);
        model->writeLevelsXml();
        step(player.leaveLevelForMenu() && player.quit(), "quit");
    }

    TestSupport::TempFolder m_temp;
    std::string m_path;
    Progress m_progress;
    std::string m_failure;
};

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

// A user file that reads but holds what it may not (a value that does not parse as its type or
// overflows it, an ID of 0), a counter out of range (used clamped), a levels file with fewer
// levels than the player reached, a path the game cannot use (a link that loops, a folder, a FIFO,
// a link to a device or a file far larger than any the game writes in the file's place: none is
// opened, read whole or copied, so nothing waits on a FIFO), a user folder the game cannot write
// at all, and a damaged file on a full disk (no copy of it can be kept): after two starts the player's progress in
// every other file is whole, the damaged file is kept (as ".bad", or left where it is), error.log names it, and where
// the game could not write, the player was told so once.
enum eFault {
    UNPARSABLE,
    OVERFLOW,
    ID_ZERO,
    OUT_OF_RANGE,
    SHORT_LEVELS,
    LOOP,
    FOLDER,
    READ_ONLY,
    FULL_DISK,
    DAMAGED_ON_FULL_DISK,
    FIFO,
    DEVICE,
    OVERSIZED
};

const char* const FAULT_NAMES[] = {"a value that does not parse",
                                   "a value that overflows",
                                   "an ID of 0",
                                   "a counter out of range",
                                   "fewer levels than the player reached",
                                   "a link that loops",
                                   "a folder in its place",
                                   "a read-only user folder",
                                   "a full disk",
                                   "a damaged file on a full disk",
                                   "a FIFO in its place",
                                   "a link to a device in its place",
                                   "a file far larger than the game writes"};

// A sparse file: it costs no disk.
const uintmax_t OVERSIZED_BYTES = uintmax_t(1) << 31;

struct FaultCase {
    eKind kind;
    eFault fault;
    // The value put in place of the first match of what, for the value faults.
    const wchar_t* what;
    const wchar_t* by;
    // What error.log says besides the file's path.
    const char* logged;
};

// The player's next level as the shorter levels file must not lower it.
const int32_t REACHED_LEVEL = 12;

// The shorter levels file ends with the saved level, which then still resumes.
int32_t shortLevelCount() {
    return PlayedFolder::get().progress().savedLevel + 1;
}

class UnusableUserFilesTest : public ::testing::Test {
protected:
    fs::path userPath(const std::string& name) const { return fs::path(base()) / "Meadow" / name; }
    std::string base() const { return m_home.file("user"); }

    // Every file of the user folder with its bytes (a file far larger than the game writes, with
    // its size).
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(userPath("")))
            if (entry.is_regular_file(error))
                files[fs::relative(entry.path(), userPath("")).string()] =
                    entry.file_size() >= OVERSIZED_BYTES ? std::to_string(entry.file_size()) + " bytes"
                                                         : TestSupport::readFileBytes(entry.path().string());
        return files;
    }

    // Puts the fault in place in a copy of the played folder; returns the damaged file's bytes.
    std::string damage(const FaultCase& c) {
        fs::remove_all(base());
        fs::create_directories(base());
        fs::copy(PlayedFolder::get().path(), base(), fs::copy_options::recursive);
        const fs::path file = userPath(fileOf(c.kind));
        switch (c.fault) {
        case UNPARSABLE:
        case OVERFLOW:
        case ID_ZERO:
        case OUT_OF_RANGE:
            return editUtf16(file, c.what, c.by);
        case DAMAGED_ON_FULL_DISK: {
            const std::string bytes = garbageBytes();
            TestSupport::writeFileBytes(file.string(), bytes);
            return bytes;
        }
        case SHORT_LEVELS: {
            const std::string bytes = firstLevels(shortLevelCount());
            TestSupport::writeFileBytes(file.string(), bytes);
            setPlayerInt(userPath(fileOf(PLAYER_FILE)), "NextAvailableLevel", REACHED_LEVEL);
            return bytes;
        }
        case LOOP:
            fs::remove(file);
            fs::create_symlink(file.filename(), file);
            return std::string();
        case FOLDER:
            fs::remove(file);
            fs::create_directory(file);
            return std::string();
        case FIFO:
            fs::remove(file);
            EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
            return std::string();
        case DEVICE:
            fs::remove(file);
            fs::create_symlink("/dev/zero", file);
            return std::string();
        case OVERSIZED:
            fs::resize_file(file, OVERSIZED_BYTES);
            return std::string();
        case READ_ONLY:
        case FULL_DISK:
            return std::string();
        }
        return std::string();
    }

    // The damaged file as the game must leave it after the given start.
    void expectKept(const FaultCase& c, const std::string& bytes, int32_t start) const {
        const fs::path file = userPath(fileOf(c.kind));
        switch (c.fault) {
        case UNPARSABLE:
        case OVERFLOW:
        case ID_ZERO:
            EXPECT_EQ(readIfThere(file.string() + ".bad"), bytes) << "kept beside as .bad";
            break;
        case OUT_OF_RANGE:
            EXPECT_EQ(readIfThere(file.string() + ".bad"), bytes) << "kept before the first write over it";
            EXPECT_FALSE(fs::exists(file.string() + ".bad.2")) << "the file the game wrote is not kept again";
            break;
        case DAMAGED_ON_FULL_DISK:
            // Left as it is while no copy can be kept; set aside once the disk has room.
            EXPECT_EQ(readIfThere(start == 1 ? file : fs::path(file.string() + ".bad")), bytes);
            break;
        case SHORT_LEVELS:
            EXPECT_EQ(readIfThere(file), bytes) << "a levels file the game can play stays";
            break;
        case LOOP:
            EXPECT_TRUE(fs::is_symlink(file)) << "the link is not written over";
            break;
        case FOLDER:
            EXPECT_TRUE(fs::is_directory(file)) << "the folder is not written over";
            break;
        case FIFO:
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file))) << "the FIFO is not written over";
            break;
        case DEVICE:
            EXPECT_TRUE(fs::is_symlink(file)) << "the link is not written over";
            break;
        case OVERSIZED:
            EXPECT_EQ(fs::file_size(file), OVERSIZED_BYTES) << "the file is not written over";
            EXPECT_FALSE(fs::exists(file.string() + ".bad")) << "nor copied aside";
            break;
        case READ_ONLY:
        case FULL_DISK:
            break;
        }
    }

    TestSupport::TempFolder m_home;
};

TEST_F(UnusableUserFilesTest, TheGameGoesOnAndKeepsWhatOtherFilesHold) {
    const PlayedFolder& played = PlayedFolder::get();
    ASSERT_EQ(played.failure(), "") << "the played folder could not be made";
    const Progress& progress = played.progress();
    const FaultCase cases[] = {
        {PLAYER_LIST, UNPARSABLE, L"ID=\"1\"", L"ID=\"abc\"", "ID=\"abc\" of player \"Anna\" does not parse"},
        {PLAYER_LIST, OVERFLOW, L"ID=\"1\"", L"ID=\"99999999999999999999\"",
         "ID=\"99999999999999999999\" of player \"Anna\" does not parse"},
        {PLAYER_LIST, ID_ZERO, L"ID=\"1\"", L"ID=\"0\"", "ID=\"0\" of player \"Anna\" names no player's file"},
        {PLAYER_LIST, LOOP, nullptr, nullptr, "cannot be opened"},
        {PLAYER_LIST, FOLDER, nullptr, nullptr, "Is a directory"},
        {PLAYER_FILE, UNPARSABLE, L"Name=\"NextAvailableLevel\" Val=\"[0-9]+", L"Name=\"NextAvailableLevel\" Val=\"abc",
         "NextAvailableLevel=\"abc\" does not parse as Int"},
        {PLAYER_FILE, OVERFLOW, L"Name=\"NextAvailableLevel\" Val=\"[0-9]+",
         L"Name=\"NextAvailableLevel\" Val=\"99999999999999999999",
         "NextAvailableLevel=\"99999999999999999999\" does not parse as Int"},
        {PLAYER_FILE, OUT_OF_RANGE, L"Name=\"money\" Val=\"[0-9]+", L"Name=\"money\" Val=\"2000000000",
         "Profile value \"money\" = 2000000000 is out of range [0, 1073741823]; 1073741823 is used. The file \""},
        {PLAYER_FILE, LOOP, nullptr, nullptr, "cannot be opened"},
        {PLAYER_FILE, FOLDER, nullptr, nullptr, "Is a directory"},
        {SETTINGS, UNPARSABLE, L"width=\"[0-9]+\"", L"width=\"abc\"", "graphics width=\"abc\", which does not parse"},
        {SETTINGS, OVERFLOW, L"width=\"[0-9]+\"", L"width=\"99999999999\"",
         "graphics width=\"99999999999\", which does not parse"},
        {SETTINGS, LOOP, nullptr, nullptr, "cannot be opened"},
        {SETTINGS, FOLDER, nullptr, nullptr, "Is a directory"},
        {LEVEL_SAVE, LOOP, nullptr, nullptr, "cannot be opened"},
        {LEVEL_SAVE, FOLDER, nullptr, nullptr, "Is a directory"},
        {USER_LEVELS, SHORT_LEVELS, nullptr, nullptr, "The player's next level 12 lies past the "},
        {USER_LEVELS, LOOP, nullptr, nullptr, "cannot be opened"},
        {PLAYER_FILE, READ_ONLY, nullptr, nullptr, "Read-only file system"},
        {PLAYER_FILE, FULL_DISK, nullptr, nullptr, "No space left on device"},
        {PLAYER_LIST, DAMAGED_ON_FULL_DISK, nullptr, nullptr, "not written over (no copy of it can be kept)"},
        {PLAYER_FILE, DAMAGED_ON_FULL_DISK, nullptr, nullptr, "not written over (no copy of it can be kept)"},
        {SETTINGS, DAMAGED_ON_FULL_DISK, nullptr, nullptr, "not written over (no copy of it can be kept)"},
        {LEVEL_SAVE, DAMAGED_ON_FULL_DISK, nullptr, nullptr, "not written over (no copy of it can be kept)"},
        {USER_LEVELS, DAMAGED_ON_FULL_DISK, nullptr, nullptr, "not written over (no copy of it can be kept)"},
        {PLAYER_LIST, DEVICE, nullptr, nullptr, "cannot be opened and is left as it is: it is a device"},
        {PLAYER_FILE, DEVICE, nullptr, nullptr, "cannot be opened and is left as it is: it is a device"},
        {SETTINGS, DEVICE, nullptr, nullptr, "cannot be opened and is left as it is: it is a device"},
        {LEVEL_SAVE, DEVICE, nullptr, nullptr, "cannot be opened and is left as it is: it is a device"},
        {USER_LEVELS, DEVICE, nullptr, nullptr, "cannot be opened and is left as it is: it is a device"},
        {PLAYER_FILE, OVERSIZED, nullptr, nullptr, "it holds 2147483648 bytes, more than any file the game writes"},
        // Last: before the fix, the first of them waited for good.
        {PLAYER_LIST, FIFO, nullptr, nullptr, "cannot be opened and is left as it is: it is a FIFO"},
        {PLAYER_FILE, FIFO, nullptr, nullptr, "cannot be opened and is left as it is: it is a FIFO"},
        {SETTINGS, FIFO, nullptr, nullptr, "cannot be opened and is left as it is: it is a FIFO"},
        {LEVEL_SAVE, FIFO, nullptr, nullptr, "cannot be opened and is left as it is: it is a FIFO"},
        {USER_LEVELS, FIFO, nullptr, nullptr, "cannot be opened and is left as it is: it is a FIFO"},
    };
    Platform::cHeadlessMessageBox& boxes = Platform::getHeadlessMessageBox();
    for (const FaultCase& c : cases) {
        const std::string name = fileOf(c.kind);
        SCOPED_TRACE(name + " " + FAULT_NAMES[c.fault]);
        const std::string bytes = damage(c);
        const bool wholeFolder = c.fault == READ_ONLY || c.fault == FULL_DISK || c.fault == DAMAGED_ON_FULL_DISK;
        // The game writes these files while it runs: where it cannot, the player is told.
        const bool inPlace =
            c.fault == LOOP || c.fault == FOLDER || c.fault == FIFO || c.fault == DEVICE || c.fault == OVERSIZED;
        const bool unwritable = wholeFolder || (inPlace && c.kind != USER_LEVELS);
        // The player's file cannot be used: the player starts again.
        const bool playerFileLost =
            c.kind == PLAYER_FILE && c.fault != OUT_OF_RANGE && c.fault != READ_ONLY && c.fault != FULL_DISK;
        const std::map<std::string, std::string> before = snapshot();
        const size_t logged = readIfThere("error.log").size();
        for (int32_t start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            // The folder becomes writable again for the second start.
            Engine::setWriteFault(start == 1 && c.fault == READ_ONLY                                        ? EROFS
                                  : start == 1 && (c.fault == FULL_DISK || c.fault == DAMAGED_ON_FULL_DISK) ? ENOSPC
                                                                                                            : 0);
            boxes.clear();
            {
                GameRun run(base());
                ScriptedPlayer player(run);
                ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
                if (c.kind == PLAYER_LIST && (start == 1 || unwritable)) {
                    // As for a malformed list: a new player, who never touches Anna's files.
                    ASSERT_TRUE(player.newPlayerDialogShown()) << player.describe();
                    ASSERT_TRUE(player.createPlayer(L"Robin")) << player.describe();
                    EXPECT_NE(Engine::getProfileManager()->getCurrentProfileId(), "00000001");
                    EXPECT_NE(Engine::getProfileManager()->getCurrentProfileId(), "00000000");
                    ASSERT_TRUE(player.startFromMenu()) << player.describe();
                } else if (c.kind == PLAYER_LIST) {
                    // The new list the first start wrote.
                    ASSERT_TRUE(player.menuShown()) << player.describe();
                    EXPECT_EQ(Engine::getProfileManager()->getCurrentName(), L"Robin");
                    ASSERT_TRUE(player.startFromMenu()) << player.describe();
                    if (player.savedLevelOffered()) {
                        ASSERT_TRUE(player.answerSavedLevel(true)) << player.describe();
                    }
                } else {
                    ASSERT_TRUE(player.menuShown()) << "the player is known: " << player.describe();
                    EXPECT_EQ(Engine::getProfileManager()->getCurrentProfileId(), "00000001");
                    ASSERT_TRUE(player.startFromMenu()) << player.describe();
                    if (player.savedLevelOffered()) {
                        ASSERT_TRUE(player.answerSavedLevel(true)) << player.describe();
                    }
                }
                ASSERT_TRUE(player.boardReady()) << player.describe();
                cMeadowModel* model = player.mapView()->getModel();
                if (c.kind == PLAYER_LIST || playerFileLost) {
                    // The progress was in the damaged file, or belongs to the player it named.
                    EXPECT_EQ(model->getCurrentLevel(), 0);
                } else if (c.fault == OUT_OF_RANGE) {
                    // The player plays on with the nearest value the game can use.
                    EXPECT_EQ(model->getNextLevelNumber(), progress.nextLevel);
                    EXPECT_EQ(model->getResourcePoints(1), cMeadowModel::PROFILE_COUNTER_MAX);
                    EXPECT_EQ(model->getCurrentLevel(), progress.savedLevel);
                } else if (c.kind == LEVEL_SAVE) {
                    // Nothing to resume: the next level starts afresh on what the player's file holds.
                    EXPECT_EQ(model->getNextLevelNumber(), progress.nextLevel);
                    EXPECT_EQ(model->getResourcePoints(1), progress.levelMoney);
                    EXPECT_EQ(model->getCurrentLevel(), progress.nextLevel);
                } else if (c.fault == SHORT_LEVELS) {
                    EXPECT_EQ(model->getLevelCount(), shortLevelCount());
                    EXPECT_EQ(model->getCurrentLevel(), progress.savedLevel) << "the save resumes";
                    EXPECT_EQ(model->getNextLevelNumber(), shortLevelCount() - 1) << "the last level is played";
                } else {
                    EXPECT_EQ(model->getNextLevelNumber(), progress.nextLevel);
                    EXPECT_EQ(model->getResourcePoints(1), progress.levelMoney);
                    EXPECT_EQ(model->getCurrentLevel(), progress.savedLevel);
                }
                ASSERT_TRUE(player.leaveLevelForMenu()) << player.describe();
                // Frames in the menu, for a failure of the save just made to be told.
                for (int i = 0; i < 8; ++i)
                    player.step();
                ASSERT_TRUE(player.quit()) << player.describe();
            }
            Engine::setWriteFault(0);
            if (wholeFolder && start == 1) {
                EXPECT_EQ(snapshot(), before) << "nothing is written over and nothing removed";
            }
            if (wholeFolder && start == 2) {
                EXPECT_NE(snapshot(), before) << "the save works again";
            }
            expectKept(c, bytes, start);
            if (c.kind == PLAYER_LIST) {
                EXPECT_EQ(readIfThere(userPath("profiles/00000001.xml")), before.at("profiles/00000001.xml"));
                EXPECT_EQ(readIfThere(userPath("profiles/00000001.save")), before.at("profiles/00000001.save"));
            }
            // The save goes with the lost file, set aside once a copy can be kept; a second start
            // sets the fresh player's own save aside beside it.
            if (playerFileLost && !(c.fault == DAMAGED_ON_FULL_DISK && start == 1)) {
                EXPECT_EQ(readIfThere(userPath("profiles/00000001.save.bad")), before.at("profiles/00000001.save"));
            }
            if (c.fault == SHORT_LEVELS) {
                EXPECT_NE(
                    readIfThere(userPath(fileOf(PLAYER_FILE)))
                        .find(TestSupport::utf16Bytes(
                            L"Name=\"NextAvailableLevel\" Val=\"" + std::to_wstring(REACHED_LEVEL) + L"\"", false)),
                    std::string::npos)
                    << "the recorded progress stays";
            }
            const bool told = unwritable && (start == 1 || !wholeFolder);
            ASSERT_EQ(boxes.getRecords().size(), told ? 1u : 0u) << "told once where saving is impossible";
            if (told) {
                const std::string& text = boxes.getRecords()[0].text;
                EXPECT_NE(text.find(wholeFolder ? userPath("").string() : userPath(name).string()), std::string::npos)
                    << text;
                EXPECT_EQ(text.find("Restart the game please."), std::string::npos) << text;
            }
        }
        const std::string log = readIfThere("error.log").substr(logged);
        EXPECT_NE(log.find(wholeFolder ? userPath("").string() : userPath(name).string()), std::string::npos)
            << "error.log names the file: " << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

// A number of the settings outside what the file may hold (a window side of 0, negative or past
// what any device makes, a sprite reserve below one, a volume past 100): the start works in a sane
// window on the default, the file is kept as ".bad" and error.log says why, and what is written
// back is the default, never the value the file held, which the next start reads as it is.
TEST_F(UnusableUserFilesTest, ASettingOutsideItsBoundsGoesAsideAndTheDefaultIsWritten) {
    ASSERT_EQ(PlayedFolder::get().failure(), "") << "the played folder could not be made";
    struct Case {
        const wchar_t* what;
        const wchar_t* by;
        // As error.log and the file name it.
        const char* value;
        // The window at both starts.
        int width, height;
    };
    const Case cases[] = {
        {L"width=\"[0-9]+\"", L"width=\"0\"", "graphics width=\"0\"", 1024, 768},
        {L"height=\"[0-9]+\"", L"height=\"-600\"", "graphics height=\"-600\"", 1024, 768},
        {L"width=\"[0-9]+\"", L"width=\"100000\"", "graphics width=\"100000\"", 1024, 768},
        {L"reserve_sprite_count=\"[0-9]+\"", L"reserve_sprite_count=\"-5\"", "graphics reserve_sprite_count=\"-5\"",
         1024, 768},
        {L"<main>", L"<main><Sound Music=\"250\" />", "Sound Music=\"250\"", 1024, 768},
    };
    const fs::path settings = userPath(fileOf(SETTINGS));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        fs::remove_all(base());
        fs::create_directories(base());
        fs::copy(PlayedFolder::get().path(), base(), fs::copy_options::recursive);
        const std::string bytes = editUtf16(settings, c.what, c.by);
        const size_t logged = readIfThere("error.log").size();
        for (int32_t start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            {
                GameRun run(base(), true);
                ScriptedPlayer player(run);
                ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
                ASSERT_TRUE(player.menuShown()) << player.describe();
                Engine::IGraphicsDevice* graphics = Engine::getGraphicsDevice();
                EXPECT_EQ(graphics->getScreenWidth(), c.width);
                EXPECT_EQ(graphics->getScreenHeight(), c.height);
                int width = 0, height = 0;
                Engine::getApplication()->getWindow()->getClientSize(width, height);
                EXPECT_EQ(width, c.width);
                EXPECT_EQ(height, c.height);
                EXPECT_LT(graphics->getReserveSpriteCount(), Engine::cSpriteBatch::MAX_RESERVED_SPRITES);
                EXPECT_EQ(Engine::getSoundSystem()->getMusicVolume(), Engine::cSoundSystem::MAX_VOLUME);
            }
            EXPECT_EQ(readIfThere(settings.string() + ".bad"), bytes) << "kept beside as .bad";
            EXPECT_FALSE(fs::exists(settings.string() + ".bad.2")) << "the file written back is used as it is";
            const std::wstring written = readUtf16(settings);
            EXPECT_EQ(written.find(c.by), std::wstring::npos) << "never written back";
            for (const auto& [key, value] : {std::pair{L"width", c.width}, std::pair{L"height", c.height}})
                EXPECT_NE(written.find(std::wstring(key) + L"=\"" + std::to_wstring(value) + L"\""), std::wstring::npos)
                    << key;
            std::wsmatch reserve;
            ASSERT_TRUE(std::regex_search(written, reserve, std::wregex(L"reserve_sprite_count=\"([0-9]+)\"")));
            EXPECT_LT(std::stoul(reserve[1].str()), Engine::cSpriteBatch::MAX_RESERVED_SPRITES);
        }
        const std::string log = readIfThere("error.log").substr(logged);
        const std::string line = "The file \"" + settings.string() + "\" of the user folder holds " + c.value +
                                 ", which lies outside what it may hold";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "once: " << log;
    }
}

// The board as describeBoard writes it, each piece with the spaces that pad its code as one '#'.
std::string withoutPieces(const std::string& board) {
    const size_t vehicles = board.find("vehicle");
    return std::regex_replace(board.substr(0, vehicles), std::regex("(P?[0-9]+~?|-) +"), "# ") +
           (vehicles == std::string::npos ? std::string() : board.substr(vehicles));
}

// A save the player made on a level that a shorter levels file (the editor's) does not have is
// valid: while that file is in play the save is neither offered nor set aside, and the levels the
// player plays meanwhile (one won, the map left) do not drop it. When the full levels file comes
// back, the save is offered and resumes its level.
TEST_F(UnusableUserFilesTest, ASaveOfALevelPastTheLevelsInPlayWaitsForItsLevel) {
    ASSERT_EQ(PlayedFolder::get().failure(), "") << "the played folder could not be made";
    fs::remove_all(base());
    fs::create_directories(base());
    fs::copy(PlayedFolder::get().path(), base(), fs::copy_options::recursive);
    const fs::path levels = userPath(fileOf(USER_LEVELS));
    const fs::path save = userPath(fileOf(LEVEL_SAVE));
    const std::string fullLevels = readIfThere(levels);
    setPlayerInt(userPath(fileOf(PLAYER_FILE)), "NextAvailableLevel", REACHED_LEVEL);
    std::string savedBoard;
    {
        // The player declines the old save, plays the level reached and leaves it half-way.
        GameRun run(base());
        ScriptedPlayer player(run);
        ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
        ASSERT_TRUE(player.startFromMenu()) << player.describe();
        ASSERT_TRUE(player.answerSavedLevel(false)) << player.describe();
        ASSERT_TRUE(player.playNextLevel()) << player.describe();
        cMeadowModel* model = player.mapView()->getModel();
        ASSERT_EQ(model->getCurrentLevel(), REACHED_LEVEL);
        ASSERT_GT(player.playMoves(2), 0) << player.describe();
        ASSERT_TRUE(player.waitForRest()) << player.describe();
        savedBoard = EndToEnd::describeBoard(*model);
        ASSERT_TRUE(player.leaveLevelForMenu()) << player.describe();
        ASSERT_TRUE(player.quit()) << player.describe();
    }
    const std::string saved = readIfThere(save);
    ASSERT_FALSE(saved.empty());
    const int32_t shortCount = 3;
    TestSupport::writeFileBytes(levels.string(), firstLevels(shortCount));
    const size_t logged = readIfThere("error.log").size();
    for (int32_t start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start) + " on the shorter levels file");
        GameRun run(base());
        ScriptedPlayer player(run);
        ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
        ASSERT_TRUE(player.startFromMenu()) << player.describe();
        EXPECT_FALSE(player.savedLevelOffered()) << player.describe();
        if (start == 1) {
            ASSERT_TRUE(player.playNextLevel()) << player.describe();
            EXPECT_EQ(player.mapView()->getModel()->getCurrentLevel(), shortCount - 1);
            ASSERT_TRUE(player.playToResults()) << player.describe();
            ASSERT_TRUE(player.continueToMap()) << player.describe();
        }
        ASSERT_TRUE(player.leaveMapForMenu()) << player.describe();
        ASSERT_TRUE(player.quit()) << player.describe();
    }
    EXPECT_EQ(readIfThere(save), saved) << "the save stays as it was";
    EXPECT_FALSE(fs::exists(save.string() + ".bad"));
    const std::string log = readIfThere("error.log").substr(logged);
    EXPECT_NE(log.find("The level save \"" + save.string() + "\" is of level " + std::to_string(REACHED_LEVEL) +
                       ", past the " + std::to_string(shortCount) + " levels of \"" + levels.string() +
                       "\": it is kept and offered when its level is in play again"),
              std::string::npos)
        << log;

    TestSupport::writeFileBytes(levels.string(), fullLevels);
    GameRun run(base());
    ScriptedPlayer player(run);
    ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
    ASSERT_TRUE(player.startFromMenu()) << player.describe();
    ASSERT_TRUE(player.answerSavedLevel(true)) << "the full levels file offers the save: " << player.describe();
    cMeadowModel* model = player.mapView()->getModel();
    EXPECT_EQ(model->getCurrentLevel(), REACHED_LEVEL);
    // A resumed level keeps its cells and vehicles; its pieces are dealt afresh.
    EXPECT_EQ(withoutPieces(EndToEnd::describeBoard(*model)), withoutPieces(savedBoard));
    EXPECT_EQ(readIfThere("error.log").find("cannot be resumed", logged), std::string::npos);
}

// Where the label's letters are drawn.
TestSupport::Box drawnBox(Engine::cLabel& label) {
    TestSupport::Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Engine::cSpriteQuad& quad : label.getQuads())
        for (const Engine::cSpriteVertex& vertex : quad.vertices) {
            box.left = std::min(box.left, vertex.position.x);
            box.right = std::max(box.right, vertex.position.x);
            box.top = std::min(box.top, vertex.position.y);
            box.bottom = std::max(box.bottom, vertex.position.y);
        }
    return box;
}

// A name of 100,000 characters written into the list by hand, in the widest letter of the name
// font: the game starts, the name is held to the limit and drawn inside the menu's bar, clear of
// its Change button, and inside its row and the name field of the player list; the player keeps
// the progress its file and its level save hold, and the list as it was is kept as ".bad".
TEST_F(UnusableUserFilesTest, ANameOfAHundredThousandCharactersIsHeldAndThePlayerKeepsItsProgress) {
    const PlayedFolder& played = PlayedFolder::get();
    ASSERT_EQ(played.failure(), "") << "the played folder could not be made";
    const Progress& progress = played.progress();
    fs::remove_all(base());
    fs::create_directories(base());
    fs::copy(played.path(), base(), fs::copy_options::recursive);
    const fs::path list = userPath(fileOf(PLAYER_LIST));
    const std::wstring name(100000, L'\u0416');
    editUtf16(list, L"CurrentUser=\"Anna\"", L"CurrentUser=\"" + name + L"\"");
    const std::string edited = editUtf16(list, L"Name=\"Anna\"", L"Name=\"" + name + L"\"");
    const std::wstring held(Engine::cProfileManager::MAX_NAME_LENGTH, L'\u0416');
    const size_t logged = readIfThere("error.log").size();
    {
        GameRun run(base());
        ScriptedPlayer player(run);
        ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
        ASSERT_TRUE(player.menuShown()) << "the player is known: " << player.describe();
        EXPECT_EQ(Engine::getProfileManager()->getCurrentName(), held);
        EXPECT_EQ(Engine::getProfileManager()->getCurrentProfileId(), "00000001");

        cMainMenu* menu = getMainMenu();
        ASSERT_EQ(menu->getUserName()->getText(), held);
        const TestSupport::Box drawn = drawnBox(*menu->getUserName());
        const TestSupport::Box change = TestSupport::spriteBox(*menu->getChangeUserButton());
        EXPECT_LT(drawn.right, change.left) << drawn << " runs under Change " << change;
        bool onTheBar = false;
        for (Engine::cWidget* layer : menu->getLayers())
            if (auto* sprite = dynamic_cast<Engine::cSprite*>(layer))
                onTheBar = onTheBar || drawn.inside(TestSupport::spriteBox(*sprite).shrunk(8));
        EXPECT_TRUE(onTheBar) << drawn << " lies off the bar";

        player.click(menu->getChangeUserButton());
        ASSERT_TRUE(player.runUntil([] {
            Engine::cSelectUserDialog* dialog = Engine::getSelectUserDialog();
            return dialog && dialog->isEnabled() && !dialog->isFading();
        })) << player.describe();
        Engine::cListBox* rows = Engine::getSelectUserDialog()->getUserList();
        ASSERT_EQ(rows->getCount(), 1);
        EXPECT_EQ(rows->getString(0), held);
        Engine::cTextureTextButton* row = rows->getRow(0);
        EXPECT_TRUE(drawnBox(*row->getCaption()).inside(TestSupport::spriteBox(*row)))
            << drawnBox(*row->getCaption()) << " lies off its row " << TestSupport::spriteBox(*row);
        // The field shows the current player's name, with the caret, inside its border.
        Engine::cEditBox* field = Engine::getSelectUserDialog()->getNameEdit();
        ASSERT_EQ(field->getText(), held);
        const TestSupport::Box border = TestSupport::spriteBox(*Engine::getSelectUserDialog()->getBacking()).shrunk(4);
        EXPECT_TRUE(drawnBox(*field).inside(border)) << drawnBox(*field) << " lies off its field " << border;
        ASSERT_NE(field->getCaret(), nullptr);
        EXPECT_LT(TestSupport::spriteBox(*field->getCaret()).right, border.right);
        player.ui().tapKey(Platform::KEY_ESCAPE);
        ASSERT_TRUE(player.runUntil([&] { return player.menuShown(); })) << player.describe();

        ASSERT_TRUE(player.startFromMenu()) << player.describe();
        ASSERT_TRUE(player.answerSavedLevel(true)) << "the save is offered: " << player.describe();
        ASSERT_TRUE(player.boardReady()) << player.describe();
        cMeadowModel* model = player.mapView()->getModel();
        EXPECT_EQ(model->getNextLevelNumber(), progress.nextLevel);
        EXPECT_EQ(model->getResourcePoints(1), progress.levelMoney);
        EXPECT_EQ(model->getCurrentLevel(), progress.savedLevel);
        ASSERT_TRUE(player.leaveLevelForMenu()) << player.describe();
        ASSERT_TRUE(player.quit()) << player.describe();
    }
    EXPECT_EQ(readIfThere(list.string() + ".bad"), edited) << "the list as it was";
    EXPECT_NE(readIfThere(list).find(TestSupport::utf16Bytes(L"<Profile Name=\"" + held + L"\" ID=\"1\" />", false)),
              std::string::npos)
        << "the list holds the name held, with the player's ID";
    const std::string log = readIfThere("error.log").substr(logged);
    EXPECT_NE(log.find(list.string() + "\" are longer than the 12 characters a name may hold (a name of 100000 "
                                       "characters is held as"),
              std::string::npos)
        << log;
}

// A shipped file of the map (the heroine's, a building's) missing or damaged stops the game when
// the player at level 12 with seven buildings and a level save presses Play: the error names the
// file, and the way out, as the program's entry point takes it, writes nothing of the player's,
// since the map stopped before it read the player's progress. Once the data is mended the
// player goes on where they were.
using DamagedMapFilesTest = UnusableUserFilesTest;

TEST_F(DamagedMapFilesTest, PlayStopsNamingTheFileAndThePlayerKeepsEverything) {
    ASSERT_EQ(PlayedFolder::get().failure(), "") << "the played folder could not be made";
    const std::string heroine = TestSupport::readFileBytes(MEADOW_DATA_DIR "/Meadow/View/Pimbrel.xml");
    struct Case {
        const char* file;
        const char* damage;
        std::string bytes; // none: the file is not shipped
        // The file is the board's: the map opens and offers the save, and its yes stops the game.
        bool board;
    };
    const Case cases[] = {
        {"Meadow/View/Pimbrel.xml", "deleted", "", false},
        {"Meadow/View/Pimbrel.xml", "truncated", heroine.substr(0, heroine.size() / 2), false},
        {"Meadow/View/buildings/bakery_house.xml", "deleted", "", false},
        {"Meadow/View/buildings/bakery_house.xml", "garbage", garbageBytes(), false},
        {"Meadow/View/MeadowView.xml", "deleted", "", true},
    };
    const int32_t BUILDINGS = 7;
    Platform::cHeadlessMessageBox& boxes = Platform::getHeadlessMessageBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.damage);
        fs::remove_all(base());
        fs::create_directories(base());
        fs::copy(PlayedFolder::get().path(), base(), fs::copy_options::recursive);
        setPlayerInt(userPath(fileOf(PLAYER_FILE)), "NextAvailableLevel", REACHED_LEVEL);
        for (int32_t unit = 0; unit < BUILDINGS; ++unit)
            setPlayerInt(userPath(fileOf(PLAYER_FILE)), "unit_lvl_" + std::to_string(unit), 1);
        const std::map<std::string, std::string> before = snapshot();
        ASSERT_TRUE(before.count(fileOf(LEVEL_SAVE)));
        boxes.clear();
        const size_t logged = readIfThere("error.log").size();
        {
            std::vector<std::string> leftOut;
            std::map<std::string, std::string> replaced;
            if (c.bytes.empty())
                leftOut.push_back(c.file);
            else
                replaced[c.file] = c.bytes;
            GameRun run(base(), false, leftOut, TestSupport::UiHarness::FRAME_TIME, replaced);
            ScriptedPlayer player(run);
            ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
            ASSERT_TRUE(player.menuShown()) << player.describe();
            try {
                if (c.board) {
                    ASSERT_TRUE(player.startFromMenu()) << player.describe();
                    ASSERT_TRUE(player.savedLevelOffered()) << player.describe();
                    player.answerSavedLevel(true);
                }
                player.startFromMenu();
                ADD_FAILURE() << "the game went on: " << player.describe();
            } catch (...) {
                Engine::reportFatalException(std::current_exception());
            }
        }
        std::map<std::string, std::string> after = snapshot();
        // The play time, which the menu counted while it was up, is the one value written.
        const std::wregex playTime(L"Name=\"Timer\" Val=\"([0-9.]+)\"");
        std::wsmatch was, is;
        const std::wstring beforeText = utf16Text(before.at(fileOf(PLAYER_FILE)));
        const std::wstring afterText = utf16Text(after[fileOf(PLAYER_FILE)]);
        ASSERT_TRUE(std::regex_search(beforeText, was, playTime));
        ASSERT_TRUE(std::regex_search(afterText, is, playTime)) << "the play time is kept";
        EXPECT_GT(std::stod(is[1].str()), std::stod(was[1].str()));
        after[fileOf(PLAYER_FILE)] =
            TestSupport::utf16Bytes(std::regex_replace(afterText, playTime, was[0].str()), true);
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " is not as it was";
        EXPECT_EQ(after.size(), before.size());
        ASSERT_EQ(boxes.getRecords().size(), 1u);
        const std::string& text = boxes.getRecords()[0].text;
        EXPECT_NE(text.find(Engine::lowerCaseNarrow(c.file)), std::string::npos) << text;
        EXPECT_NE(text.find("Restart the game please."), std::string::npos) << text;
        const std::string log = readIfThere("error.log").substr(logged);
        EXPECT_NE(log.find(Engine::lowerCaseNarrow(c.file)), std::string::npos) << log;
    }

    GameRun run(base());
    ScriptedPlayer player(run);
    ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
    ASSERT_TRUE(player.startFromMenu()) << player.describe();
    EXPECT_TRUE(player.savedLevelOffered()) << player.describe();
    cMeadowModel* model = player.mapView()->getModel();
    EXPECT_EQ(model->getNextAvailableLevel(), REACHED_LEVEL);
    for (int32_t unit = 0; unit < BUILDINGS; ++unit)
        EXPECT_GE(model->getUnitsFeature()->getUnit(unit)->getLevel(), 1) << "building " << unit;
}

} // namespace
