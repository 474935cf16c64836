/*
 * Tests the cloud layer widget and the random float helper it draws from. The fixture writes a
 * three-layer Clouds layout to a numbered file, loads it into a fresh cClouds and drives time
 * through the harness. The tests treat the enabled children as the clouds under way and check
 * their count, spacing and start points, when they are deleted, and the texts thrown when a layout
 * is refused.
 */
#include "game/shell/Clouds.h"
#include "engine/core/Random.h"
#include "engine/core/WidgetSets.h"
#include "game/shell/Cloud.h"
#include "game/shell/RandomFloat.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;
using TestSupport::UiHarness;

namespace {

class CloudsTest : public ::testing::Test {
protected:
    // Each plain step is 0.125 s, so a cloud at speed 800 moves the 100 per step that the tests
    // below count on.
    CloudsTest() : ui(0.125f) {}
    void SetUp() override {
        ui.start();
        // A fixed seed makes every random draw, and so every spawn, the same on each run.
        randomSeed(3);
    }
    void TearDown() override {
        // A test may already have deleted the widget, so only a live one is deleted here.
        if (isWidgetAlive(clouds))
            delete clouds;
    }
    // Three layers, one cloud prototype each of width 200 and speed 800.
    void load(const std::string& attributes, const std::string& speed = "800") {
        std::string xml = "<Clouds Visible=\"1\" Enable=\"1\" " + attributes + ">";
        for (int i = 0; i < 3; ++i)
            xml += "<Cloud type=\"" + std::to_string(i) + "\" size=\"200 50\" Speed=\"" + speed + "\"/>";
        xml += "</Clouds>";
        // Numbering the file keeps each load in a test apart from the loads before it.
        const std::string name = "clouds" + std::to_string(++files) + ".xml";
        ui.writeFile(name, xml);
        // clouds is set before loadXML runs, so when loading throws, the widget is still held and
        // must be deleted by the caller or by TearDown.
        clouds = new cClouds(nullptr);
        clouds->loadXML(ui.layout(name));
    }
    // Returns the text of a thrown std::string or C string, or an empty string when loading
    // succeeds; other exception types pass through.
    std::string loadError(const std::string& attributes, const std::string& speed = "800") {
        try {
            load(attributes, speed);
        } catch (const std::string& text) {
            return text;
        } catch (const char* text) {
            return text;
        }
        return "";
    }

    UiHarness ui;
    cClouds* clouds = nullptr;
    int files = 0;
};

// Layer 0 spawns every 0.1 s, while layers 1 and 2 wait 100 s between clouds.
const char* PERIODS = "Period0=\"0.1 0.1\" Period1=\"100 100\" Period2=\"100 100\" ";

} // namespace

// After seeding with 7, the first draw r is scaled into the range: randomFloat(2, 4, 7) must equal
// 2 + r * 2 / 32767, and equal bounds give back the bound.
TEST(RandomFloat, ScalesTheFifteenBitGenerator) {
    randomSeed(7);
    const int r = randomNext();
    EXPECT_FLOAT_EQ(randomFloat(2, 4, 7), 2 + float(r) * 2 / 32767);
    EXPECT_FLOAT_EQ(randomFloat(1, 1), 1);
}

TEST_F(CloudsTest, StartCountsRoundUp) {
    // Fractional start counts round up: 2.5 gives 3, 0 gives 0 and 1 gives 1, which makes 4 clouds
    // in all.
    load(std::string(PERIODS) + "MaxStartClouds0=\"2.5\" MaxStartClouds1=\"0\" MaxStartClouds2=\"1\"");
    clouds->createStartClouds();
    EXPECT_EQ(clouds->getCloudCount(), 4);
}

// A layer whose clouds come every 0.5 s at 800 per second keeps them 400 apart: the opening
// clouds stand so along the whole crossing (as many as it holds, the cap of 10 not reached), and
// the first new cloud comes 400 behind the newest of them.
TEST_F(CloudsTest, StartCloudsStandAsTheDriftSpacesThem) {
    load("Period0=\"0.5 0.5\" Period1=\"100 100\" Period2=\"100 100\" MaxStartClouds0=\"10\"");
    clouds->createStartClouds();
    // Disabled children are not counted as clouds under way.
    const auto underWay = [this] {
        std::vector<const cCloud*> found;
        for (cWidget* child : clouds->getChildren())
            if (child->isEnabled())
                found.push_back(static_cast<const cCloud*>(child));
        return found;
    };
    std::vector<const cCloud*> start = underWay();
    std::sort(start.begin(), start.end(),
              [](const cCloud* a, const cCloud* b) { return a->getPosition().x < b->getPosition().x; });
    ASSERT_GE(start.size(), 3u);
    const auto x = [&start](size_t i) { return start[i]->getPosition().x; };
    // The leftmost cloud lies between the spawn point -99 (1 minus half the width of 200) and one
    // spacing of 400 further on.
    EXPECT_GE(x(0), -99);
    EXPECT_LT(x(0), -99 + 400);
    for (size_t i = 1; i < start.size(); ++i)
        EXPECT_NEAR(x(i) - x(i - 1), 400, 0.5f) << i;
    // The last cloud's left edge, x - 100, is still within the 1024-wide screen, and one more
    // spacing would take it past.
    EXPECT_LE(x(start.size() - 1) - 100, 1024);
    EXPECT_GT(x(start.size() - 1) + 400 - 100, 1024) << "the crossing holds one more";

    const float step = 1.0f / 64;
    const auto arrived = [&]() -> const cCloud* {
        for (const cCloud* cloud : underWay())
            if (std::find(start.begin(), start.end(), cloud) == start.end())
                return cloud;
        return nullptr;
    };
    // At most 64 steps of 1/64 s make one second, twice the 0.5 s period.
    for (int frame = 0; frame < 64 && !arrived(); ++frame)
        ui.step(step);
    ASSERT_TRUE(arrived());
    // The new cloud trails the leftmost start cloud by 400, give or take the distance covered in
    // two steps: 2 * 800 / 64 = 25.
    EXPECT_NEAR(x(0) - arrived()->getPosition().x, 400, 2 * 800 * step);
}

TEST_F(CloudsTest, CloudLeavingTheScreenIsDeleted) {
    load(PERIODS);
    // Spawned in the first frame at x = 1 - 100 = -99, moving right 100 per frame; deleted in the
    // first frame in which x - 100 exceeds 1024.
    cCloud* first = nullptr;
    for (int frame = 0; frame < 3 && !first; ++frame) {
        ui.step();
        for (cWidget* child : clouds->getChildren())
            if (child->isEnabled())
                first = static_cast<cCloud*>(child);
    }
    ASSERT_TRUE(first);
    float lastX = first->getPosition().x;
    // lastX keeps the position from the start of the step in which the cloud is deleted; the
    // 30-step cap ends the loop if that never happens.
    for (int frame = 0; frame < 30 && isWidgetAlive(first); ++frame) {
        lastX = first->getPosition().x;
        ui.step();
    }
    EXPECT_FALSE(isWidgetAlive(first));
    // Handed over in the first frame that began with x - 100 beyond 1024.
    EXPECT_GT(lastX - 100, 1024);
    // One step earlier x was lastX - 100, so its left edge, lastX - 200, had not yet passed 1024.
    EXPECT_LE(lastX - 200, 1024);
}

TEST_F(CloudsTest, LeftDirectionStartsAtTheRightEdge) {
    load(std::string(PERIODS) + "left_direction=\"1\" YInterval1=\"100 200\"");
    ui.step();
    for (cWidget* child : clouds->getChildren()) {
        auto* cloud = static_cast<cCloud*>(child);
        EXPECT_LT(cloud->getSpeed(), 0);
        if (cloud->isEnabled()) {
            // This mirrors the left-to-right start: 1024 + 100 - 1, less 100, gives 1023.
            EXPECT_FLOAT_EQ(cloud->getPosition().x, 1024 + 100 - 1 - 100);
        }
        // YInterval1 bounds the height of layer 1 clouds to the range 100 to 200.
        if (cloud->getType() == 1) {
            EXPECT_GE(cloud->getPosition().y, 100);
            EXPECT_LE(cloud->getPosition().y, 200);
        }
    }
}

TEST_F(CloudsTest, LayoutsThatWouldPileUpCloudsAreRefused) {
    // Period2 is left out, so layer 2 has no period above 0 and the load is refused.
    EXPECT_EQ(loadError("Period0=\"100 100\" Period1=\"100 100\""),
              "cClouds::loadXML(): the period of cloud layer 2 is not above 0");
    // The refused load leaves the widget allocated; it is deleted and cleared so that TearDown
    // skips it.
    delete clouds;
    clouds = nullptr;
    // Speed 0 is refused at the first layer checked, layer 0.
    EXPECT_EQ(loadError(PERIODS, "0"), "cClouds::loadXML(): a cloud of layer 0 has no speed");
    delete clouds;
    clouds = nullptr;
    // Only two cloud types are given, and this refusal throws a C string rather than a
    // std::string.
    ui.writeFile("two.xml", "<Clouds><Cloud type=\"0\" Speed=\"1\"/><Cloud type=\"1\" Speed=\"1\"/></Clouds>");
    clouds = new cClouds(nullptr);
    try {
        clouds->loadXML(ui.layout("two.xml"));
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "All cloud types not found.");
    }
}
