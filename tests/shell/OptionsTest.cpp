// The options' full-screen box on the shipped layout, clicked by mouse over the harness's headless
// window and graphics device: where the desktop refuses full screen (no window manager) the box
// turns itself off and a line under it says why; where full screen works, or the player's own
// key takes the game back into its window, no such line shows.

#include "game/shell/Options.h"
#include "engine/core/Application.h"
#include "engine/core/GraphicsLink.h"
#include "engine/core/Settings.h"
#include "engine/gui/CheckBox.h"
#include "engine/gui/Label.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "tests/shell/FrontEndFixture.h"

using namespace Engine;

namespace {

const std::wstring kNote = L"Full screen needs a window manager on this desktop.";

class OptionsTest : public FrontEndTest::Fixture {
protected:
    void SetUp() override {
        writeData();
        ui.start();
        m_window = dynamic_cast<Platform::cHeadlessWindow*>(getApplication()->getWindow());
        ASSERT_NE(m_window, nullptr);
    }
    cOptions* open() {
        auto* options = new cOptions();
        options->fadeIn();
        options->enable();
        ui.run(1.0f);
        return options;
    }
    void clickBox(cOptions* options) {
        const cVector2 box = options->getFullScreen()->getPosition();
        ui.click(box.x, box.y);
        settle();
    }
    // A switch back into the window centres it on the desktop; the harness's cursor counts from
    // the window's corner, so it goes back where the harness put it.
    void settle() {
        ui.run(0.5f);
        m_window->setClientPosition(0, 0);
    }
    Platform::cHeadlessWindow* m_window = nullptr;
};

TEST_F(OptionsTest, AFullScreenTheDesktopRefusesIsSaidUnderTheBox) {
    struct Case {
        const char* name;
        bool windowManager;
        bool keyBack; // the player's key takes the game back into its window afterwards
        bool ticked;
        bool noted;
    };
    const Case cases[] = {
        {"no window manager", false, false, false, true},
        {"full screen works", true, false, true, false},
        {"full screen, then back by key", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->setWindowManager(c.windowManager);
        cOptions* options = open();
        EXPECT_FALSE(options->getFullScreenNote()->isVisible());
        clickBox(options);
        if (c.keyBack) {
            EXPECT_TRUE(m_window->isFullscreen());
            // What Alt+Enter does: the setting turns off and the mode switches.
            getSettings()->setValue(L"graphics", L"fullscreen", false);
            getGraphicsLink()->requestModeSwitch(true);
            settle();
        }
        EXPECT_EQ(options->getFullScreen()->isChecked(), c.ticked);
        EXPECT_EQ(isFullScreenSet(), c.ticked);
        EXPECT_EQ(m_window->isFullscreen(), c.ticked);
        cLabel* note = options->getFullScreenNote();
        EXPECT_EQ(note->isVisible(), c.noted);
        EXPECT_EQ(note->getText(), kNote);
        delete options;
        if (m_window->isFullscreen()) {
            getSettings()->setValue(L"graphics", L"fullscreen", false);
            getGraphicsLink()->requestModeSwitch(true);
            settle();
        }
    }
}

} // namespace
