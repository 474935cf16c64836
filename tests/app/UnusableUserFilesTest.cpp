// A user file the game cannot use as it is: a value it may not hold, a path that is not a file it
// can read, a folder it cannot write, a setting out of bounds, a save of a level past the levels in
// play, a name longer than the screens show. The player keeps what every other file holds.

#include "tests/app/PlayedUserFolder.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/ProfileManager.h"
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
#include "game/shell/MainMenu.h"
#include "tests/app/EndToEndPlayer.h"
#include "tests/support/FileServices.h"
#include "tests/support/LayoutBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <sys/stat.h>

using EndToEnd::GameRun;
using EndToEnd::ScriptedPlayer;

namespace {

using namespace UserFiles;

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

struct FaultCase {
    eKind kind;
    eFault fault;
    // The value put in place of the first match of what, for the value faults.
    const wchar_t* what;
    const wchar_t* by;
    // What error.log says besides the file's path.
    const char* logged;
};

// The shorter levels file ends with the saved level, which then still resumes.
int32_t shortLevelCount() {
    return PlayedFolder::get().progress().savedLevel + 1;
}

class UnusableUserFilesTest : public PlayedFolderTest {
protected:
    // Puts the fault in place in a copy of the played folder; returns the damaged file's bytes.
    std::string damage(const FaultCase& c) {
        copyPlayed();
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
        copyPlayed();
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
    copyPlayed();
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
    copyPlayed();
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

} // namespace
