// Full screen chosen with Alt+Enter is kept by the settings and comes back at the next start of
// the program (its own application, window procedure and graphics device on the headless
// window), on a desktop whose window manager answers late as a real one does; a desktop
// without one still refuses it.

#include "engine/core/Application.h"
#include "engine/core/ServiceFactory.h"
#include "engine/core/Settings.h"
#include "engine/core/String.h"
#include "engine/core/System.h"
#include "engine/media/GraphicsDevice.h"
#include "engine/media/MediaServices.h"
#include "engine/platform/System.h"
#include "engine/platform/VirtualKeys.h"
#include "engine/platform/WindowMessages.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "tests/support/DataFolders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace Engine;

namespace {

const char* const kRefusal = "Full screen needs a window manager: the game stays in its window.";

// A desktop for the windows the program makes, while it lives.
struct ScriptedDesktop {
    explicit ScriptedDesktop(const Platform::sHeadlessDesktop& desktop) { Platform::setHeadlessDesktop(desktop); }
    ~ScriptedDesktop() { Platform::setHeadlessDesktop(Platform::sHeadlessDesktop()); }
};

std::string errorLog() {
    const std::string path = wideToNarrow(getLogFolder()) + "/error.log";
    return std::filesystem::exists(path) ? TestSupport::readFileBytes(path) : std::string();
}

bool fullscreenSetting() {
    bool fullscreen = false;
    getSettings()->getValue(L"graphics", L"fullscreen", fullscreen);
    return fullscreen;
}

class FullScreenRestart : public ::testing::Test {
protected:
    FullScreenRestart() {
        namespace fs = std::filesystem;
        m_dataFolder =
            fs::relative(folders.dataPath(""), fs::path(Platform::getExecutablePath()).parent_path()).string();
        folders.writeData("sys/settings.xml", "<settings><graphics fullscreen=\"0\"/></settings>");
        // The window's icon: one pixel (the decoder goes by the bytes, here a TGA picture).
        folders.writeData("icon.png", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x20\x28\x1A\x2A\x3B\xFF", 22));
        registerMediaServices();
    }
    ~FullScreenRestart() override { setServiceFactory(cServiceFactory()); }

    // One start of the program that runs a few frames and closes, as the message loop does; the
    // checks see the window before and after the frames.
    template <class Before, class After> void run(Before before, After after) {
        cApplicationDesc desc;
        desc.dataFolder = m_dataFolder.c_str();
        std::unique_ptr<cApplication> application(createApplication(&desc));
        auto& window = *static_cast<Platform::cHeadlessWindow*>(application->getWindow());
        before(window);
        application->setFrameLimit(4);
        application->runMainLoop();
        after(window);
    }

    TestSupport::DataFolders folders;

private:
    std::string m_dataFolder;
};

TEST_F(FullScreenRestart, AltEnterUnderAWindowManagerIsKeptAtTheNextStartAndRefusedWithoutOne) {
    struct Case {
        const char* name;
        bool windowManager;
        bool keptAtTheNextStart;
    };
    for (const Case& c : {Case{"window manager", true, true}, Case{"no window manager", false, false}}) {
        SCOPED_TRACE(c.name);
        folders.writeUser("sys/settings.xml", "<settings><graphics fullscreen=\"0\"/></settings>");
        std::filesystem::remove(wideToNarrow(getLogFolder()) + "/error.log");
        {
            ScriptedDesktop desktop({true, true});
            run([](Platform::cHeadlessWindow& window) { window.inject(Platform::WM_SYSKEYDOWN, Platform::VK_RETURN); },
                [](Platform::cHeadlessWindow& window) {
                    EXPECT_TRUE(window.isFullscreen());
                    EXPECT_TRUE(fullscreenSetting());
                });
        }
        EXPECT_EQ(errorLog().find(kRefusal), std::string::npos) << errorLog();

        ScriptedDesktop desktop({c.windowManager, true});
        run([&](Platform::cHeadlessWindow& window) { EXPECT_FALSE(window.isFullscreen()) << "not answered yet"; },
            [&](Platform::cHeadlessWindow& window) {
                EXPECT_EQ(c.keptAtTheNextStart, window.isFullscreen());
                EXPECT_EQ(c.keptAtTheNextStart, dynamic_cast<cGraphicsDevice*>(getGraphicsDevice())->isFullscreen());
                EXPECT_EQ(c.keptAtTheNextStart, fullscreenSetting()) << "the options show it so";
            });
        EXPECT_EQ(c.keptAtTheNextStart, errorLog().find(kRefusal) == std::string::npos) << errorLog();
    }
}

} // namespace
