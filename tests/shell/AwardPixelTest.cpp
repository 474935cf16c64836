// The award announcement, the awards dialog and a tutorial tip drawn with the shipped layouts,
// pictures and fonts on OpenGL (Mesa EGL, software) over a level background; their texts read at
// the WCAG AA contrast. With MEADOW_UPDATE_DOCS=1 each is also written to docs/
// (award-announcement.png, awards-dialog.png, tutorial-tip.png).

#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "engine/gui/Panel.h"
#include "game/model/GameServices.h"
#include "game/model/MeadowController.h"
#include "game/model/ModelRecords.h"
#include "game/shell/ArrowHelpTip.h"
#include "game/shell/AwardButton.h"
#include "game/shell/AwardInfoPanel.h"
#include "game/shell/AwardManager.h"
#include "game/shell/AwardProgressPanel.h"
#include "game/shell/AwardTipDlg.h"
#include "game/shell/TutorialManager.h"
#include "tests/model/ModelHold.h"
#include "tests/shell/AwardFixture.h"
#include "tests/shell/ShippedShell.h"
#include "tests/support/PixelTest.h"
#include "tests/support/TextContrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Frame size shared by the read-back, at() and every pixel coordinate below; at() uses WIDTH as
// the row stride.
const int WIDTH = 1024, HEIGHT = 768;
// Level picture drawn full-screen behind every widget; start() copies it from the shipped files
// into the harness before the panel loads it.
const char* const BACKDROP = "Meadow/Images/Backgrounds/level_bg1.png";

// Screen rectangle with a top-left origin; count() walks x from left to left+width-1 and y
// likewise, and writeDocs crops to it. Nothing clips it, so a box must lie inside the frame.
struct Box {
    int left, top, width, height;
};

// One 8-bit component of a packed pixel; shifts 16, 8 and 0 give the bytes the predicates below
// treat as red, green and blue. For example, 0xFFFFD040 with shift 8 gives 0xD0.
int channel(uint32_t pixel, int shift) {
    return int((pixel >> shift) & 255u);
}
// All three channels must be high and red must exceed blue, so a neutral white pixel, where red
// equals blue, fails.
bool isPaper(uint32_t p) {
    return channel(p, 16) > 0xE0 && channel(p, 8) > 0xD0 && channel(p, 0) > 0x98 && channel(p, 16) > channel(p, 0);
}
// Strong red and green with low blue; the 0xFFFFD040 test picture (0xFF, 0xD0, 0x40) passes.
bool isGold(uint32_t p) {
    return channel(p, 16) > 0xD0 && channel(p, 8) > 0x90 && channel(p, 0) < 0x90;
}
// Each channel has its own bound, so a pixel that is dark overall but has blue at 0x60 or above is
// not ink.
bool isInk(uint32_t p) {
    return channel(p, 16) < 0x80 && channel(p, 8) < 0x70 && channel(p, 0) < 0x60;
}
// Neither gold nor any bright colour: the dark badge of an award not given.
bool isDim(uint32_t p) {
    // Green is not checked: only red must be within 24 of blue and below 0xA0.
    return std::abs(channel(p, 16) - channel(p, 0)) < 24 && channel(p, 16) < 0xA0;
}

// Unlike a plain SetUp, each test calls start() itself, so it can skip cleanly when no GL context
// can be made.
class AwardPixelTest : public ::testing::Test {
protected:
    // If GL fails, start() stores the reason and returns before any widget, model or controller
    // exists, so TearDown must cope with empty members. The award factory and the main menu are
    // registered before the controller is built.
    bool start() {
        gBoolProps.clear();
        TestShell::installTutorialAndAwards(ui);
        ui.writeFile(BACKDROP, TestShell::shippedFile(BACKDROP));
        std::string reason;
        if (!ui.startGl(reason)) {
            skipReason = reason;
            return false;
        }
        // Centred at (512,384) with the frame's size, so the level shows wherever no widget is
        // drawn.
        backdrop = std::make_unique<cPanel>(nullptr);
        backdrop->setPicture(BACKDROP);
        backdrop->setPosition(cVector2(WIDTH / 2, HEIGHT / 2));
        backdrop->setSize(cVector2(WIDTH, HEIGHT));
        backdrop->show();
        model.make(TestAwards::modelXml());
        cAwardManager::registerFactory();
        GameServices::setMainMenu(&menu);
        controller = std::make_unique<cMeadowController>(model.get(), nullptr, false);
        return true;
    }
    // The dialog is a singleton deleted through its instance pointer. The tutorial and the
    // controller are released before the global services they were given are cleared.
    void TearDown() override {
        delete cAwardTipDlg::getInstance();
        tutorial.reset();
        controller.reset();
        GameServices::setAwardManagerFactory(nullptr);
        GameServices::setMainMenu(nullptr);
        gBoolProps.clear();
    }
    // Because this helper returns void, a failed read ends only the helper and not the calling
    // test.
    void frame() {
        ui.steps(1);
        ASSERT_TRUE(ui.renderDevice().readBackBuffer(0, 0, WIDTH, HEIGHT, pixels));
    }
    // Row-major index into the last frame; (1000, 740) is 740*1024+1000 = 758760.
    uint32_t at(int x, int y) const { return pixels[size_t(y * WIDTH + x)]; }
    // The tests' thresholds are pixel counts: an 80x80 box holds 6400 pixels, so "more than 900
    // gold" means roughly 14% of it.
    template <class Test> int count(const Box& box, Test test) const {
        int n = 0;
        for (int y = box.top; y < box.top + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x)
                n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    // Truncates the centre to int; around((300,560),24,24) gives {276,536,48,48}.
    static Box around(const cVector2& centre, int halfWidth, int halfHeight) {
        return {int(centre.x) - halfWidth, int(centre.y) - halfHeight, 2 * halfWidth, 2 * halfHeight};
    }
    // Every text shown reads at its AA figure, the named ones among them.
    void expectTextsRead(const char* screen, std::initializer_list<const wchar_t*> named) {
        // The helper pulls a fresh frame from the lambda whenever it needs one and returns the
        // texts it measured. Each named text must then be among them, so a required label that is
        // never found fails.
        const std::vector<std::wstring> measured = TestSupport::expectShownTextsRead(
            [this] {
                frame();
                return pixels;
            },
            WIDTH, screen);
        for (const wchar_t* text : named)
            EXPECT_NE(std::find(measured.begin(), measured.end(), text), measured.end())
                << screen << ": \"" << wideToNarrow(text) << "\" is not shown";
    }
    // Writes the crop only when the variable is exactly "1"; if it is unset or holds any other
    // value, nothing happens.
    void writeDocs(const char* name, const Box& box) {
        const char* update = std::getenv("MEADOW_UPDATE_DOCS");
        if (!update || std::string(update) != "1")
            return;
        ASSERT_TRUE(TestSupport::writeRgbPng(std::string(MEADOW_DOCS_DIR) + "/" + name, pixels, WIDTH, box.left,
                                             box.top, box.width, box.height))
            << name;
    }

    TestSupport::UiHarness ui;
    TestFakes::FakeMainMenu menu;
    std::unique_ptr<cPanel> backdrop;
    TestModel::ModelHold model;
    std::unique_ptr<cMeadowController> controller;
    std::unique_ptr<cTutorialManager> tutorial;
    // Last frame read back, WIDTH*HEIGHT packed pixels; empty until frame() runs.
    std::vector<uint32_t> pixels;
    std::string skipReason;
};

} // namespace

TEST_F(AwardPixelTest, TheAnnouncementHangsAtTheTopWithTheBadgeAndTheDescription) {
    if (!start())
        GTEST_SKIP() << "No headless OpenGL: " << skipReason;
    // start() registered the award factory, so the controller's manager is taken as a
    // cAwardManager.
    auto* awards = static_cast<cAwardManager*>(controller->getAwardManager());
    awards->giveAward(9);
    // One second of frames lets the sign slide in; the assertion confirms it has stopped before
    // any pixels are sampled.
    ui.run(1.0f);
    cAwardInfoPanel* panel = awards->getInfoPanel();
    ASSERT_EQ(panel->getPosition(), panel->getDstPos());
    frame();
    const cVector2 centre = panel->getPosition();
    // Paper right of the badge, the badge's gold rim, and two lines of ink.
    EXPECT_TRUE(isPaper(at(int(centre.x) + 180, int(centre.y) + 40))) << std::hex << at(int(centre.x) + 180, 122);
    // The badge sits 152 px left of the panel centre; over 900 gold pixels in its 80x80 box means
    // its rim was drawn, not a few stray pixels.
    EXPECT_GT(count(around(cVector2(centre.x - 152, centre.y - 4), 40, 40), isGold), 900);
    EXPECT_GT(count({int(centre.x) - 60, int(centre.y) + 2, 270, 52}, isInk), 300);
    // Below the sign the level shows.
    EXPECT_FALSE(isPaper(at(512, 300)));
    // A 500-pixel crop starting at x=262 is centred: 262+250 = 512.
    writeDocs("award-announcement.png", {262, 0, 500, 200});
    expectTextsRead("announcement", {});
}

TEST_F(AwardPixelTest, TheDialogShowsGivenAwardsBrightOthersDarkAndAProgressPanel) {
    if (!start())
        GTEST_SKIP() << "No headless OpenGL: " << skipReason;
    // Eight profile flags mark these awards as given before the dialog reads them.
    for (const char* name : {"Award1xMoney", "AwardNLevels", "AwardNMatches", "AwardChickenBonus", "AwardAnimalsCare",
                             "AwardCatBonus", "AwardXinRow", "AwardFiveMinutes"})
        gBoolProps[name] = true;
    model.records()->addResourcePoints(1, 12480);
    auto* dialog = new cAwardTipDlg(nullptr);
    dialog->fadeIn();
    ui.run(0.5f);
    cAwardButton* given = dialog->getButton(0);
    cAwardButton* notGiven = dialog->getButton(1);
    // Hovering award 1 opens the progress panel measured below; award 3 serves as the dark sample
    // because it is away from the glow.
    ui.moveTo(notGiven->getPosition().x, notGiven->getPosition().y);
    ui.run(0.5f);
    frame();
    EXPECT_GT(count(around(given->getPosition(), 40, 40), isGold), 1200);
    // A dark badge away from the cursor (the hovered one glows).
    cAwardButton* dark = dialog->getButton(3);
    EXPECT_LT(count(around(dark->getPosition(), 40, 40), isGold), 50);
    EXPECT_GT(count(around(dark->getPosition(), 30, 30), isDim), 1500);
    // The progress panel opens below and to the right, with its text and bar.
    const cVector2 panel = notGiven->getProgressPanel()->getPosition();
    // A panel centre to the right of the button means the panel opened rightward from this spot.
    EXPECT_GT(panel.x, notGiven->getPosition().x);
    EXPECT_TRUE(isPaper(at(int(panel.x) + 100, int(panel.y) - 40)));
    EXPECT_GT(count(around(panel, 110, 50), isInk), 400);
    writeDocs("awards-dialog.png", {72, 64, 880, 640});
    expectTextsRead("awards", {L"Awards", L"Back"});
}

TEST_F(AwardPixelTest, ATutorialTipPointsAtItsControlOverADarkenedScreen) {
    if (!start())
        GTEST_SKIP() << "No headless OpenGL: " << skipReason;
    // Owned by the fixture, so TearDown resets it before the controller.
    tutorial = std::make_unique<cTutorialManager>();
    // Reports a board and an inactive interface and ignores input locks; the assertion on
    // checkAndShow confirms the tip opens with it.
    struct Owner : ITutorialOwner {
        bool hasBoardModel() override { return true; }
        void lockInput(bool) override {}
        bool isInterfaceActivated() override { return false; }
    } owner;
    tutorial->setOwner(&owner);
    // Never shown; it only anchors the arrow and the fader's hole at (300,560).
    cPanel target(nullptr);
    target.setPosition(cVector2(300, 560));
    tutorial->startTipTimer(12, 0);
    ASSERT_TRUE(tutorial->checkAndShow(12, cTutorialManager::TIP_ARROW, &target, nullptr, cVector2(), false));
    ui.run(0.75f);
    frame();
    auto* tip = static_cast<cArrowHelpTip*>(tutorial->getCurrentTip());
    const cVector2 note = tip->getImage()->getPosition();
    EXPECT_TRUE(isPaper(at(int(note.x) + 150, int(note.y) - 60)))
        << std::hex << at(int(note.x) + 150, int(note.y) - 60);
    EXPECT_GT(count(around(note, 170, 50), isInk), 600);
    EXPECT_GT(count(around(tip->getArrow()->getPosition(), 24, 24), isGold), 200);
    expectTextsRead("tip", {L"OK"});
    // The tip is still open, so this frame captures the darkened screen before closing the tip
    // lets the fader clear.
    frame();
    tutorial->closeCurrentTip();
    std::vector<uint32_t> darkened = pixels;
    ui.run(0.5f);
    frame();
    // The fader darkened the corner far from the control; its hole leaves the control clear.
    const uint32_t cornerDark = darkened[size_t(740 * WIDTH + 1000)], cornerClear = at(1000, 740);
    // The far corner's green must be more than 30 levels darker under the fader than afterwards.
    EXPECT_LT(channel(cornerDark, 8) + 30, channel(cornerClear, 8));
    const uint32_t holeDark = darkened[size_t(560 * WIDTH + 300)], holeClear = at(300, 560);
    // At the control, green may drop by less than 20, because the hole keeps the fader off it.
    EXPECT_GT(channel(holeDark, 8) + 20, channel(holeClear, 8));
    // The docs picture should show the tip, so the earlier frame is restored before writing.
    pixels = darkened;
    writeDocs("tutorial-tip.png", {180, 150, 640, 460});
}
