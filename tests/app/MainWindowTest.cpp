// The main window through the whole program on the shipped data: the window shows the shipped
// icon, and Print Screen writes the screen into the user folder as "screenshot.jpg", once per
// release, also after Alt, with the menu taking the next hover and click as before.

#include "app/GameWiring.h"
#include "engine/core/Application.h"
#include "engine/core/FileSystem.h"
#include "engine/core/FrameManager.h"
#include "engine/core/ServiceFactory.h"
#include "engine/core/String.h"
#include "engine/gui/Button.h"
#include "engine/gui/TextButton.h"
#include "engine/media/GraphicsDevice.h"
#include "engine/media/ImageDecoder.h"
#include "engine/media/MediaServices.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/System.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "engine/platform/headless/RecordingRenderDevice.h"
#include "engine/platform/headless/ScriptedInputDevices.h"
#include "game/shell/FrontEnd.h"
#include "game/shell/GameStart.h"
#include "game/shell/MainMenu.h"
#include "game/shell/Options.h"
#include "tests/app/GameSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string screenshotPath() {
    std::string folder;
    Engine::wideToUtf8(Engine::getFileSystem()->getUserFolder(), folder);
    return folder + "screenshot.jpg";
}

Engine::cImage decode(const std::string& bytes) {
    Engine::cImage image;
    Engine::cImageDecoder::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image);
    return image;
}

// The program as its entry point makes it, headless: the media layer's services, the game's
// wiring and callbacks, the application's own window and frame loop, the shipped data folder.
class MainWindow : public ::testing::Test {
protected:
    void TearDown() override {
        // What the program's end leaves behind goes while the services it holds still stand.
        TestSupport::UiHarness::deleteRootWidgets();
        application.reset();
        Engine::setServiceFactory(Engine::cServiceFactory());
        FrontEnd::clearHooks();
    }
    void start() {
        Engine::registerMediaServices();
        wireGame();
        desc.onCreate = onCreateGame;
        desc.onDestroy = onDestroyGame;
        // The data folder is named relative to the executable's folder.
        dataFolder = fs::relative(MEADOW_DATA_DIR, fs::path(Platform::getExecutablePath()).parent_path()).string();
        desc.dataFolder = dataFolder.c_str();
        application.reset(Engine::createApplication(&desc));
    }

    std::string dataFolder;
    Engine::cApplicationDesc desc;
    std::unique_ptr<Engine::cApplication> application;
};

TEST_F(MainWindow, ShowsTheShippedIcon) {
    start();
    auto* window = dynamic_cast<Platform::cHeadlessWindow*>(application->getWindow());
    ASSERT_NE(window, nullptr);
    const Engine::cImage shipped = decode(TestSupport::readFileBytes(std::string(MEADOW_DATA_DIR) + "/icon.png"));
    EXPECT_EQ(window->getIconWidth(), 64);
    EXPECT_EQ(window->getIconHeight(), 64);
    EXPECT_TRUE(window->getIconPixels() == shipped.pixels);
    // A picture on a rounded tile: clear in the corners, opaque in the middle.
    ASSERT_EQ(window->getIconPixels().size(), 64u * 64u);
    EXPECT_EQ(window->getIconPixels()[0] >> 24, 0u);
    EXPECT_EQ(window->getIconPixels()[32 * 64 + 32] >> 24, 0xFFu);
}

// What the frame hook saw, frame by frame, and the first screenshot's bytes.
std::vector<std::string> g_seen;
std::string g_shot;
int g_frame = 0;

// A press, the release some frames later, a wait, then a press and release within one frame.
void pressPrintScreen() {
    Platform::cScriptedKeyboard& keyboard = Platform::cScriptedInputDevices::current()->getKeyboard();
    const bool written = fs::exists(screenshotPath());
    switch (++g_frame) {
    case 20:
        keyboard.press(Platform::KEY_PRINT_SCREEN);
        break;
    case 23:
        g_seen.push_back(written ? "written while held" : "held");
        keyboard.release(Platform::KEY_PRINT_SCREEN);
        break;
    case 24:
        g_seen.push_back(written ? "written" : "nothing after the release");
        if (written) {
            g_shot = TestSupport::readFileBytes(screenshotPath());
            fs::remove(screenshotPath());
        }
        break;
    case 30:
        g_seen.push_back(written ? "written again" : "once");
        keyboard.press(Platform::KEY_PRINT_SCREEN);
        keyboard.release(Platform::KEY_PRINT_SCREEN);
        break;
    case 31:
        g_seen.push_back(written ? "written" : "nothing after the release");
        Engine::getFrameManager()->closeMainWindow();
        break;
    default:
        break;
    }
}

TEST_F(MainWindow, PrintScreenWritesTheScreenAsAJpegOncePerRelease) {
    start();
    auto* graphics = dynamic_cast<Engine::cGraphicsDevice*>(Engine::getGraphicsDevice());
    ASSERT_NE(graphics, nullptr);
    if (dynamic_cast<Platform::cRecordingRenderDevice*>(&graphics->getDevice()))
        GTEST_SKIP() << "No headless OpenGL: the program draws on its recording device";
    // A run before this one in the same user folder may have left one.
    fs::remove(screenshotPath());
    g_seen.clear();
    g_shot.clear();
    g_frame = 0;
    Engine::getFrameManager()->setFrameHook(&pressPrintScreen);
    application->runMainLoop();
    EXPECT_EQ(g_seen, (std::vector<std::string>{"held", "written", "once", "written"}));
    ASSERT_FALSE(g_shot.empty());
    const Engine::cImage shot = decode(g_shot);
    EXPECT_EQ(Engine::cImageDecoder::detectFormat(reinterpret_cast<const uint8_t*>(g_shot.data()), g_shot.size()),
              Engine::IMAGE_JPEG);
    EXPECT_EQ(shot.width, 1024);
    EXPECT_EQ(shot.height, 768);
}

// The mean difference per channel of two frames of 0xAARRGGBB pixels of the same size.
double meanDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            sum += std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
    return a.empty() ? 0 : sum / (3.0 * double(a.size()));
}

// Alt and Print Screen as the X server reports them when the player lets go of both at once:
// Alt's release first.
TEST(ScreenshotOnTheMenu, AltPrintScreenWritesTheMenuAndTheNextHoverAndClickAct) {
    GameSession::Session session(false, true);
    std::string reason;
    if (!session.startGl(reason))
        GTEST_SKIP() << "No headless OpenGL: " << reason;
    cMainMenu* menu = session.startToMenu();
    ASSERT_NE(menu, nullptr);
    session.ui.run(2.0f);
    int width = 0, height = 0;
    session.ui.renderDevice().getBackBufferSize(width, height);
    std::vector<uint32_t> screen;
    ASSERT_TRUE(session.ui.renderDevice().readBackBuffer(0, 0, width, height, screen));

    fs::remove(screenshotPath());
    session.ui.keyDown(Platform::KEY_LEFT_ALT);
    session.ui.keyDown(Platform::KEY_PRINT_SCREEN);
    session.ui.step();
    session.ui.keyUp(Platform::KEY_LEFT_ALT);
    session.ui.keyUp(Platform::KEY_PRINT_SCREEN);
    session.ui.step();

    ASSERT_TRUE(fs::exists(screenshotPath()));
    const Engine::cImage shot = decode(TestSupport::readFileBytes(screenshotPath()));
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    // The menu as it was on the screen, but for the JPEG's loss and what moves meanwhile.
    EXPECT_LT(meanDifference(shot.pixels, screen), 6.0);

    Engine::cTextButton* options = menu->getOptionsButton();
    const Engine::cVector2 at = options->getPosition();
    session.ui.moveTo(at.x, at.y);
    session.ui.step();
    EXPECT_EQ(options->getState(), Engine::cButton::BUTTON_HOVER);
    session.ui.press();
    session.ui.step();
    session.ui.release();
    session.ui.step();
    EXPECT_TRUE(session.runUntil([] { return cOptions::getInstance() && cOptions::getInstance()->isVisible(); }, 5.0f));
}

} // namespace
