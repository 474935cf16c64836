/*
 * Runs the whole game once per program to leave a user folder where a player has played, then
 * gives tests copies of it and helpers for the UTF-16LE files the game writes. PlayedFolder::get
 * builds the folder on first call through a function-local static. Its constructor drives a
 * scripted player: front end, new player "Anna", first level won, map, an upgrade if one is
 * affordable, then the next level left half-way, recording Progress on the way. The first failed
 * step is kept in m_failure and stops the run. PlayedFolderTest::copyPlayed puts a fresh copy in a
 * test's own user folder, and snapshot reads it back.
 */
#include "tests/app/PlayedUserFolder.h"

#include "game/development/DevelopmentView.h"
#include "game/model/MeadowModel.h"
#include "tests/app/EndToEndPlayer.h"
#include "tests/support/FileServices.h"

#include <regex>
#include <system_error>

using EndToEnd::GameRun;
using EndToEnd::ScriptedPlayer;

namespace UserFiles {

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

std::wstring utf16Text(const std::string& bytes) {
    std::wstring text;
    // Skips the FF FE byte order mark when present, then joins each pair of bytes low-first; an
    // odd trailing byte is dropped, so "A\0B" gives L"A".
    for (size_t i = bytes.compare(0, 2, "\xFF\xFE") == 0 ? 2 : 0; i + 1 < bytes.size(); i += 2)
        text += wchar_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    return text;
}

std::wstring readUtf16(const fs::path& file, bool* mark) {
    const std::string bytes = TestSupport::readFileBytes(file.string());
    if (mark)
        *mark = bytes.compare(0, 2, "\xFF\xFE") == 0;
    return utf16Text(bytes);
}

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

void setPlayerInt(const fs::path& file, const std::string& name, int32_t value) {
    // Each byte of name is widened to one wchar_t; the pattern replaces whatever signed number
    // follows Val=".
    const std::wstring prop = L"Name=\"" + std::wstring(name.begin(), name.end()) + L"\" Val=\"";
    editUtf16(file, prop + L"-?[0-9]+", prop + std::to_wstring(value));
}

std::string garbageBytes() {
    std::string bytes;
    // A fixed seed and a linear congruential step give the same 777 bytes on every run; each byte
    // is taken from bits 16 to 23 of the state.
    for (uint32_t state = 12345, i = 0; i < 777; ++i) {
        state = state * 214013u + 2531011u;
        bytes += char(state >> 16);
    }
    return bytes;
}

std::string firstLevels(int32_t count) {
    std::string bytes = TestSupport::readFileBytes(MEADOW_DATA_DIR "/Meadow/Model/GameLevels.xml");
    size_t end = 0;
    for (int32_t i = 0; i < count; ++i)
        end = bytes.find("</Level>", end) + 8;
    bytes.erase(end, bytes.rfind("</Levels>") - end);
    return bytes;
}

const PlayedFolder& PlayedFolder::get() {
    static PlayedFolder folder;
    return folder;
}

PlayedFolder::PlayedFolder() : m_path(m_temp.file("played")) {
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
        // Read before each try, so Progress describes the map as it was before the level that is
        // finally left.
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

void PlayedFolderTest::copyPlayed() const {
    // Emptied first so files from an earlier copy or a test's edits do not survive into the copy.
    fs::remove_all(base());
    fs::create_directories(base());
    fs::copy(PlayedFolder::get().path(), base(), fs::copy_options::recursive);
}

std::map<std::string, std::string> PlayedFolderTest::snapshot() const {
    std::map<std::string, std::string> files;
    std::error_code error;
    // The error_code overload makes a file that cannot be inspected count as not regular instead
    // of throwing.
    for (const auto& entry : fs::recursive_directory_iterator(userPath("")))
        if (entry.is_regular_file(error))
            files[fs::relative(entry.path(), userPath("")).string()] =
                entry.file_size() >= OVERSIZED_BYTES ? std::to_string(entry.file_size()) + " bytes"
                                                     : TestSupport::readFileBytes(entry.path().string());
    return files;
}

} // namespace UserFiles
