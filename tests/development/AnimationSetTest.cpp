/*
 * Tests cAnimationSet as it is loaded from XML that each test writes, then stepped with update in
 * steps of 0.125 s. Each set is parented to the fixture's root panel and fake screen, so start()
 * has to run before set(). The tests check several things: the voice id a set reads, and that
 * nothing is chosen or shown before the first update. They check how an animation is chosen by
 * probability and how long the choice lasts. They also check how a click plays the voice once per
 * silence and counts animal care, and that clicks are ignored while a board screen is open.
 */
#include "game/development/AnimationSet.h"

#include "game/development/RandomAnimation.h"
#include "game/model/ModelRecords.h"
#include "tests/development/BuildingFixture.h"

#include <algorithm>
#include <map>
#include <set>

using Engine::cVector2;
using TestBuildings::BuildingFixture;

namespace {

// Builds one enabled <Animal> of 2 frames lasting 0.5 s; keys are appended as extra attributes
// such as probability or position, and the 0.5 s length is where the expected time-left values
// come from.
std::string animal(const std::string& keys) {
    return "<Animal Picture=\"p/animal.tga\" frames_count=\"2\" anim_columns=\"2\" anim_length=\"0.5\" "
           "size=\"20,20\" Enable=\"1\" " +
           keys + "/>";
}

} // namespace

// Keeps every loaded set alive until TearDown.
class AnimationSetTest : public BuildingFixture {
protected:
    // Each call writes its XML under a new name (set0.xml, set1.xml, ...) taken from the current
    // count of sets, so a second set in one test never overwrites the file of the first.
    cAnimationSet& set(const std::string& xml) {
        const std::string file = "set" + std::to_string(sets.size()) + ".xml";
        ui.writeFile(file, xml);
        // root.get() is null until start() has built the panel.
        sets.push_back(std::make_unique<cAnimationSet>(root.get(), &screen));
        sets.back()->loadXML(ui.layout(file));
        return *sets.back();
    }
    // The sets are destroyed before the base TearDown resets the root panel they were made under.
    void TearDown() override {
        sets.clear();
        BuildingFixture::TearDown();
    }
    std::vector<std::unique_ptr<cAnimationSet>> sets;
};

TEST_F(AnimationSetTest, LoadsHiddenAnimationsWithTheSetsVoiceThenAlwaysShowsOne) {
    start();
    cAnimationSet& hens =
        set("<Set voice_id=\"chicken_voice\" silence_time=\"2 4\">" + animal("probability=\"0\"") + "</Set>");
    ASSERT_EQ(hens.getAnimations().size(), 1u);
    EXPECT_EQ(hens.getVoiceId(), "chicken_voice");
    // -1 means no animation has been chosen yet.
    EXPECT_EQ(hens.getCurrent(), -1);
    EXPECT_FALSE(hens.getAnimations()[0]->isVisible());
    // Probability 0 still shows: the fallback is animation 0 itself.
    for (int i = 0; i < 20; ++i) {
        // Twenty steps of 0.125 s cover 2.5 s, five times the animation's length, so the choice is
        // remade several times and lands on 0 each time.
        hens.update(0.125f);
        EXPECT_EQ(hens.getCurrent(), 0);
        EXPECT_TRUE(hens.getAnimations()[0]->isVisible());
    }
    // Hides the animation on show without changing which one is current.
    hens.showCurrent(false);
    EXPECT_FALSE(hens.getAnimations()[0]->isVisible());
    // The next step brings the animation on show back.
    hens.update(0.125f);
    EXPECT_TRUE(hens.getAnimations()[0]->isVisible());
}

// Both animals have probability 1, so each should win about half the choices.
TEST_F(AnimationSetTest, ChoosesTheRareAnimationByItsProbabilityForOneOrTwoLoops) {
    start();
    cAnimationSet& cows = set("<Set>" + animal("probability=\"1\"") + animal("probability=\"1\"") + "</Set>");
    std::map<int, int> chosen;
    std::set<float> lengths;
    for (int choice = 0; choice < 400; ++choice) {
        cows.update(0.125f);
        ++chosen[cows.getCurrent()];
        // The time left is read right after the update that made the choice, before any of it has
        // run.
        lengths.insert(cows.getTimeLeft());
        EXPECT_TRUE(cows.getAnimations()[size_t(cows.getCurrent())]->isVisible());
        // With two animations, 1 - current is the index of the one that is not on show.
        EXPECT_FALSE(cows.getAnimations()[size_t(1 - cows.getCurrent())]->isVisible());
        // Run the choice out.
        while (cows.getTimeLeft() > 0)
            cows.update(0.125f);
    }
    // 400 choices at even odds expect 200 for animation 1, and 40 either way is allowed.
    EXPECT_NEAR(chosen[1], 200, 40);
    // Exactly the animation's length or twice it.
    EXPECT_EQ(lengths, (std::set<float>{0.5f, 1.0f}));
}

TEST_F(AnimationSetTest, AClickPlaysTheVoiceOncePerSilenceAndCountsOneCareClick) {
    start();
    // silence_time "1 1" gives a silence of one second that the second click falls inside.
    cAnimationSet& goats = set("<Set voice_id=\"goat_voice\" silence_time=\"1 1\">" +
                               animal("probability=\"1\" position=\"100,100\"") + "</Set>");
    // One update makes the only animal current and visible, so a click at (100,100) can reach it.
    goats.update(0.125f);
    ui.step();
    // Taken as a baseline, so only the clicks of this test are counted.
    const int care = model.records()->getAnimalsCare();
    ui.click(100, 100);
    ui.step();
    // This second click comes one step later, still inside the silence: it neither plays nor
    // counts.
    ui.click(100, 100);
    ui.step();
    EXPECT_EQ(std::count(sounds.log.begin(), sounds.log.end(), "goat_voice"), 1);
    EXPECT_EQ(model.records()->getAnimalsCare(), care + 1);
    // After the silence the next click plays and counts again.
    ui.run(1.0f);
    ui.click(100, 100);
    ui.step();
    EXPECT_EQ(std::count(sounds.log.begin(), sounds.log.end(), "goat_voice"), 2);
    EXPECT_EQ(model.records()->getAnimalsCare(), care + 2);
}

TEST_F(AnimationSetTest, AnimalsIgnoreClicksWhileABoardScreenIsOpen) {
    start();
    cAnimationSet& sheep =
        set("<Set voice_id=\"sheep_voice\">" + animal("probability=\"1\" position=\"50,50\"") + "</Set>");
    sheep.update(0.125f);
    ui.step();
    // The fake screen reports this flag through isLevelScreenOpen.
    screen.levelScreenOpen = true;
    ui.click(50, 50);
    ui.steps(2);
    EXPECT_TRUE(sounds.log.empty());
    // The cooldown was never started, because the click was ignored rather than silenced.
    EXPECT_EQ(sheep.getAnimations()[0]->getVoiceCooldown() <= 0, true);
    EXPECT_EQ(model.records()->getAnimalsCare(), 0);
}
