// The menu's sky left on for an hour through the program's frame loop on the shipped data: the
// clouds it settles at are as many as it showed in its first minute.

#include "engine/core/Random.h"
#include "game/shell/Clouds.h"
#include "game/shell/MainMenu.h"
#include "tests/app/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

cClouds* menuClouds() {
    if (Engine::cBackground* sky = getFixedBackground())
        for (Engine::cWidget* child : sky->getChildren())
            if (auto* clouds = dynamic_cast<cClouds*>(child))
                return clouds;
    return nullptr;
}

} // namespace

TEST(MenuSky, AfterAnHourHoldsTheCloudsOfItsFirstMinute) {
    GameSession::Session session(false, true);
    session.startRecording();
    Engine::randomSeed(11);
    ASSERT_NE(session.startToMenu(), nullptr);
    const cClouds* clouds = menuClouds();
    ASSERT_NE(clouds, nullptr);

    // Frames of an eighth of a second; the count read once a second.
    const auto second = [&] {
        for (int frame = 0; frame < 8; ++frame)
            session.ui.step(0.125f);
        return clouds->getCloudCount();
    };
    int fewest = clouds->getCloudCount(), most = fewest;
    for (int s = 0; s < 60; ++s) {
        const int count = second();
        fewest = std::min(fewest, count);
        most = std::max(most, count);
    }
    for (int s = 60; s < 50 * 60; ++s)
        second();
    // A layer's count moves by one as a cloud comes or goes: the sky settles at the middle count of
    // the hour's last ten minutes.
    std::vector<int> last;
    for (int s = 50 * 60; s < 60 * 60; ++s)
        last.push_back(second());
    std::nth_element(last.begin(), last.begin() + long(last.size() / 2), last.end());
    const int settled = last[last.size() / 2];
    EXPECT_GE(settled, fewest);
    EXPECT_LE(settled, most) << "the first minute showed " << fewest << " to " << most << " clouds";
}
