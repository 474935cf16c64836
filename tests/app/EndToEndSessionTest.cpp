// A scripted session without an end, for the kill test (scripts/kill-test): the program starts on
// the user folder MEADOW_SESSION_USER_DIR names, checks that the start went well, then plays on
// (levels won, upgrades bought, levels left half-way and resumed, quits and starts again) until it
// is killed or has made MEADOW_SESSION_ROUNDS rounds. Without the variable it is skipped.
//
// MEADOW_SESSION_SEED=<n> replays a session: it seeds the session's choices, and the game's
// own generator in place of the time (round r of the run with n + r). MEADOW_SESSION_LEVELS=<first>-<last>
// (level numbers as the lines below give them, from 0) lets a new player start at level <first>
// and ends the session once it has won as many levels as the range holds (past the last level
// the game draws them at random); it then fails when a level was not won.
//
// It prints one line per step the kill test reads: "SESSION start player=<0|1> next=<level>
// saved=<0|1>", "SESSION resumed level=<level>", "SESSION won level=<level> moves=<n> money=<n> matched=<n>",
// "SESSION left level=<level>", "SESSION bought", "SESSION quit [moves=<n> tips=<n>]", and at
// the end of a level range "SESSION done won=<n>".

#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "engine/media/GraphicsDevice.h"
#include "game/development/DevelopmentView.h"
#include "game/model/MeadowModel.h"
#include "game/model/RandomDraw.h"
#include "tests/app/EndToEndPlayer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using EndToEnd::GameRun;
using EndToEnd::ScriptedPlayer;

namespace {

void say(const std::string& line) {
    std::printf("SESSION %s\n", line.c_str());
    std::fflush(stdout);
}

int32_t levelNow(ScriptedPlayer& player) {
    cDevelopmentView* view = player.mapView();
    return view && view->getModel() ? view->getModel()->getCurrentLevel() : -1;
}

// What a session is asked to play.
struct cSessionPlan {
    std::string folder;
    uint32_t seed = 0;
    // The game's generator pinned to seed + round, in place of the time.
    bool pinned = false;
    int32_t rounds = 1000000;
    // -1: a new player starts where the game starts.
    int32_t firstLevel = -1;
    // 0: no end but the rounds.
    int32_t levelsToWin = 0;
    // Frames the player looks at the board before each move.
    int32_t idleFrames = 0;
    // The length of every frame.
    float frameTime = TestSupport::UiHarness::FRAME_TIME;
    // The window's size the settings ask for; {0, 0}: as shipped.
    std::pair<int32_t, int32_t> window;
};

// Plays the plan; each level won leaves its "won ..." line in `won`.
void playSession(const cSessionPlan& plan, std::vector<std::string>& won) {
    std::mt19937 choose(plan.seed);
    int32_t levelsWon = 0;
    struct cSeedPin {
        ~cSeedPin() { RandomDraw::pinSeed(std::nullopt); }
    } seedPin;

    for (int32_t round = 0;; ++round) {
        if (plan.pinned)
            RandomDraw::pinSeed(plan.seed + uint32_t(round));
        std::map<std::string, std::string> settings;
        if (plan.window.first > 0 && plan.window.second > 0)
            settings["sys/settings.xml"] = "<settings><graphics fullscreen=\"0\" width=\"" +
                                           std::to_string(plan.window.first) + "\" height=\"" +
                                           std::to_string(plan.window.second) + "\"/></settings>";
        GameRun run(plan.folder, false, {}, plan.frameTime, settings);
        ScriptedPlayer player(run);
        player.setIdleFrames(plan.idleFrames);
        ASSERT_TRUE(player.reachFrontEnd()) << player.describe();
        if (!settings.empty()) {
            // A size the settings may not hold would leave the default window, and the sessions
            // compared would be one.
            ASSERT_EQ(Engine::getGraphicsDevice()->getScreenWidth(), plan.window.first);
            ASSERT_EQ(Engine::getGraphicsDevice()->getScreenHeight(), plan.window.second);
        }
        const bool known = player.menuShown();
        if (!known) {
            ASSERT_TRUE(player.createPlayer(L"Robin")) << player.describe();
            if (plan.firstLevel >= 0)
                Engine::gIntProps["NextAvailableLevel"] = plan.firstLevel;
        }
        ASSERT_EQ(Engine::wideToNarrow(Engine::getProfileManager()->getCurrentName()), "Robin");
        const int32_t next = Engine::gIntProps["NextAvailableLevel"];
        const bool saved = Engine::gIntProps["HasBinarySave"] != 0;
        const auto savedLevel = Engine::gIntProps.find("BinarySaveLevel");
        const int32_t savedOn = savedLevel == Engine::gIntProps.end() ? -1 : savedLevel->second;
        say("start player=" + std::to_string(known ? 1 : 0) + " next=" + std::to_string(next) +
            " saved=" + std::to_string(saved ? 1 : 0));
        if (round >= plan.rounds || (plan.levelsToWin > 0 && levelsWon >= plan.levelsToWin)) {
            ASSERT_TRUE(player.quit()) << player.describe();
            say("quit");
            if (plan.levelsToWin > 0)
                say("done won=" + std::to_string(levelsWon));
            return;
        }

        ASSERT_TRUE(player.startFromMenu()) << player.describe();
        if (player.savedLevelOffered()) {
            ASSERT_TRUE(saved) << "a level is offered that the profile does not name";
            ASSERT_TRUE(player.answerSavedLevel(true)) << player.describe();
            say("resumed level=" + std::to_string(levelNow(player)));
            // A random level too comes back as the level it was saved on.
            if (savedOn >= 0) {
                ASSERT_EQ(levelNow(player), savedOn) << player.describe();
            }
        } else {
            ASSERT_FALSE(saved) << "the profile names a saved level that is not offered: " << player.describe();
        }
        // Past the last level the levels are drawn at random.
        if (!player.mapView()->getModel()->isRandomLevel()) {
            ASSERT_EQ(levelNow(player), next) << player.describe();
        }

        // A few levels, each won or left half-way; then the menu, and now and then a quit.
        for (int32_t levels = 0; levels < 3; ++levels) {
            if (choose() % 3 == 0) {
                player.playMoves(int32_t(1 + choose() % 4));
                if (player.waitForRest()) {
                    say("left level=" + std::to_string(levelNow(player)));
                    ASSERT_TRUE(player.leaveLevelForMenu()) << player.describe();
                    break;
                }
            }
            const int32_t movesBefore = player.moves();
            ASSERT_TRUE(player.playToResults()) << player.describe();
            ++levelsWon;
            won.push_back("won level=" + std::to_string(levelNow(player)) +
                          " moves=" + std::to_string(player.moves() - movesBefore) +
                          " money=" + std::to_string(Engine::gIntProps["money"]) +
                          " matched=" + std::to_string(Engine::gIntProps["MatchedObjects"]));
            say(won.back());
            ASSERT_TRUE(player.continueToMap()) << player.describe();
            if (player.affordableUpgrade() && choose() % 2 == 0) {
                ASSERT_TRUE(player.buyUpgrade()) << player.describe();
                say("bought");
            }
            if (levels == 2 || choose() % 4 == 0 || (plan.levelsToWin > 0 && levelsWon >= plan.levelsToWin)) {
                ASSERT_TRUE(player.leaveMapForMenu()) << player.describe();
                break;
            }
            ASSERT_TRUE(player.playNextLevel()) << player.describe();
        }
        ASSERT_TRUE(player.quit()) << player.describe();
        say("quit moves=" + std::to_string(player.moves()) + " tips=" + std::to_string(player.tipsClosed()));
    }
}

TEST(EndToEndSession, PlaysUntilKilled) {
    const char* folder = std::getenv("MEADOW_SESSION_USER_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "MEADOW_SESSION_USER_DIR names no user folder: run by scripts/kill-test";
    cSessionPlan plan;
    plan.folder = folder;
    if (const char* roundsText = std::getenv("MEADOW_SESSION_ROUNDS"))
        plan.rounds = std::atoi(roundsText);
    const char* seedText = std::getenv("MEADOW_SESSION_SEED");
    plan.seed = seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : uint32_t(std::time(nullptr));
    plan.pinned = seedText != nullptr;
    if (const char* range = std::getenv("MEADOW_SESSION_LEVELS"); range && *range) {
        char* end = nullptr;
        plan.firstLevel = int32_t(std::strtol(range, &end, 10));
        const int32_t lastLevel = *end == '-' ? int32_t(std::strtol(end + 1, nullptr, 10)) : plan.firstLevel;
        ASSERT_TRUE(plan.firstLevel >= 0 && lastLevel >= plan.firstLevel) << "MEADOW_SESSION_LEVELS=" << range;
        plan.levelsToWin = lastLevel - plan.firstLevel + 1;
    }
    std::vector<std::string> won;
    playSession(plan, won);
}

// One way to play a session: the frames' length, the frames the player looks at the board at
// rest before each move, the window's size.
struct cWay {
    const char* name;
    int32_t idleFrames;
    float frameTime;
    std::pair<int32_t, int32_t> window;
};

// A new player from the first level wins the levels of the range in every way with the same
// moves and the same money, and matches the same pieces, level by level. MEADOW_SESSION_SEED
// and MEADOW_SESSION_LEVELS play another seed and range.
void expectSameSessions(uint32_t seed, int32_t firstLevel, int32_t lastLevel, const std::vector<cWay>& ways) {
    if (const char* seedText = std::getenv("MEADOW_SESSION_SEED"))
        seed = uint32_t(std::strtoul(seedText, nullptr, 10));
    if (const char* range = std::getenv("MEADOW_SESSION_LEVELS"); range && *range) {
        char* end = nullptr;
        firstLevel = int32_t(std::strtol(range, &end, 10));
        lastLevel = *end == '-' ? int32_t(std::strtol(end + 1, nullptr, 10)) : firstLevel;
    }
    const size_t levels = size_t(lastLevel - firstLevel + 1);
    std::vector<std::vector<std::string>> won(ways.size());
    for (size_t i = 0; i < ways.size(); ++i) {
        TestSupport::TempFolder folder;
        cSessionPlan plan;
        plan.folder = folder.path();
        plan.seed = seed;
        plan.pinned = true;
        plan.firstLevel = firstLevel;
        plan.levelsToWin = int32_t(levels);
        plan.idleFrames = ways[i].idleFrames;
        plan.frameTime = ways[i].frameTime;
        plan.window = ways[i].window;
        playSession(plan, won[i]);
        if (testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(won[i].size(), levels) << ways[i].name;
    }
    for (size_t i = 1; i < ways.size(); ++i)
        for (size_t level = 0; level < levels; ++level)
            ASSERT_EQ(won[0][level], won[i][level])
                << "seed " << seed << ": " << ways[0].name << " against " << ways[i].name;
}

// A seed deals the same boards however many frames the machine manages and however long they
// last: the looks (clouds, animations, particles) draw as often as the frames come, the rules
// must not see it. Each row is a session of its own, played as it comes, with a few more frames
// at rest before each move, and with frames twice as long.
struct cSeedSession {
    uint32_t seed;
    int32_t firstLevel;
    int32_t lastLevel;
};

void PrintTo(const cSeedSession& session, std::ostream* out) {
    *out << "seed " << session.seed << ", levels " << session.firstLevel << " to " << session.lastLevel;
}

class SameSeedSameBoards : public testing::TestWithParam<cSeedSession> {};

TEST_P(SameSeedSameBoards, WhateverTheFrames) {
    const cSeedSession& session = GetParam();
    expectSameSessions(session.seed, session.firstLevel, session.lastLevel,
                       {{"frames of 1/16 s", 0, 0.0625f, {}},
                        {"3 more frames at rest before each move", 3, 0.0625f, {}},
                        {"frames of 1/8 s", 0, 0.125f, {}}});
}

INSTANTIATE_TEST_SUITE_P(Seeds, SameSeedSameBoards,
                         testing::Values(cSeedSession{777, 0, 19}, cSeedSession{2001, 20, 39}, cSeedSession{5, 0, 59},
                                         cSeedSession{99, 0, 48}),
                         [](const testing::TestParamInfo<cSeedSession>& info) {
                             return "seed" + std::to_string(info.param.seed) + "_levels" +
                                    std::to_string(info.param.firstLevel) + "to" + std::to_string(info.param.lastLevel);
                         });

// A seed deals the same boards in a window of any size: the board's motions measure in the
// layouts' units, not in the window's pixels.
TEST(EndToEndSession, SameSeedSameBoardsWhateverTheWindow) {
    expectSameSessions(777, 0, 17,
                       {{"1024 x 768", 0, 0.0625f, {1024, 768}},
                        {"1280 x 960", 0, 0.0625f, {1280, 960}},
                        {"1600 x 1200", 0, 0.0625f, {1600, 1200}}});
}

} // namespace
