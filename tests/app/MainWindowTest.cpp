// The main window through the whole program on the shipped data: the window shows the shipped
// icon.

#include "app/GameWiring.h"
#include "engine/core/Application.h"
#include "engine/core/ServiceFactory.h"
#include "engine/core/String.h"
#include "engine/media/ImageDecoder.h"
#include "engine/media/MediaServices.h"
#include "engine/platform/System.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "game/shell/FrontEnd.h"
#include "game/shell/GameStart.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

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

} // namespace
