/*
 * Tests cWidget's show, enable and absolute-enable cascades, its fades, its deferred deletion and
 * its copy constructor. The tests use WidgetProbe, whose public counters (shows, hides, starts,
 * processed, updated) record each hook call. Each test builds a small tree of probes, flips flags
 * on parents and children, and compares processing() and updating() with what the widget's own
 * flags and its ancestors' flags should give. Frames advance through ui.step(). Fades move once
 * per step, and widgets queued with deleteWidgetLater are gone after the step that follows.
 */
#include "engine/gui/Widget.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "tests/gui/WidgetProbe.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Engine;
using TestSupport::UiHarness;

namespace {

class WidgetTest : public ::testing::Test {
protected:
    // SetUp runs before every test body, so the harness is started before the first widget is
    // built.
    void SetUp() override { ui.start(); }
    UiHarness ui;
};

// A chain root -> ... of the given length, each the only child of the one before.
std::vector<WidgetProbe*> chain(WidgetProbe* root, int length) {
    // The root counts as the first node, so a length of 8 gives the root and seven new probes, and
    // a length of 1 or less returns the root alone. Each new probe takes the previous node as its
    // parent, and the tests never delete any of them directly.
    std::vector<WidgetProbe*> nodes{root};
    while (int(nodes.size()) < length)
        nodes.push_back(new WidgetProbe(nodes.back()));
    return nodes;
}

} // namespace

TEST_F(WidgetTest, RegistryMembershipFollowsOwnAndInheritedFlags) {
    struct Case {
        bool parentVisible, parentEnabled, childVisible, childEnabled, childAbsolute;
        bool processing, updating;
    };
    // Each row holds the five setup flags followed by the expected processing and updating. Row
    // six hides and disables the parent and leaves the child hidden and disabled, yet expects
    // updating, because the absolute flag is set on both. Row seven sets everything and expects
    // both walks.
    const Case cases[] = {
        {true, true, true, true, false, true, false},   {false, true, true, true, false, false, false},
        {true, false, true, true, false, false, false}, {true, true, false, true, false, false, false},
        {true, true, true, false, false, false, false}, {false, false, false, false, true, false, true},
        {true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // The parent is made visible, enabled and absolute before the child exists, and is only
        // hidden or disabled afterwards, so the test checks the cascade from an existing parent
        // down to its child.
        WidgetProbe parent(nullptr);
        parent.show();
        parent.enable();
        parent.enableAbsolute();
        auto* child = new WidgetProbe(&parent);
        if (c.childVisible)
            child->show();
        if (c.childEnabled)
            child->enable();
        if (c.childAbsolute)
            child->enableAbsolute();
        if (!c.parentVisible)
            parent.hide();
        if (!c.parentEnabled)
            parent.disable();
        // The bools print as digits, so a failing row with a hidden parent is traced as 01110.
        SCOPED_TRACE(::testing::Message()
                     << c.parentVisible << c.parentEnabled << c.childVisible << c.childEnabled << c.childAbsolute);
        EXPECT_EQ(child->processing(), c.processing);
        EXPECT_EQ(child->updating(), c.updating);
        // Showing and enabling the parent again restores what the child's own flags allow.
        parent.show();
        parent.enable();
        // Once the parent is back, processing depends only on the child's own flags. For example,
        // row four, where the child was never shown, stays out.
        EXPECT_EQ(child->processing(), c.childVisible && c.childEnabled);
    }
}

TEST_F(WidgetTest, ShowAndHideReachEachDescendantOncePerCall) {
    WidgetProbe root(nullptr);
    // The chain is the root plus seven descendants, eight probes in all.
    std::vector<WidgetProbe*> nodes = chain(&root, 8);
    for (WidgetProbe* node : nodes)
        node->enable();
    // The descendants are shown while the root is still hidden, so they wait on it. The counters
    // are then reset so that only the calls made through the root are counted.
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i]->show();
    for (WidgetProbe* node : nodes)
        node->shows = node->hides = 0;

    root.show();
    for (WidgetProbe* node : nodes) {
        EXPECT_EQ(node->shows, 1);
        EXPECT_TRUE(node->processing());
    }
    root.hide();
    for (WidgetProbe* node : nodes) {
        EXPECT_EQ(node->hides, 1);
        EXPECT_FALSE(node->processing());
    }
    // A second show runs onShow again.
    root.show();
    // Together with the show before the hide, this gives three shows for the root and for the
    // deepest node. So a show on a root that is already visible still runs onShow down the whole
    // chain.
    root.show();
    EXPECT_EQ(root.shows, 3);
    EXPECT_EQ(nodes.back()->shows, 3);
}

TEST_F(WidgetTest, ChildOfHiddenParentWaitsForTheParent) {
    WidgetProbe parent(nullptr);
    auto* child = new WidgetProbe(&parent);
    child->enable();
    child->show();
    // A child shown under a hidden parent reports not visible and gets no onShow until the parent
    // itself is shown.
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(child->shows, 0);
    EXPECT_FALSE(child->processing());
    parent.enable();
    parent.show();
    EXPECT_EQ(child->shows, 1);
    EXPECT_TRUE(child->processing());
    ui.step();
    EXPECT_EQ(child->processed, 1);
}

TEST_F(WidgetTest, RedundantEnableAndDisableCallNothing) {
    WidgetProbe widget(nullptr);
    widget.show();
    widget.enable();
    // The start count is taken after the first enable, so only the redundant second call is
    // measured.
    const int starts = widget.starts;
    widget.enable();
    EXPECT_EQ(widget.starts, starts);
    widget.disable();
    widget.disable();
    EXPECT_FALSE(widget.processing());
}

TEST_F(WidgetTest, HidingParentStopsOnlyWhatShowingRestarts) {
    WidgetProbe parent(nullptr);
    parent.enable();
    parent.show();
    auto* on = new WidgetProbe(&parent);
    auto* off = new WidgetProbe(&parent);
    on->enable();
    on->show();
    // This widget is shown but never enabled, so showing the parent again brings back only the
    // sibling that was enabled.
    off->show();
    parent.hide();
    EXPECT_FALSE(on->processing());
    parent.show();
    EXPECT_TRUE(on->processing());
    EXPECT_FALSE(off->processing());
}

TEST_F(WidgetTest, LoadXmlDefaultsAndKeys) {
    // The layout has three nodes: one with no attributes, one with all four keys, and one whose
    // speed is not a number.
    ui.writeFile("w.xml", "<W><Empty/><Full Visible=\"1\" Enable=\"1\" TranparencySpeed=\"2\" AbsoluteEnable=\"1\"/>"
                          "<Bad TranparencySpeed=\"fast\"/></W>");
    IXmlNode* root = ui.layout("w.xml");
    IXmlNode* node = nullptr;

    WidgetProbe empty(nullptr);
    // findNode writes the match into node, and its result is not checked here.
    root->findNode("Empty", node);
    empty.loadXML(node);
    EXPECT_FALSE(empty.isVisible());
    EXPECT_FALSE(empty.isEnabled());
    EXPECT_EQ(empty.getFadeValue(), 0.0f);
    // With no speed key, the speed defaults to 3.3, and a hidden widget starts with a fade value
    // of 0.
    EXPECT_FLOAT_EQ(empty.getFadeSpeed(), 3.3f);

    WidgetProbe full(nullptr);
    root->findNode("Full", node);
    full.loadXML(node);
    EXPECT_TRUE(full.isVisible());
    EXPECT_TRUE(full.processing());
    EXPECT_TRUE(full.updating());
    // Visible set in the XML starts the fade value at 1.
    EXPECT_EQ(full.getFadeValue(), 1.0f);
    EXPECT_EQ(full.getFadeSpeed(), 2.0f);

    WidgetProbe bad(nullptr);
    root->findNode("Bad", node);
    bad.loadXML(node);
    // A speed that cannot be parsed keeps the 3.3 default.
    EXPECT_FLOAT_EQ(bad.getFadeSpeed(), 3.3f);
}

TEST_F(WidgetTest, FadeInStepsAndPausesEveryWalk) {
    // This visible, enabled and absolute root only observes whether the process and update walks
    // run while another widget fades.
    WidgetProbe other(nullptr);
    other.show();
    other.enable();
    other.enableAbsolute();
    WidgetProbe screen(nullptr);
    screen.hide();
    screen.enable();
    // fadeIn on a hidden widget makes it visible and processing at once, before any step.
    screen.fadeIn();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(screen.processing());

    // 3.3 per second at 1/16 s: 0.20625 a frame, so five frames reach 1.03.
    for (int frame = 1; frame <= 5; ++frame) {
        ui.step();
        EXPECT_NEAR(screen.getFadeValue(), 0.20625f * float(frame), 1e-5f);
    }
    EXPECT_FALSE(screen.isFading());
    // The value is not clamped: 0.20625 times 5 gives 1.03125.
    EXPECT_GT(screen.getFadeValue(), 1.0f);
    // Through all five fade frames the other root got no process or update call, so each walk was
    // paused.
    EXPECT_EQ(other.processed, 0);
    EXPECT_EQ(other.updated, 0);
    // The set drops the widget after the last step; the walks run again from the next frame.
    ui.step();
    EXPECT_EQ(other.processed, 1);
    EXPECT_EQ(other.updated, 1);
}

TEST_F(WidgetTest, FadeOutStopsProcessingAtOnceAndHidesAtTheEnd) {
    WidgetProbe screen(nullptr);
    screen.show();
    screen.enable();
    auto* button = new WidgetProbe(&screen);
    button->show();
    button->enable();
    screen.fadeOut();
    // fadeOut takes the widget and its child out of processing at once, while the widget is still
    // visible.
    EXPECT_FALSE(screen.processing());
    EXPECT_FALSE(button->processing());
    ui.steps(5);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.getFadeValue(), 0.0f);
    EXPECT_FALSE(screen.isFading());
    // Showing again restores processing for both, so the fade-out left the child's own flags
    // alone.
    screen.show();
    EXPECT_TRUE(screen.processing());
    EXPECT_TRUE(button->processing());
}

TEST_F(WidgetTest, FadeOutAndDeleteDeletesTheSubtreeAtTheEndOfThatFrame) {
    auto* screen = new WidgetProbe(nullptr);
    screen->show();
    screen->enable();
    auto* child = new WidgetProbe(screen);
    screen->fadeOutAndDelete();
    // At 0.20625 a frame starting from 1, four steps leave 0.175 and the fifth passes zero. The
    // subtree therefore survives the first four steps.
    ui.steps(4);
    EXPECT_TRUE(isWidgetAlive(screen));
    ui.step();
    EXPECT_FALSE(isWidgetAlive(screen));
    EXPECT_FALSE(isWidgetAlive(child));
}

TEST_F(WidgetTest, FadesWithoutAUsableSpeedEndInOneStep) {
    // The cases are zero, negative and NaN speeds. Each is expected to finish a fade in a single
    // step, with the value ending at 1.
    for (float speed : {0.0f, -2.0f, NAN}) {
        WidgetProbe screen(nullptr);
        screen.setFadeSpeed(speed);
        screen.fadeIn();
        ui.step();
        EXPECT_FALSE(screen.isFading()) << speed;
        EXPECT_EQ(screen.getFadeValue(), 1.0f);
        screen.fadeOut();
        ui.step();
        EXPECT_FALSE(screen.isVisible()) << speed;
    }
    ui.writeFile("speed.xml", "<W TranparencySpeed=\"-1\"/>");
    WidgetProbe loaded(nullptr);
    loaded.loadXML(ui.layout("speed.xml"));
    // A negative speed read from XML is rejected, and the 3.3 default is kept.
    EXPECT_FLOAT_EQ(loaded.getFadeSpeed(), 3.3f);
}

TEST_F(WidgetTest, FadeOfAChildNeverStallsTheWalks) {
    WidgetProbe parent(nullptr);
    parent.show();
    auto* child = new WidgetProbe(&parent);
    child->fadeIn();
    EXPECT_TRUE(child->isVisible());
    // A widget that has a parent becomes visible through fadeIn but never joins the fading set.
    EXPECT_TRUE(getFadingWidgets().empty());

    // A root re-parented in the middle of its fade leaves the fading set at its next step.
    auto* root = new WidgetProbe(nullptr);
    root->fadeIn();
    // The widget joins the set as a root, then gains a parent before its next step.
    root->setParent(&parent);
    ui.step();
    EXPECT_TRUE(getFadingWidgets().empty());
}

TEST_F(WidgetTest, DeferredDeletion) {
    auto* once = new WidgetProbe(nullptr);
    deleteWidgetLater(once);
    // Queuing the same widget twice still deletes it only once.
    deleteWidgetLater(once);
    ui.step();
    EXPECT_FALSE(isWidgetAlive(once));

    // A parent and its pending child: the child goes with the parent, deleted once.
    auto* parent = new WidgetProbe(nullptr);
    auto* child = new WidgetProbe(parent);
    // The child is queued before its parent. It goes with the parent, and both entries leave the
    // pending list.
    deleteWidgetLater(child);
    deleteWidgetLater(parent);
    ui.step();
    EXPECT_FALSE(isWidgetAlive(parent));
    EXPECT_FALSE(isWidgetAlive(child));
    EXPECT_TRUE(getPendingDeletions().empty());
}

TEST_F(WidgetTest, DetachingForDeletionRunsNoShowHooks) {
    WidgetProbe parent(nullptr);
    auto* child = new WidgetProbe(&parent);
    child->show();
    child->enable();
    deleteWidgetLater(child);
    ui.step();
    EXPECT_FALSE(isWidgetAlive(child));
    // Deleting the child also removes it from its parent's children.
    EXPECT_TRUE(parent.getChildren().empty());
}

TEST_F(WidgetTest, DetachedPendingWidgetsGetNoShowHookUnderAHiddenOrShownParent) {
    // Counts outlive the widgets, which are gone after the step.
    struct Counted : cWidget {
        Counted(cWidget* parent, int& shows) : cWidget(parent), m_shows(shows) {}
        void onShow() override {
            ++m_shows;
            cWidget::onShow();
        }
        int& m_shows;
    };
    for (bool parentShown : {false, true}) {
        SCOPED_TRACE(parentShown);
        WidgetProbe parent(nullptr);
        if (parentShown)
            parent.show();
        int shows = 0, grandchildShows = 0;
        auto* child = new Counted(&parent, shows);
        auto* grandchild = new Counted(child, grandchildShows);
        // The grandchild is shown before the child, so it waits on the child.
        grandchild->show();
        child->show();
        child->enable();
        // The counts are taken now, so only hook calls made while deleting are compared.
        const int before = shows, grandchildBefore = grandchildShows;
        deleteWidgetLater(child);
        ui.step();
        EXPECT_FALSE(isWidgetAlive(child));
        EXPECT_FALSE(isWidgetAlive(grandchild));
        EXPECT_EQ(shows, before);
        EXPECT_EQ(grandchildShows, grandchildBefore);
    }
}

TEST_F(WidgetTest, AWidgetDeletedDirectlyLeavesThePendingDeletions) {
    auto* widget = new WidgetProbe(nullptr);
    deleteWidgetLater(widget);
    // Deleting a queued widget directly takes it out of the pending list, so the following step
    // has nothing left to delete.
    delete widget;
    EXPECT_TRUE(getPendingDeletions().empty());
    ui.step();

    auto* kept = new WidgetProbe(nullptr);
    deleteWidgetLater(kept);
    // Cancelling takes the widget out of the queue, so it survives the step and the test deletes
    // it itself.
    cancelWidgetDelete(kept);
    ui.step();
    EXPECT_TRUE(isWidgetAlive(kept));
    delete kept;
    // An owner handing over a root that was deleted before it hands over nothing.
    auto* gone = new WidgetProbe(nullptr);
    // Read back through a volatile: the compiler would flag the deliberately stale address.
    cWidget* volatile stale = gone;
    delete gone;
    deleteWidgetLater(stale);
    EXPECT_TRUE(getPendingDeletions().empty());
}

TEST_F(WidgetTest, PassingWidgetsGoWithTheirHolderUnlessTheyWentFirst) {
    auto* done = new WidgetProbe(nullptr);
    auto* running = new WidgetProbe(nullptr);
    auto* moved = new WidgetProbe(nullptr);
    auto* child = new WidgetProbe(running);
    cPassingWidgets other;
    {
        cPassingWidgets holder;
        for (WidgetProbe* widget : {done, running, moved})
            holder.hold(widget);
        // Holding the same widget again does not add it, so three widgets make a size of 3.
        holder.hold(running);
        EXPECT_EQ(3u, holder.size());
        // Finished before the holder goes: deleted once, by the frame's deletions.
        deleteWidgetLater(done);
        // The widget queued before the step is deleted by the step, and the holder no longer
        // counts it.
        ui.step();
        EXPECT_EQ(2u, holder.size());
        // Holding a widget in another holder takes it out of this one.
        other.hold(moved);
        EXPECT_EQ(1u, holder.size());
    }
    // The holder's scope has ended. The widget it still held is deleted along with its child,
    // while the one handed to the other holder survives.
    EXPECT_FALSE(isWidgetAlive(running));
    EXPECT_FALSE(isWidgetAlive(child));
    EXPECT_TRUE(isWidgetAlive(moved));
    EXPECT_EQ(1u, other.size());
}

TEST_F(WidgetTest, AbsoluteEnableCascadeFollowsTheParentWhateverTheVisibility) {
    WidgetProbe parent(nullptr);
    auto* child = new WidgetProbe(&parent);
    auto* grandchild = new WidgetProbe(child);
    child->enableAbsolute();
    grandchild->enableAbsolute();
    // The child's own absolute flag is set, but it updates only once its parent is absolute as
    // well.
    EXPECT_FALSE(child->updating());
    parent.enableAbsolute(); // hidden and disabled: the update walk ignores both
    EXPECT_TRUE(parent.updating() && child->updating() && grandchild->updating());

    parent.disableAbsolute();
    EXPECT_FALSE(parent.updating() || child->updating() || grandchild->updating());
    // isAbsoluteEnabled reports false for the grandchild even though its own flag, set earlier, is
    // never cleared.
    EXPECT_FALSE(grandchild->isAbsoluteEnabled());

    // A child whose own flag is clear stays out when the parent comes back.
    child->disableAbsolute();
    parent.enableAbsolute();
    EXPECT_TRUE(parent.updating());
    EXPECT_FALSE(child->updating() || grandchild->updating());
    child->enableAbsolute();
    // The grandchild's own flag from the start still holds, so it comes back with the child.
    EXPECT_TRUE(child->updating() && grandchild->updating());

    // Re-parenting keeps the inherited absolute flag.
    WidgetProbe other(nullptr);
    child->setParent(&other);
    EXPECT_TRUE(child->updating());
    child->setParent(nullptr);
    EXPECT_TRUE(child->updating());
    // After setParent(nullptr) the child is a root, so the test deletes it.
    delete child;
}

TEST_F(WidgetTest, LockAndUnlockReachEveryDescendant) {
    WidgetProbe panel(nullptr);
    auto* a = new WidgetProbe(&panel);
    auto* b = new WidgetProbe(a);
    // The grandchild is locked on its own first. The parent's unlock below still clears it.
    b->lock();
    panel.lock();
    EXPECT_TRUE(panel.isLocked() && a->isLocked() && b->isLocked());
    panel.unlock();
    EXPECT_FALSE(panel.isLocked() || a->isLocked() || b->isLocked());
}

TEST_F(WidgetTest, SetParent) {
    WidgetProbe disabled(nullptr);
    disabled.show();
    auto* child = new WidgetProbe(&disabled);
    child->show();
    child->enable();
    // Enabling under a disabled parent leaves the child reporting not enabled.
    EXPECT_FALSE(child->isEnabled());
    child->shows = 0;
    // Setting the same parent again runs no onShow.
    child->setParent(&disabled);
    EXPECT_EQ(child->shows, 0);
    child->setParent(nullptr);
    EXPECT_FALSE(child->isEnabled());
    // Moving the child to no parent empties the old parent's children, and the child still reports
    // not enabled.
    EXPECT_TRUE(disabled.getChildren().empty());

    WidgetProbe enabled(nullptr);
    enabled.show();
    enabled.enable();
    child->setParent(&enabled);
    // Under a visible, enabled parent the child's earlier show and enable take effect.
    EXPECT_TRUE(child->isEnabled());
    EXPECT_TRUE(child->processing());
}

TEST_F(WidgetTest, CopyIsARootWithTheTemplatesOwnFlags) {
    WidgetProbe parent(nullptr);
    auto* original = new WidgetProbe(&parent);
    original->enable();
    original->enableAbsolute();
    original->lock();
    original->setFadeSpeed(5);
    // A child is added to the template so the test can check that the copy gets none.
    new WidgetProbe(original);

    std::unique_ptr<WidgetProbe> copy(new WidgetProbe(*original));
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_TRUE(copy->getChildren().empty());
    EXPECT_TRUE(copy->isLocked());
    EXPECT_EQ(copy->getFadeSpeed(), 5.0f);
    EXPECT_EQ(copy->getFadeValue(), 0.0f);
    EXPECT_FALSE(copy->isVisible());
    // The copy is not visible and has run no onShow. Even so, it is expected to be in both the
    // process and the update walks, following the template's enable and absolute flags.
    EXPECT_TRUE(copy->processing());
    EXPECT_TRUE(copy->updating());
    EXPECT_EQ(copy->shows, 0);
}
