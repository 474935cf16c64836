// The results view on its shipped layout: the pause, the progress text and bar, one line per
// shown record at its own row with its number, the money line's summary style, the shake that
// ends at home, the skip on a left press, and the keys that act only once the lines are in.

#include "game/level/results/AchievementsView.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/Label.h"
#include "engine/gui/MultilineText.h"
#include "engine/gui/Panel.h"
#include "engine/gui/PyroEffect.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/KeyCodes.h"
#include "game/level/results/FlyingValue.h"
#include "game/model/GameServices.h"
#include "game/model/LevelAchievements.h"
#include "game/model/ModelRecords.h"
#include "game/shell/SubstrateProgressBar.h"
#include "tests/level/ShippedBoard.h"
#include "tests/model/ModelHold.h"
#include "tests/model/XmlFixture.h"
#include "tests/support/LayoutBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;
using TestSupport::Box;

namespace {

// Tests the end-of-level results view built from the shipped board layout and shipped model files.
// makeView loads the model text, can mark one record unshown, sets three record values and the
// current level, then builds the view hidden and disabled. open() then enables it and fades it in,
// as the board screen does. The harness steps frames of 1/16 s, and the sound book registered as
// the game sounds counts each sound name played. Timing, row positions, layout boxes, skipping and
// keys are each checked against those fixed values.
class AchievementsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestLevel::writeShippedBoard(ui);
        ui.start();
        // The view plays its sounds through GameServices, so registering the book here lets the
        // tests count names such as "on_achievements" and "line1".
        GameServices::setGameSounds(&sounds);
    }
    void TearDown() override {
        // view stays null if a test never called makeView, and deleting null does nothing; the
        // view goes before the sound book is unregistered.
        delete view;
        GameServices::setGameSounds(nullptr);
    }
    // The shipped model; the record with the id given (if any) is not shown.
    void makeView(int hiddenId = -1) {
        std::string description = TestSupport::readFileBytes(TestShipped::modelPath("GameModel.xml"));
        if (hiddenId >= 0) {
            // For id 1 the raw text `<Achievement id="1"` becomes `<Achievement id="1" show="0"`,
            // inserted just after the key, so the attribute lands inside that record's own tag.
            const std::string key = "<Achievement id=\"" + std::to_string(hiddenId) + "\"";
            description.insert(description.find(key) + key.size(), " show=\"0\"");
        }
        model.make(description, TestSupport::readFileBytes(TestShipped::modelPath("GameLevels.xml")));
        cLevelAchievements* records = model.records()->getLevelAchievements();
        // Values 120, 0 and 35; updateSummary fills the summary record, which the tests expect to
        // read 155 = 120 + 0 + 35.
        records->setValue(0, 120);
        records->setValue(1, 0);
        records->setValue(2, 35);
        records->updateSummary();
        // The progress bar is expected to read this 4 once the lines are in.
        model.records()->getCurrentLevel() = 4;
        view = new cAchievementsView(nullptr, model.get());
        // Before open() the view must stay out of sight and ignore input; the first test checks
        // both buttons start disabled.
        view->hide();
        view->disable();
    }
    // What the board screen does at the end of a level.
    void open() {
        view->enable();
        view->fadeIn();
    }

    TestSupport::UiHarness ui;
    TestLevel::SoundBook sounds;
    TestModel::ModelHold model;
    cAchievementsView* view = nullptr;
};

} // namespace

TEST_F(AchievementsViewTest, AfterThePauseTheProgressAndOneLinePerRecordDropInTurnThenTheButtonsWake) {
    makeView();
    EXPECT_FALSE(view->getReplayButton()->isEnabled());
    EXPECT_FALSE(view->getContinueButton()->isEnabled());
    open();
    std::vector<int> lineFrames;
    int buttonsFrame = -1;
    // 60 frames of 1/16 s cover 3.75 s. The frame on which the line count grows is recorded, and
    // so is the first frame with Continue enabled.
    for (int frame = 1; frame <= 60; ++frame) {
        ui.step();
        if (view->getLines().size() > lineFrames.size())
            lineFrames.push_back(frame);
        if (buttonsFrame < 0 && view->getContinueButton()->isEnabled())
            buttonsFrame = frame;
    }
    EXPECT_EQ(1, sounds.count("on_achievements"));
    ASSERT_EQ(4u, lineFrames.size());
    // start_time 0.8 s, then one line every 0.45 s; a timer is counted down while above 0 and
    // acts on the first frame that finds it spent: 8 frames of 1/16 s count 0.45 s down, the
    // ninth drops the line.
    EXPECT_NEAR(14, lineFrames[0], 1);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(9, lineFrames[i] - lineFrames[i - 1]) << i;
    // The buttons wake on the same frame the last line drops.
    EXPECT_EQ(lineFrames[3], buttonsFrame);
    EXPECT_TRUE(view->getReplayButton()->isEnabled());
    EXPECT_EQ(std::to_wstring(model.records()->getNextLevelNumber()) + L"%", view->getLevelPercents()->getText());
    EXPECT_FLOAT_EQ(4, view->getProgress()->getCurrentValue());
    EXPECT_TRUE(view->getProgress()->getSubstrate()->isVisible());

    const auto& records = model.records()->getLevelAchievements()->getAchievements();
    ASSERT_EQ(4u, view->getValues().size());
    for (int i = 0; i < 4; ++i) {
        cAchievementLine* line = view->getLines()[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(i, line->getIndex());
        EXPECT_EQ(records[size_t(i)].name, line->getText()->getText());
        EXPECT_FLOAT_EQ(334 + 34 * float(i), line->getText()->getPosition().y);
        EXPECT_FLOAT_EQ(1, line->getText()->getAlpha());
        cFlyingValue* value = view->getValues()[size_t(i)];
        // Each number flies to x 712 on its own line's row.
        EXPECT_EQ(cVector2(712.0f, 334 + 34 * float(i)), value->getDestination());
    }
    EXPECT_EQ(L"120", view->getValues()[0]->getText());
    EXPECT_EQ(L"-", view->getValues()[1]->getText()); // a value of 0
    EXPECT_EQ(L"155", view->getValues()[3]->getText());
    // The money line: right-aligned, moved right by its width, in the summary style.
    cMultilineText* money = view->getLines()[3]->getText();
    EXPECT_EQ(2u, money->getAlign());
    // Ordinary lines sit at 300 + 10 = 310; the right-aligned money line adds its width of 290,
    // reaching 600.
    EXPECT_FLOAT_EQ(300 + 10 + 290, money->getPosition().x);
    EXPECT_FLOAT_EQ(310, view->getLines()[0]->getText()->getPosition().x);
    EXPECT_FLOAT_EQ(1.0f, view->getValues()[3]->getOwnMultiplier());
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(1, sounds.count("line" + std::to_string(i))) << i;
}

TEST_F(AchievementsViewTest, EachNumberArrivesWithABurstOfSparklesAtItsPlaceThatThenGoes) {
    makeView();
    open();
    // Collects a value's particle children other than its own effect that are still alive, so
    // bursts already destroyed are not counted.
    auto burstsOf = [](cFlyingValue* value) {
        std::vector<cPyroEffect*> found;
        for (cWidget* child : value->getChildren())
            if (auto* effect = dynamic_cast<cPyroEffect*>(child))
                if (effect != value->getEffect() && isWidgetAlive(effect))
                    found.push_back(effect);
        return found;
    };
    size_t seen = 0;
    for (int frame = 0; frame < 60; ++frame) {
        ui.step();
        // Each newly arrived value is inspected once, on the frame it appears, so its burst is
        // caught while it is still playing at the number's place.
        for (; seen < view->getValues().size(); ++seen) {
            cFlyingValue* value = view->getValues()[seen];
            SCOPED_TRACE(seen);
            const std::vector<cPyroEffect*> bursts = burstsOf(value);
            ASSERT_EQ(1u, bursts.size());
            EXPECT_TRUE(bursts[0]->isPlaying());
            EXPECT_TRUE(bursts[0]->isVisible());
            EXPECT_EQ("Effects/sparkle.pfx", bursts[0]->getFileName());
            EXPECT_EQ(value->getPosition(), bursts[0]->getPosition());
        }
    }
    EXPECT_EQ(4u, seen);
    // Two more seconds let every burst finish and be removed.
    ui.run(2.0f);
    for (cFlyingValue* value : view->getValues())
        EXPECT_TRUE(burstsOf(value).empty());
}

TEST_F(AchievementsViewTest, EveryTextAndButtonSitsOnThePaperBelowTheRibbonAndNothingOverlaps) {
    makeView();
    // Five-figure numbers on every line and in the sum.
    cLevelAchievements* records = model.records()->getLevelAchievements();
    // Five-figure values and their sum, 97250, give the widest numbers the layout has to hold.
    records->setValue(0, 48750);
    records->setValue(1, 12500);
    records->setValue(2, 36000);
    records->updateSummary();
    open();
    // Four seconds is past the last drop and the shake, as both asserts confirm.
    ui.run(4.0f);
    ASSERT_TRUE(view->getContinueButton()->isEnabled());
    ASSERT_FALSE(view->isShaking());
    // "100%" is the widest percent text.
    view->getLevelPercents()->setText(L"100%");

    // The parts of the picture (tools/artgen/BoardUi.cpp): the paper inside the wooden frame,
    // the ribbon with the title across the top, and its tails reaching lower.
    cPanel* frame = nullptr;
    // The last panel among the layers is taken as the wooden frame.
    for (cWidget* layer : view->getLayers())
        if (auto* panel = dynamic_cast<cPanel*>(layer))
            frame = panel;
    ASSERT_NE(nullptr, frame);
    const Box picture = TestSupport::spriteBox(*frame);
    const float width = picture.right - picture.left;
    // The paper is the picture inset by 24 at each side, 46 at the top and 28 at the bottom; room
    // is that shrunk by 4.
    const Box paper{picture.left + 24, picture.top + 46, picture.right - 24, picture.bottom - 28};
    const Box room = paper.shrunk(4);
    // A title's letter cells may reach past the ribbon by their blank rims.
    const Box ribbon{picture.left + 0.18f * width, picture.top + 10, picture.right - 0.18f * width, picture.top + 60};
    // The tails and their shadow.
    const float belowRibbon = picture.top + 70;

    std::vector<std::pair<std::string, Box>> boxes;
    // Each placed box must fit the room and miss every box placed before it, so every pair of
    // placed boxes is checked exactly once whatever the order.
    auto place = [&](const std::string& name, const Box& box) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(box.inside(room)) << box << " outside the paper " << room;
        for (const auto& other : boxes)
            EXPECT_FALSE(box.overlaps(other.second)) << box << " overlaps " << other.first << " " << other.second;
        boxes.emplace_back(name, box);
    };
    // Title lines only have to fit the ribbon; they are not placed on the paper.
    for (cLabel* line : view->getCaption()->getLines())
        EXPECT_TRUE(TestSupport::textBox(*line).inside(ribbon)) << TestSupport::textBox(*line) << " off the ribbon";

    cLabel* what = view->getProgressText();
    ASSERT_TRUE(what->isVisible());
    EXPECT_FALSE(what->getText().empty());
    const Box bar = TestSupport::spriteBox(*view->getProgress());
    // The bar, its substrate and both texts must all start below the ribbon's tails.
    for (const Box& box :
         {TestSupport::textBox(*what), bar, TestSupport::spriteBox(*view->getProgress()->getSubstrate()),
          TestSupport::textBox(*view->getLevelPercents())})
        EXPECT_GE(box.top, belowRibbon) << box << " under the ribbon";
    place("the bar's name", TestSupport::textBox(*what));
    place("the bar", bar);
    // The substrate is only checked against the paper and not added to the placed boxes, so its
    // overlap with the bar is not tested.
    EXPECT_TRUE(TestSupport::spriteBox(*view->getProgress()->getSubstrate()).inside(room));
    place("the percents", TestSupport::textBox(*view->getLevelPercents()));
    ASSERT_EQ(4u, view->getLines().size());
    ASSERT_EQ(4u, view->getValues().size());
    for (size_t i = 0; i < 4; ++i) {
        // A multiline line text is placed label by label, so the gaps between its rows count too.
        for (cLabel* line : view->getLines()[i]->getText()->getLines())
            place("line " + std::to_string(i), TestSupport::textBox(*line));
        place("number " + std::to_string(i), TestSupport::textBox(*view->getValues()[i]));
    }
    place("Replay", TestSupport::spriteBox(*view->getReplayButton()));
    place("Continue", TestSupport::spriteBox(*view->getContinueButton()));
}

TEST_F(AchievementsViewTest, AHiddenRecordLeavesItsRowEmptyAndTheShakeEndsAtHome) {
    // With record 1 hidden only three lines remain; the second one shows record 2 at row 2's y of
    // 334 + 68, leaving row 1 empty.
    makeView(1);
    open();
    ui.run(4.0f);
    ASSERT_EQ(3u, view->getLines().size());
    EXPECT_EQ(2, view->getLines()[1]->getIndex());
    EXPECT_FLOAT_EQ(334 + 68, view->getLines()[1]->getText()->getPosition().y);
    EXPECT_EQ(3u, view->getValues().size());
    EXPECT_FALSE(view->isShaking());
    // Once the shake stops, each shaken widget is back at its recorded home position.
    for (const auto& record : view->getEffectWidgets())
        EXPECT_EQ(record.homePosition, record.widget->getPosition());
}

TEST_F(AchievementsViewTest, RandomLevelsShowAFullBar) {
    makeView();
    // On a random level the percent reads 100% and the bar reaches the level count.
    model.records()->setRandomLevel(true);
    open();
    ui.run(1.5f);
    EXPECT_EQ(L"100%", view->getLevelPercents()->getText());
    EXPECT_FLOAT_EQ(float(model.records()->getLevelCount()), view->getProgress()->getCurrentValue());
}

TEST_F(AchievementsViewTest, ALeftPressSkipsOnlyWhileTheLinesDropAndShowsEachNumberOnce) {
    makeView();
    open();
    ui.run(0.5f);
    // At 0.5 s the 0.8 s pause is still running, so this press changes nothing.
    ui.click(100, 100); // during the pause: nothing
    ui.run(0.5f);
    ASSERT_EQ(1u, view->getLines().size());
    // With one line in, a press finishes at once: within two frames all four lines and numbers are
    // in, the phase is idle and Continue is enabled.
    ui.click(100, 100);
    ui.steps(2);
    EXPECT_EQ(4u, view->getLines().size());
    EXPECT_EQ(4u, view->getValues().size());
    EXPECT_EQ(cAchievementsView::PHASE_IDLE, view->getPhase());
    EXPECT_TRUE(view->getContinueButton()->isEnabled());
    for (cAchievementLine* line : view->getLines())
        EXPECT_FLOAT_EQ(1, line->getText()->getAlpha());
    // A further second adds no values, so a skipped number is not shown a second time.
    ui.run(1.0f);
    EXPECT_EQ(4u, view->getValues().size());
}

TEST_F(AchievementsViewTest, EscAndEnterWaitForTheLinesThenContinueOnceAndTheViewFadesOut) {
    makeView();
    open();
    ui.run(1.0f);
    // At 1.0 s the lines are still dropping, so both keys are ignored and the view stays up.
    ui.tapKey(Platform::KEY_ENTER);
    ui.tapKey(Platform::KEY_ESCAPE);
    ui.steps(2);
    EXPECT_FALSE(view->getLines().empty());
    EXPECT_TRUE(view->isVisible());
    ui.run(2.0f);
    // Once the lines are in, Enter continues: the lines are cleared and both buttons are disabled.
    ui.tapKey(Platform::KEY_ENTER);
    ui.steps(2);
    EXPECT_TRUE(view->getLines().empty());
    EXPECT_FALSE(view->getContinueButton()->isEnabled());
    EXPECT_FALSE(view->getReplayButton()->isEnabled());
    // Within one more second the fade-out has hidden the view.
    ui.run(1.0f);
    EXPECT_FALSE(view->isVisible());
}
