/*
 * Drives a cFrameManager one frame at a time and checks the shared event log that the fake input,
 * fake graphics, widgets and drawables write into. Each test sets up entries in the process-wide
 * lists (update and process lists, draw list, fading set, timed callbacks, pending deletions),
 * calls updateFrame or drawFrame, and compares the log or the counts with what one frame must do.
 * A full frame polls input, walks the update list and then the process list, and draws between
 * beginFrame and endFrame. The tests also cover pausing, suspension, fades and deferred deletion.
 * These lists outlive each test, so an entry a test leaves behind would show up in the next one.
 */
#include "engine/core/FrameManager.h"

#include "engine/core/DrawList.h"
#include "engine/core/FrameRegistry.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/TimedCallback.h"
#include "engine/core/WidgetSets.h"
#include "engine/platform/Cursor.h"
#include "tests/support/EngineFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FrameStepper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

using namespace Engine;
using namespace TestSupport;

namespace {

// A frame manager over a frame timer that runs 1/8 s frames on a hand-driven clock, with a
// recording input system and graphics device.
class FrameManager : public ::testing::Test {
protected:
    // Members are built in declaration order, so the three references are bound after the
    // unique_ptrs they read. The 1/8 s frame comes from the second timer argument. After a test
    // resets one of the unique_ptrs, the matching reference must not be used.
    FrameManager()
        : timer(4, 8), inputService(std::make_unique<FakeInput>(log)),
          graphicsService(std::make_unique<FakeGraphics>(log)), managerService(std::make_unique<cFrameManager>()),
          input(*inputService), graphics(*graphicsService), manager(*managerService) {
        // Drops whatever the fakes and the manager record while they are built, such as the
        // manager's key registrations, so each test's log starts empty.
        log.clear();
    }

    int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
    // Returns log.size() when the entry is absent. A missing entry therefore compares as later
    // than every present one.
    size_t indexOf(const std::string& entry) const {
        return size_t(std::find(log.begin(), log.end(), entry) - log.begin());
    }

    // Declared first because the fakes take it by reference in the constructor initialiser list.
    EventLog log;
    FakeClock clock;
    cFrameTimer timer;
    std::unique_ptr<FakeInput> inputService;
    std::unique_ptr<FakeGraphics> graphicsService;
    std::unique_ptr<cFrameManager> managerService;
    // Aliases of the objects the unique_ptrs above own, so a test can reach the fakes without
    // dereferencing the pointers.
    FakeInput& input;
    FakeGraphics& graphics;
    cFrameManager& manager;
};

// Matches the callback form cTimedCallback takes: the user pointer is an int counter, and each
// firing adds one to it.
bool countCall(void* user) {
    ++*static_cast<int*>(user);
    return true;
}

} // namespace

// One frame with one widget in both walks and one drawable gives exactly one entry per step, in
// this order. The timer's delta is one 1/8 s frame. The hook and drawable are cleared at the end
// because both are held outside the fixture.
TEST_F(FrameManager, OneFrameRunsItsStepsInOrder) {
    FakeWidget widget(log, "w");
    addToUpdateList(&widget);
    addToProcessList(&widget);
    FakeDrawable drawable(log, "d", 1);
    cDrawList::add(&drawable);
    manager.setFrameHook([] {});

    manager.updateFrame();
    EventLog expected = {"pollInput", "w update", "w process", "beginFrame", "draw d", "endFrame"};
    EXPECT_EQ(log, expected);
    EXPECT_FLOAT_EQ(timer.getDelta(), 0.125f);

    cDrawList::remove(&drawable);
    manager.setFrameHook(nullptr);
}

// A suspended frame only runs the pending deletions, and the timer's time stays put. Once
// m_runInBackground is set, the same suspended manager runs a full frame again, update walk and
// drawing included.
TEST_F(FrameManager, SuspendedFrameOnlyDeletesDeferredWidgets) {
    FakeWidget widget(log, "w");
    addToUpdateList(&widget);
    auto* doomed = new FakeWidget(log, "doomed");
    deleteWidgetLater(doomed);
    manager.setSuspended(true);
    double time = timer.getTime();

    manager.updateFrame();
    EventLog expected = {"doomed detached", "doomed deleted"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(timer.getTime(), time);

    log.clear();
    manager.m_runInBackground = true;
    manager.updateFrame();
    EXPECT_EQ(count("w update"), 1);
    EXPECT_EQ(count("endFrame"), 1);
}

// With the manager paused, input is still polled and the frame still drawn. The update walk, the
// fade step, due timed callbacks and the frame hook are all held, and the update rate reads 0. The
// hook lambda captures nothing, so it reaches the local counter through a static pointer. The
// callback due at 0 s and the hook run on the first frame after unpausing.
TEST_F(FrameManager, PausedFrameKeepsInputAndDrawingButStopsHooks) {
    FakeWidget widget(log, "w");
    widget.m_fadeSteps = 5;
    getFadingWidgets().insert(&widget);
    addToUpdateList(&widget);
    int fired = 0;
    new cTimedCallback(0, countCall, &fired);
    int hooks = 0;
    static int* s_hooks;
    s_hooks = &hooks;
    manager.setFrameHook([] { ++*s_hooks; });
    manager.setPaused(true);

    for (int i = 0; i < 3; ++i)
        manager.updateFrame();
    EXPECT_EQ(count("pollInput"), 3);
    EXPECT_EQ(count("endFrame"), 3);
    EXPECT_EQ(count("w update"), 0);
    EXPECT_EQ(count("w fade"), 0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(manager.m_updateRate, 0.0f);

    manager.setPaused(false);
    manager.updateFrame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(count("w fade"), 1);
    manager.setFrameHook(nullptr);
    getFadingWidgets().clear();
}

// While any widget is fading, each frame runs a fade step but neither walk. Here the two-step fade
// ends on the second frame, and the walks resume only on the third.
TEST_F(FrameManager, FadesHoldTheWalksUntilTheFrameAfterTheLastFadeEnds) {
    FakeWidget fader(log, "f");
    fader.m_fadeSteps = 2;
    getFadingWidgets().insert(&fader);
    FakeWidget widget(log, "w");
    addToUpdateList(&widget);
    addToProcessList(&widget);

    manager.updateFrame(); // fade step 1
    manager.updateFrame(); // fade step 2: the fade ends, the set empties after the walk
    EXPECT_EQ(count("f fade"), 2);
    EXPECT_EQ(count("pollInput"), 2);
    EXPECT_EQ(count("w update"), 0);
    EXPECT_TRUE(getFadingWidgets().empty());

    manager.updateFrame();
    EXPECT_EQ(count("w update"), 1);
    EXPECT_EQ(count("w process"), 1);
}

// A widget that removes itself and adds another during the update walk is still called once this
// frame. The added one is in the list at once but is first called next frame.
TEST_F(FrameManager, ChangesDuringAWalkApplyAfterIt) {
    FakeWidget self(log, "self");
    FakeWidget added(log, "added");
    addToUpdateList(&self);
    self.m_onUpdate = [&] {
        removeFromUpdateList(&self);
        addToUpdateList(&added);
    };

    manager.updateFrame();
    EXPECT_EQ(count("self update"), 1);
    EXPECT_EQ(count("added update"), 0); // added during the walk: first called next frame
    EXPECT_TRUE(isInUpdateList(&added));

    manager.updateFrame();
    EXPECT_EQ(count("self update"), 1);
    EXPECT_EQ(count("added update"), 1);
    removeFromUpdateList(&added);
}

// Hooks change the game, so the walk's order must not hang on where the widgets lie in memory.
TEST_F(FrameManager, WidgetsAreWalkedInTheOrderTheyJoinedWhateverTheirAddresses) {
    // Join order c, a, d, b. Removing c and adding it again moves it to the end, giving a, d, b,
    // c. Adding a again changes nothing.
    FakeWidget widgets[4] = {{log, "a"}, {log, "b"}, {log, "c"}, {log, "d"}};
    for (int i : {2, 0, 3, 1})
        addToUpdateList(&widgets[i]);
    // One that leaves and comes back joins anew; one added again while it is in keeps its place.
    removeFromUpdateList(&widgets[2]);
    addToUpdateList(&widgets[2]);
    addToUpdateList(&widgets[0]);
    // During the walk d removes b and adds it back. The expected order a, d, b, c shows that this
    // pair of changes, applied after the walk, leaves b where it was.
    widgets[3].m_onUpdate = [&] {
        removeFromUpdateList(&widgets[1]);
        addToUpdateList(&widgets[1]);
    };

    manager.updateFrame();
    widgets[3].m_onUpdate = nullptr;
    log.clear();
    manager.updateFrame();
    EventLog updates;
    // Keeps only entries of a one-letter name followed by " update". The filter drops every other
    // step of the frame.
    std::copy_if(log.begin(), log.end(), std::back_inserter(updates),
                 [](const std::string& entry) { return entry.size() == 8 && entry.substr(1) == " update"; });
    EXPECT_EQ((EventLog{"a update", "d update", "b update", "c update"}), updates);
    for (FakeWidget& widget : widgets)
        removeFromUpdateList(&widget);
}

// Both lambdas capture the pointers by reference, so setting the deleted one to null lets the
// final deletes skip it: deleting a null pointer does nothing.
TEST_F(FrameManager, WidgetDestroyedDuringAWalkIsNotCalledAfterwards) {
    auto* first = new FakeWidget(log, "a");
    auto* second = new FakeWidget(log, "b");
    // Whichever is walked first deletes the other one.
    first->m_onProcess = [&] {
        delete second;
        second = nullptr;
    };
    second->m_onProcess = [&] {
        delete first;
        first = nullptr;
    };
    addToProcessList(first);
    addToProcessList(second);

    manager.updateFrame();
    // Whichever widget is walked first deletes the other, and the deleted one must not be called
    // in the same walk. The survivor runs again on the second frame.
    EXPECT_EQ(count("a process") + count("b process"), 1);
    manager.updateFrame();
    EXPECT_EQ(count("a process") + count("b process"), 2);
    delete first;
    delete second;
}

// With 1/8 s frames, a 0.3 s delay is not reached at 0.125 s or 0.25 s and fires at 0.375 s, once
// only. A NaN delay never fires, and that callback stays registered until it is deleted.
TEST_F(FrameManager, TimedCallbacksFireOnceAfterTheirDelay) {
    int fired = 0;
    new cTimedCallback(0.3f, countCall, &fired);
    auto* never = new cTimedCallback(std::nanf(""), countCall, &fired);

    manager.updateFrame();
    manager.updateFrame();
    EXPECT_EQ(fired, 0);
    manager.updateFrame(); // 0.375 s
    EXPECT_EQ(fired, 1);
    // One entry is left: the callback with the NaN delay. The fired one no longer counts.
    EXPECT_EQ(getTimedCallbacks().size(), 1u);
    for (int i = 0; i < 5; ++i)
        manager.updateFrame();
    EXPECT_EQ(fired, 1);
    delete never;
    EXPECT_TRUE(getTimedCallbacks().empty());
}

// Both callbacks are due on the first frame, and either may fire first. The one that runs first
// deletes the one s_other points at, which may be itself, so the count is at least one. The
// callback lambda captures nothing, so it shares state through statics.
TEST_F(FrameManager, TimedCallbackMayDestroyAnotherThatFiredInTheSameFrame) {
    static cTimedCallback* s_other;
    static int s_fired;
    s_fired = 0;
    auto destroyOther = [](void*) {
        ++s_fired;
        if (s_other) {
            delete s_other;
            s_other = nullptr;
        }
        return true;
    };
    auto* first = new cTimedCallback(0, destroyOther, nullptr);
    s_other = new cTimedCallback(0, destroyOther, nullptr);
    (void)first;

    manager.updateFrame();
    EXPECT_GE(s_fired, 1);
    EXPECT_TRUE(getTimedCallbacks().empty());
}

// The owner is queued twice and the child once. Each is still deleted exactly once, and the
// deletions come after endFrame.
TEST_F(FrameManager, DeferredDeletionSurvivesADestructorThatDeletesAnotherPendingWidget) {
    struct Owner : FakeWidget {
        Owner(EventLog& log, FakeWidget* child) : FakeWidget(log, "owner"), m_child(child) {}
        // Deletion order follows the set's order, so the child may already be gone.
        ~Owner() override {
            if (Engine::isWidgetAlive(m_child))
                delete m_child;
        }
        FakeWidget* m_child;
    };
    auto* child = new FakeWidget(log, "child");
    auto* owner = new Owner(log, child);
    deleteWidgetLater(child);
    deleteWidgetLater(owner);
    deleteWidgetLater(owner);

    manager.updateFrame();
    EXPECT_EQ(count("owner deleted"), 1);
    EXPECT_EQ(count("child deleted"), 1);
    EXPECT_TRUE(getPendingDeletions().empty());
    EXPECT_GT(indexOf("owner deleted"), indexOf("endFrame"));
}

// The larger depth is drawn first (far at 10 before near at 1), and the hidden drawable is
// skipped. Removing an entry twice is harmless, and m_inList follows membership.
TEST_F(FrameManager, DrawPassSortsByDepthAndSkipsHiddenDrawables) {
    FakeDrawable near(log, "near", 1), far(log, "far", 10), hidden(log, "hidden", 5);
    hidden.m_visible = false;
    cDrawList::add(&near);
    cDrawList::add(&far);
    cDrawList::add(&hidden);
    EXPECT_TRUE(near.m_inList);

    manager.drawFrame();
    EventLog expected = {"beginFrame", "draw far", "draw near", "endFrame"};
    EXPECT_EQ(log, expected);

    cDrawList::remove(&near);
    cDrawList::remove(&near); // absent: nothing
    cDrawList::remove(&far);
    cDrawList::remove(&hidden);
    EXPECT_FALSE(near.m_inList);
    EXPECT_TRUE(cDrawList::getEntries().empty());
}

// The rate stays 0 until a window passes 0.2 s. After two 0.125 s frames, 2 frames / 0.25 s = 8.
TEST_F(FrameManager, UpdateRateCountsFramesOverWindowsOfMoreThanAFifthOfASecond) {
    manager.updateFrame();
    EXPECT_EQ(manager.m_updateRate, 0.0f); // 0.125 s so far
    manager.updateFrame();
    EXPECT_FLOAT_EQ(manager.m_updateRate, 8.0f); // 2 frames in 0.25 s
}

// The fixture's manager is reset first, so the new one's registrations are the only entries. Keys
// are removed in the same order they were registered, not in reverse. Of the two keys fired, only
// one logs a capture.
TEST_F(FrameManager, HotKeysAreRegisteredAndRemovedInOrder) {
    managerService.reset();
    log.clear();
    managerService = std::make_unique<cFrameManager>();
    EventLog registered = {"addKey 312", "addKey 440", "addKey 56", "addKey 184", "addKey 183"};
    EXPECT_EQ(log, registered);
    log.clear();
    input.fire(183);
    input.fire(312);
    EventLog captured = {"capture screenshot.jpg"};
    EXPECT_EQ(log, captured);
    log.clear();
    managerService.reset();
    EventLog removed = {"removeKey 312", "removeKey 440", "removeKey 56", "removeKey 184", "removeKey 183"};
    EXPECT_EQ(log, removed);
    EXPECT_EQ(input.callbackCount(), 0u);
}

// Cursor (130, 70) minus client origin (100, 50) gives (30, 20).
TEST_F(FrameManager, CursorPositionIsTheSystemCursorRelativeToTheClient) {
    FakeApplication application(log);
    graphics.m_left = 100;
    graphics.m_top = 50;
    Platform::setHeadlessCursorPos(130, 70);

    manager.updateFrame();
    EXPECT_FLOAT_EQ(manager.getCursorPosition()->x, 30);
    EXPECT_FLOAT_EQ(manager.getCursorPosition()->y, 20);
}

// The manager goes before input and graphics, so its key removals still find an input system. A
// manager standing alone registers as the current one and survives a frame and a window close. The
// fixture's references dangle from here on and are not used.
TEST_F(FrameManager, RunsWithoutAnyOtherService) {
    managerService.reset();
    inputService.reset();
    graphicsService.reset();
    cFrameManager alone;
    EXPECT_EQ(getFrameManager(), &alone);
    alone.updateFrame();
    alone.closeMainWindow();
    SUCCEED();
}

// Runs without the fixture. Three steps of FRAME_TIME add to three times FRAME_TIME, checked
// within 1e-9 because the time is an accumulated floating sum.
TEST(FrameStepper, RunsTheFrameLoopInEighthsOfASecond) {
    EventLog log;
    FakeWidget widget(log, "w");
    addToUpdateList(&widget);
    FrameStepper stepper;
    stepper.step(3);
    EXPECT_EQ(log, (EventLog{"w update", "w update", "w update"}));
    EXPECT_FLOAT_EQ(stepper.timer().getDelta(), FrameStepper::FRAME_TIME);
    EXPECT_NEAR(stepper.timer().getTime(), 3 * FrameStepper::FRAME_TIME, 1e-9);
    removeFromUpdateList(&widget);
}
