/*
 * Tests of the awards dialog built from the shipped layout files and driven through the harness
 * frame loop. Each test opens the dialog the way an opener does, moves the pointer over award
 * buttons, and checks several things: which awards are bright or dark, the hover effect, the
 * progress panel's text and placement, and closing by Escape or the return button. A counter
 * records each call of the return callback, so the tests can tell how many times the dialog
 * closed. The fixture's model and controller supply the progress values. One test drops the
 * controller so the values come from saved profile counters, and a fixture-free test uses a
 * three-award file.
 */
#include "game/shell/AwardTipDlg.h"
#include "engine/core/ProfileManager.h"
#include "engine/gui/Label.h"
#include "engine/gui/MultilineText.h"
#include "engine/gui/Panel.h"
#include "engine/gui/PyroEffect.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/KeyCodes.h"
#include "game/model/GameServices.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowModel.h"
#include "game/model/ModelRecords.h"
#include "game/shell/AwardButton.h"
#include "game/shell/AwardProgressPanel.h"
#include "game/shell/SubstrateProgressBar.h"
#include "tests/model/ModelHold.h"
#include "tests/model/fakes/FakeMainMenu.h"
#include "tests/shell/AwardFixture.h"
#include "tests/shell/ShippedShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;

namespace {

// Function-local static that survives across tests; SetUp zeroes it.
int& returns() {
    static int count = 0;
    return count;
}
// A plain function, so it fits the dialog's return callback member.
void countReturn() {
    ++returns();
}

// The awards dialog on the shipped files, with a controller for the progress values.
class AwardTipDlgTest : public ::testing::Test {
protected:
    // The order matters: profile flags and the counter are cleared, files are installed before the
    // harness starts, and the award factory and menu are set before the controller is built.
    void SetUp() override {
        gBoolProps.clear();
        returns() = 0;
        TestShell::installTutorialAndAwards(ui);
        ui.start();
        model.make(TestAwards::modelXml());
        cAwardManager::registerFactory();
        GameServices::setMainMenu(&menu);
        controller = std::make_unique<cMeadowController>(model.get(), nullptr, false);
    }
    void TearDown() override {
        delete cAwardTipDlg::getInstance();
        controller.reset();
        GameServices::setAwardManagerFactory(nullptr);
        GameServices::setMainMenu(nullptr);
        gBoolProps.clear();
    }
    // As an opener does: return callback, Escape, fade-in.
    cAwardTipDlg* open() {
        // Reuses a live singleton, so reopening acts on the same dialog. Escape is registered anew
        // on each open because, as the Escape test shows, a press consumes the registration.
        auto* dialog = cAwardTipDlg::getInstance() ? cAwardTipDlg::getInstance() : new cAwardTipDlg(nullptr);
        dialog->m_returnCallback = countReturn;
        getInputSystem()->addKeyCallback(Platform::KEY_ESCAPE, cAwardTipDlg::onReturn, dialog);
        dialog->fadeIn();
        // Half a second lets the fade-in finish before callers hover or click.
        ui.run(0.5f);
        return dialog;
    }
    void hover(cAwardButton* button) {
        ui.moveTo(button->getPosition().x, button->getPosition().y);
        ui.run(0.5f);
    }

    TestSupport::UiHarness ui;
    TestFakes::FakeMainMenu menu;
    TestModel::ModelHold model;
    std::unique_ptr<cMeadowController> controller;
};

} // namespace

TEST_F(AwardTipDlgTest, TheShippedFileGivesTwentyOneAwardsBrightWhenGivenDarkWhenNot) {
    gBoolProps["AwardNMatches"] = true;
    cAwardTipDlg* dialog = open();
    ASSERT_EQ(dialog->getButtonCount(), AWARD_COUNT);
    for (int i = 0; i < AWARD_COUNT; ++i) {
        cAwardButton* button = dialog->getButton(i);
        ASSERT_NE(button->getNormalTexture(), nullptr) << i;
        ASSERT_NE(button->getDisabledTexture(), button->getNormalTexture()) << i;
        // Only AwardNMatches was set, and it is award 7, so button 7 alone is given and shows its
        // normal texture.
        EXPECT_EQ(button->isGiven(), i == 7) << i;
        EXPECT_EQ(button->getPicture(), i == 7 ? button->getNormalTexture() : button->getDisabledTexture()) << i;
        EXPECT_FALSE(button->getDescText().empty()) << i;
        EXPECT_EQ(button->getProgressPanel()->getText()->getText(), button->getDescText()) << i;
    }
    EXPECT_EQ(dialog->getCaptionText()->getText(), L"Awards");
    // A dark award stays dark under the cursor.
    hover(dialog->getButton(0));
    EXPECT_EQ(dialog->getButton(0)->getPicture(), dialog->getButton(0)->getDisabledTexture());
}

TEST_F(AwardTipDlgTest, AGivenAwardPlaysTheEffectUnderTheCursorWithoutProgress) {
    gBoolProps["AwardNMatches"] = true;
    cAwardTipDlg* dialog = open();
    cAwardButton* button = dialog->getButton(7);
    hover(button);
    ASSERT_NE(dialog->getCurrentPyro(), nullptr);
    EXPECT_EQ(dialog->getCurrentPyro()->getPosition(), button->getPosition());
    EXPECT_TRUE(button->getAdditive()->isVisible());
    cAwardProgressPanel* panel = button->getProgressPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->getProgress()->isVisible());
    EXPECT_FALSE(panel->getProgressText()->isVisible());
    // With no progress line, the description stays at its home position; in the progress test it
    // moves up instead.
    EXPECT_EQ(panel->getText()->getPosition(), panel->getTextHome());
    // (512,700) is off every award, so moving there removes the effect, the glow and the panel.
    ui.moveTo(512, 700);
    ui.run(0.5f);
    EXPECT_EQ(dialog->getCurrentPyro(), nullptr);
    EXPECT_FALSE(button->getAdditive()->isVisible());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(AwardTipDlgTest, ProgressShowsCountsCutAndTimesWithHours) {
    // With 123 matches, the match award reads 123/1000.
    model.records()->setMatchedObjects(123);
    // Run time is shown in whole seconds: 75.9 s truncates to 75, which reads 01:15.
    menu.m_runTime = 75.9f;
    // Play time of 4500 s is 1 h 15 min and reads 1:15:00, against a ten-hour goal of 36000 s.
    menu.m_playTime = 4500;
    cAwardTipDlg* dialog = open();
    const struct {
        int award;
        const wchar_t* text;
    } table[] = {
        {7, L"123/1000"},
        // No level open: the money made on the level reads 0.
        {4, L"0/3000"},
        // An hour needed, a minute and a quarter played.
        {8, L"01:15/1:00:00"},
        {9, L"1:15:00/10:00:00"},
    };
    for (const auto& row : table) {
        cAwardButton* button = dialog->getButton(row.award);
        hover(button);
        cAwardProgressPanel* panel = button->getProgressPanel();
        EXPECT_EQ(panel->getProgressText()->getText(), row.text) << row.award;
        EXPECT_TRUE(panel->getProgress()->isVisible()) << row.award;
        // The description moves up by one line of progress.
        EXPECT_EQ(panel->getText()->getPosition().y, panel->getTextHome().y - panel->getProgressText()->getSize().y)
            << row.award;
    }
    // The bar holds the raw seconds, 4500, not a fraction of the goal.
    EXPECT_NEAR(dialog->getButton(9)->getProgressPanel()->getProgress()->getValue(), 4500, 1e-3);
}

// From the main menu before the map has been opened there is no controller: the progress comes
// from the player's saved counters and each award's own amount.
TEST_F(AwardTipDlgTest, WithoutAControllerTheProgressComesFromThePlayersSavedCounters) {
    // With the controller gone, the dialog falls back to saved counters. The shipped model file is
    // written so that each award's own amount is available.
    controller.reset();
    ui.writeFile(cMeadowModel::MODEL_FILE, TestShell::shippedFile(cMeadowModel::MODEL_FILE));
    // Money of 1234 feeds awards 0 and 1 against different goals. Seven levels feed award 2, 321
    // matches feed award 7, and 12 animal-care points feed award 12.
    gIntProps["money"] = 1234;
    gIntProps["NextAvailableLevel"] = 7;
    gIntProps["MatchedObjects"] = 321;
    gIntProps["AnimalsCare"] = 12;
    menu.m_playTime = 4500;
    cAwardTipDlg* dialog = open();
    const struct {
        int award;
        const wchar_t* text;
    } table[] = {
        {0, L"1234/5000"}, {1, L"1234/25000"},       {2, L"7/10"}, {4, L"0/3000"}, {7, L"321/1000"},
        {12, L"12/50"},    {9, L"1:15:00/10:00:00"},
    };
    for (const auto& row : table) {
        cAwardButton* button = dialog->getButton(row.award);
        hover(button);
        cAwardProgressPanel* panel = button->getProgressPanel();
        EXPECT_TRUE(panel->isVisible()) << row.award;
        EXPECT_TRUE(panel->getProgress()->isVisible()) << row.award;
        EXPECT_EQ(panel->getProgressText()->getText(), row.text) << row.award;
    }
    // TearDown clears only the bool flags, so this test clears its own integer counters.
    gIntProps.clear();
}

// The panel follows the pointer from award to award, also from the one under the cursor when
// the dialog opened.
TEST_F(AwardTipDlgTest, ThePanelFollowsThePointer) {
    // The first award's place in the shipped file.
    ui.moveTo(176, 236);
    // The pointer is already on award 0 when the dialog opens, so its panel must show without any
    // movement.
    cAwardTipDlg* dialog = open();
    EXPECT_TRUE(dialog->getButton(0)->getProgressPanel()->isVisible());
    // The order jumps across rows and back to award 0, so each step hides the previous panel.
    for (int award : {8, 20, 3, 0}) {
        hover(dialog->getButton(award));
        for (int other = 0; other < AWARD_COUNT; ++other)
            EXPECT_EQ(dialog->getButton(other)->getProgressPanel()->isVisible(), other == award)
                << award << " " << other;
    }
}

TEST_F(AwardTipDlgTest, APanelNearTheRightOrBottomEdgeOpensLeftOrUpMirrored) {
    cAwardTipDlg* dialog = open();
    const struct {
        int award;
        bool left;
        bool up;
    } table[] = {{0, false, false}, {6, true, false}, {14, false, true}, {20, true, true}};
    for (const auto& row : table) {
        cAwardButton* button = dialog->getButton(row.award);
        cAwardProgressPanel* panel = button->getProgressPanel();
        EXPECT_EQ(panel->getInverseX(), row.left) << row.award;
        EXPECT_EQ(panel->getInverseY(), row.up) << row.award;
        EXPECT_EQ(panel->getPosition().x < button->getPosition().x, row.left) << row.award;
        EXPECT_EQ(panel->getPosition().y < button->getPosition().y, row.up) << row.award;
        // Whole on screen.
        EXPECT_GE(panel->getPosition().x - panel->getSize().x / 2, 0) << row.award;
        EXPECT_LE(panel->getPosition().y + panel->getSize().y / 2, 768) << row.award;
    }
}

TEST_F(AwardTipDlgTest, EscapeAndTheReturnButtonCloseAlikeAndEscapeIsRegisteredAnew) {
    cAwardTipDlg* dialog = open();
    ui.tapKey(Platform::KEY_ESCAPE);
    ui.run(0.5f);
    EXPECT_EQ(returns(), 1);
    EXPECT_FALSE(dialog->isVisible());
    // The registration went with the first press.
    ui.tapKey(Platform::KEY_ESCAPE);
    ui.run(0.5f);
    EXPECT_EQ(returns(), 1);
    // The press and release happen on separate frames over the button, which is how a real click
    // reaches it.
    open();
    ui.moveTo(dialog->getReturnButton()->getPosition().x, dialog->getReturnButton()->getPosition().y);
    ui.step();
    ui.press();
    ui.step();
    ui.release();
    ui.run(0.5f);
    EXPECT_EQ(returns(), 2);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(AwardTipDlgTest, ASecondClickOnReturnWhileItFadesOutDoesNotCallTheOpenerAgain) {
    cAwardTipDlg* dialog = open();
    const cVector2 at = dialog->getReturnButton()->getPosition();
    // The second click lands while the dialog is fading out and must not call the callback again.
    for (int click = 0; click < 2; ++click) {
        ui.click(at.x, at.y);
        ui.step();
    }
    ui.run(1.0f);
    EXPECT_EQ(returns(), 1);
    EXPECT_FALSE(dialog->isVisible());
    // Opened again, it returns again.
    open();
    // The dialog is reused, so the button is at the same spot.
    ui.click(at.x, at.y);
    ui.run(1.0f);
    EXPECT_EQ(returns(), 2);
}

// Runs without the fixture, on a minimal file set: flat pictures, a font, three awards and an
// empty tip layout.
TEST(AwardTipDlgFileTest, AFileWithFewerAwardsIsNotRefreshed) {
    gBoolProps.clear();
    TestSupport::UiHarness ui;
    ui.writePicture("p.tga", 4, 4, 0xFFFFFFFF);
    ui.writePicture("a.tga", 4, 4, 0xFFFFD040);
    ui.writePicture("d.tga", 4, 4, 0xFF404040);
    ui.writeFile("fonts/t.fnt", TestAwards::Font::bytes());
    ui.writePicture("fonts/t.tga", 100, 20, 0xFFFFFFFFu);
    ui.writeFile("Awards/Awards.xml", TestAwards::awardsXml({"1", "2", "3"}));
    ui.writeFile("Awards/AwardTip.xml", "<T/>");
    ui.start();
    gBoolProps["Award1xMoney"] = true;
    auto* dialog = new cAwardTipDlg(nullptr);
    EXPECT_EQ(dialog->getButtonCount(), 3);
    // A file with fewer than AWARD_COUNT awards is left as built: award 0 stays not given despite
    // its flag, and no flag is created for award names the file lacks.
    dialog->refreshAwards();
    EXPECT_FALSE(dialog->getButton(0)->isGiven());
    EXPECT_EQ(gBoolProps.count("AwardXinRow"), 0u);
    delete dialog;
}
