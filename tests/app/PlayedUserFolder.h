#pragma once

// A user folder where a player has played, made once per program through the whole game on the
// shipped data, and what the tests of damaged and unusable user files read and write in it.

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace UserFiles {

namespace fs = std::filesystem;

enum eKind { PLAYER_LIST, PLAYER_FILE, SETTINGS, LEVEL_SAVE, USER_LEVELS };

// Where each kind lies in the user folder, as the game writes it.
std::string fileOf(eKind kind);

std::string readIfThere(const fs::path& path);

// The text of bytes the game writes (UTF-16LE, with or without its mark).
std::wstring utf16Text(const std::string& bytes);

// The text of a file the game writes.
std::wstring readUtf16(const fs::path& file, bool* mark = nullptr);

// Replaces the first text matching what in a file the game writes (UTF-16LE); the new bytes.
std::string editUtf16(const fs::path& file, const std::wstring& what, const std::wstring& by);

// Sets an "Int" property in a player's file as the game writes it (UTF-16LE).
void setPlayerInt(const fs::path& file, const std::string& name, int32_t value);

// Bytes of no format, the same on every run.
std::string garbageBytes();

// The shipped levels as the editor writes them, the first count ones only.
std::string firstLevels(int32_t count);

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
    static const PlayedFolder& get();
    const std::string& path() const { return m_path; }
    const Progress& progress() const { return m_progress; }
    // Empty when the folder was made; else the step that failed.
    const std::string& failure() const { return m_failure; }

private:
    PlayedFolder();

    TestSupport::TempFolder m_temp;
    std::string m_path;
    Progress m_progress;
    std::string m_failure;
};

// The player's next level, past the levels a shorter levels file holds.
const int32_t REACHED_LEVEL = 12;

// A user file far larger than any the game writes; made sparse, it costs no disk.
const uintmax_t OVERSIZED_BYTES = uintmax_t(1) << 31;

// A test on a copy of the played folder in a user folder of its own.
class PlayedFolderTest : public ::testing::Test {
protected:
    fs::path userPath(const std::string& name) const { return fs::path(base()) / "Meadow" / name; }
    std::string base() const { return m_home.file("user"); }

    // The user folder afresh as the played folder is.
    void copyPlayed() const;

    // Every file of the user folder with its bytes (a file far larger than the game writes, with
    // its size).
    std::map<std::string, std::string> snapshot() const;

    TestSupport::TempFolder m_home;
};

} // namespace UserFiles
