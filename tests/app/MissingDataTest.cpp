// Shipped files the game can do without: with every particle effect gone the whole program still
// starts, plays a level with its matches and logs each effect it could not read once, by name.

#include "tests/app/EndToEndPlayer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string errorLog() {
    return std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log") : std::string();
}

TEST(MissingData, TheGamePlaysALevelWithoutItsParticleEffects) {
    TestSupport::TempFolder home;
    std::filesystem::create_directories(home.file("user"));
    const size_t logged = errorLog().size();
    {
        EndToEnd::GameRun run(home.file("user"), false, {"Effects/"});
        EndToEnd::ScriptedPlayer player(run);
        ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
        ASSERT_TRUE(player.createPlayer(L"Robin")) << player.describe();
        ASSERT_TRUE(player.startFromMenu()) << player.describe();
        ASSERT_TRUE(player.boardReady()) << player.describe();
        ASSERT_GT(player.playMoves(3), 0) << player.describe();
    }
    const std::string log = errorLog().substr(logged);
    for (const char* effect : {"Effects/sparkle.pfx", "Effects/match_burst_red.pfx"}) {
        const std::string line = std::string("Particle effect \"") + effect + "\" cannot be read (File \"" + effect +
                                 "\" not found.); it draws nothing.";
        const size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged once: " << log;
    }
}

} // namespace
