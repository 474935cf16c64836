#pragma once

// Whether something the rules do comes on the same step of the board's clock at any frame length.
// The first pacing, in frames of one step, finds the step it comes on; every later pacing checks
// that each frame finds it done exactly when that many steps have run since it began.

#include "game/level/field/MeadowFieldView.h"
#include "game/model/RandomDraw.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace TestLevel {

// Every board a pacing builds deals from one seed: the draws are seeded with the clock's second
// otherwise, and a run that crosses a second (a loaded machine) deals the next pacing another board.
class PinnedSeed {
public:
    explicit PinnedSeed(uint32_t seed = 1) { RandomDraw::pinSeed(seed); }
    ~PinnedSeed() { RandomDraw::pinSeed(std::nullopt); }
    PinnedSeed(const PinnedSeed&) = delete;
    PinnedSeed& operator=(const PinnedSeed&) = delete;
};

class SameStepWatch {
public:
    // Frames of `frame` seconds (at most `limit`) until done(); false when it never is. The board's
    // clock counts from the call.
    bool run(TestSupport::UiHarness& ui, const cMeadowFieldView& field, float frame, const std::function<bool()>& done,
             int limit = 5000) {
        const uint64_t began = field.getRulesSteps();
        for (int i = 0; i < limit && !done(); ++i) {
            ui.step(frame);
            see(field.getRulesSteps() - began, done(), frame);
        }
        return done();
    }
    // What one frame of `frame` seconds found, `steps` steps after it began: for a test that
    // watches several things in the same frames.
    void see(uint64_t steps, bool done, float frame) {
        if (m_steps == 0) {
            if (done)
                m_steps = steps;
            return;
        }
        EXPECT_EQ(steps >= m_steps, done) << "frames of " << frame << " s, " << steps << " steps after it began";
    }
    // The steps it took, as the first pacing found them.
    uint64_t steps() const { return m_steps; }

private:
    uint64_t m_steps = 0;
};

} // namespace TestLevel
