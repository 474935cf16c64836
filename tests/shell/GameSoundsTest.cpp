/*
 * Tests cGameSounds, the table of sounds read from Meadow/Sounds/GameSounds.xml. The fixture
 * writes one shipped ogg under two ids, starts the harness with steps of 0.125 s and builds the
 * table. The tests then read the harness's log of sound calls to count plays. They cover the
 * cool-down of playSingle, the texts thrown for unknown ids, the three ways of playing, refused
 * tables, how missing and damaged files are reported, and whether the shipped table holds every id
 * the game plays.
 */
#include "game/shell/GameSounds.h"
#include "engine/core/Random.h"
#include "engine/media/SoundChannel.h"
#include "tests/support/GameSoundIds.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using TestSupport::UiHarness;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// This is the shipped sound folder, read from the source data tree rather than from the harness's
// files.
const std::filesystem::path SOUNDS = std::filesystem::path(MEADOW_SOURCE_DATA_DIR) / "Meadow" / "Sounds";

class GameSoundsTest : public ::testing::Test {
protected:
    GameSoundsTest() : ui(0.125f) {}
    void SetUp() override {
        ui.writeFile("Meadow/Sounds/match1.ogg", readFile(SOUNDS / "match1.ogg"));
        // match is listed with an Any tag rather than a Sound tag, yet it is still played by its
        // id.
        ui.writeFile("Meadow/Sounds/GameSounds.xml", "<GameSounds><Sounds>"
                                                     "<Sound id=\"object_fall\" path=\"Meadow/Sounds/match1.ogg\"/>"
                                                     "<Any id=\"match\" path=\"Meadow/Sounds/match1.ogg\"/>"
                                                     "</Sounds></GameSounds>");
        ui.start();
        sounds = std::make_unique<cGameSounds>();
        // Clearing the log after construction leaves only the calls each test makes.
        ui.sounds().clear();
    }
    int plays() const {
        int count = 0;
        // A line counts as a play when it starts with playOnce; rfind from position 0 tests only
        // the prefix.
        for (const std::string& line : const_cast<UiHarness&>(ui).sounds())
            count += line.rfind("playOnce", 0) == 0;
        return count;
    }

    UiHarness ui;
    std::unique_ptr<cGameSounds> sounds;
};

} // namespace

TEST_F(GameSoundsTest, CoolDownKeepsRepeatsFromPilingUp) {
    // A fixed seed fixes the drawn cool-down, which lies between 0.3 and 0.3 + 0.2.
    Engine::randomSeed(5);
    sounds->playSingle("object_fall", 0.3f, 0.2f);
    // A repeat while the sound is cooling down is dropped, so only one play is logged.
    sounds->playSingle("object_fall", 0.3f, 0.2f);
    EXPECT_EQ(plays(), 1);
    const float coolDown = sounds->getCoolDown("object_fall");
    EXPECT_GE(coolDown, 0.3f);
    EXPECT_LE(coolDown, 0.5f);
    ui.steps(2);
    // Two steps of 0.125 s take 0.25 s off the cool-down.
    EXPECT_FLOAT_EQ(sounds->getCoolDown("object_fall"), coolDown - 0.25f);
    sounds->playSingle("object_fall", 0.3f, 0.2f);
    EXPECT_EQ(plays(), 1);
    ui.steps(3); // 0.625 s in all
    // By now 0.625 s has passed, which is above the longest cool-down of 0.5 s, so the cool-down
    // reads 0 and the sound has left the cooling list.
    EXPECT_EQ(sounds->getCoolDown("object_fall"), 0);
    EXPECT_EQ(sounds->getCoolingCount(), 0u);
    sounds->playSingle("object_fall", 0.3f, 0.2f);
    EXPECT_EQ(plays(), 2);
}

TEST_F(GameSoundsTest, ZeroCoolDownListsTheSoundOnce) {
    // With no cool-down every call plays, but the id is listed only once, and the next step clears
    // it.
    sounds->playSingle("match", 0, 0);
    sounds->playSingle("match", 0, 0);
    EXPECT_EQ(plays(), 2);
    EXPECT_EQ(sounds->getCoolingCount(), 1u);
    ui.step();
    EXPECT_EQ(sounds->getCoolingCount(), 0u);
}

TEST_F(GameSoundsTest, UnknownIdsThrowTheirTexts) {
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    // Ids are case-sensitive, so Match and MATCH do not find match; playSingle throws its own
    // text.
    const Case cases[] = {
        {[&] { sounds->play("Match"); }, "Unknown sound id: Match"},
        {[&] { sounds->playLoop("none"); }, "Unknown sound id: none"},
        {[&] { sounds->playMusic("none"); }, "Unknown sound id: none"},
        {[&] { sounds->playSingle("MATCH", 0, 0); }, "cGameSounds::playSingle(): unknown sound id: MATCH"},
    };
    for (const Case& row : cases) {
        try {
            row.call();
            // This line is reached only when the call did not throw.
            ADD_FAILURE() << row.text;
        } catch (const std::string& text) {
            EXPECT_EQ(text, row.text);
        }
    }
}

TEST_F(GameSoundsTest, PlaysOnceLoopedAndAsMusic) {
    sounds->play("match");
    // The test owns the channels returned for the loop and the music, and they are released when
    // it ends.
    std::unique_ptr<Engine::cSoundChannel> loop(sounds->playLoop("match"));
    std::unique_ptr<Engine::cSoundChannel> music(sounds->playMusic("object_fall"));
    // Each way of playing leaves a line with its own prefix, in the order the calls were made.
    ASSERT_EQ(ui.sounds().size(), 3u);
    EXPECT_EQ(ui.sounds()[0].rfind("playOnce ", 0), 0u);
    EXPECT_EQ(ui.sounds()[1].rfind("play ", 0), 0u);
    EXPECT_EQ(ui.sounds()[2].rfind("music ", 0), 0u);
}

TEST_F(GameSoundsTest, SecondTableAndDuplicatedIdsAreRefused) {
    // The fixture's table already exists, so building a second one throws a C string.
    EXPECT_THROW(cGameSounds(), const char*);
    ui.writeFile("Meadow/Sounds/Twice.xml",
                 "<GameSounds><Sounds><Sound id=\"a\" path=\"Meadow/Sounds/match1.ogg\"/>"
                 "<Sound id=\"a\" path=\"Meadow/Sounds/match1.ogg\"/></Sounds></GameSounds>");
    try {
        sounds->loadXML(ui.layout("Meadow/Sounds/Twice.xml"));
        FAIL();
    } catch (const std::string& text) {
        EXPECT_EQ(text, "cGameSounds::loadXML(): duplicated sound id: a");
    }
}

// A missing file is named as soon as the table is read, though nothing plays it yet; a damaged
// one is read, and named, only when first played, as the start decodes no sound. Each once.
TEST(GameSoundsFiles, AMissingFileIsNamedWhenTheTableIsReadADamagedOneWhenFirstPlayed) {
    UiHarness ui;
    ui.setAudible(true);
    ui.writeFile("Meadow/Sounds/match1.ogg", readFile(SOUNDS / "match1.ogg"));
    ui.writeFile("Meadow/Sounds/damaged.ogg", "<junk");
    ui.writeFile("Meadow/Sounds/GameSounds.xml", "<GameSounds><Sounds>"
                                                 "<Sound id=\"match\" path=\"Meadow/Sounds/match1.ogg\"/>"
                                                 "<Sound id=\"gone\" path=\"Meadow/Sounds/Gone.ogg\"/>"
                                                 "<Sound id=\"damaged\" path=\"Meadow/Sounds/damaged.ogg\"/>"
                                                 "</Sounds></GameSounds>");
    ui.start();
    const auto errorLog = [] {
        return std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log") : std::string();
    };
    // Only log text written after the harness starts is counted.
    const size_t before = errorLog().size();
    const auto times = [&](const std::string& line) {
        const std::string log = errorLog().substr(before);
        int count = 0;
        // Searching on from at + 1 counts every occurrence, overlapping ones included.
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    };
    // The log names each file by its lower-cased path.
    const std::string missing = "Sound file \"meadow/sounds/gone.ogg\" cannot be loaded (File "
                                "\"meadow/sounds/gone.ogg\" not found.); the game plays without it.";
    const std::string damaged = "Sound file \"meadow/sounds/damaged.ogg\" cannot be loaded (";

    cGameSounds sounds;
    EXPECT_EQ(times(missing), 1);
    EXPECT_EQ(times(damaged), 0);
    // Reading the table decodes no sound.
    EXPECT_EQ(sounds.getLoadedCount(), 0u);
    // Playing each id over two rounds shows that a second play of the missing or damaged file adds
    // no new line.
    for (int round = 0; round < 2; ++round)
        for (const char* id : {"gone", "damaged", "match"})
            sounds.play(id);
    EXPECT_EQ(times(missing), 1);
    EXPECT_EQ(times(damaged), 1);
}

TEST(GameSoundsData, ShippedTableHoldsEveryIdTheGamePlays) {
    UiHarness ui;
    for (const auto& entry : std::filesystem::directory_iterator(SOUNDS))
        ui.writeFile("Meadow/Sounds/" + entry.path().filename().string(), readFile(entry.path()));
    ui.start();
    cGameSounds sounds;
    // Each id the game plays must be found in the shipped table.
    for (const std::string& id : TestSupport::soundIdsTheGamePlays())
        EXPECT_TRUE(sounds.hasSound(id)) << id;
}
