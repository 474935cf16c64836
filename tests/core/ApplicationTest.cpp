/*
 * Tests the application object's life cycle against fake graphics, input and sound services that a
 * service factory supplies, recording what happens in an event log. The fixture installs a factory
 * whose creators log and build order-tracking subclasses. It also prepares a data folder with
 * settings and an icon, and fills a description whose create and destroy callbacks also log. Each
 * test creates an application from that description and drives it through the main loop, message
 * pumping or the window procedure. It then compares the log, or the live services reported by
 * alive(), with what is expected.
 */
#include "engine/core/Application.h"

#include "engine/core/Constants.h"
#include "engine/core/FileSystem.h"
#include "engine/core/FrameManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ServiceFactory.h"
#include "engine/core/Settings.h"
#include "engine/core/String.h"
#include "engine/core/Strings.h"
#include "engine/platform/System.h"
#include "engine/platform/WindowMessages.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "tests/support/DataFolders.h"
#include "tests/support/EngineFakes.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Engine;
using namespace Platform;
using namespace TestSupport;

namespace {

// Lets the capture-free factory lambdas and the order-tracking services record into the current
// fixture's log; set in the fixture constructor and cleared in its destructor.
EventLog* g_log = nullptr;

// Lists, in a fixed order and each led by a space, the services whose global getter returns
// non-null; for example only the file system and timer give " fs timer", and no service at all
// gives an empty string.
std::string alive() {
    std::string text;
    text += getFileSystem() ? " fs" : "";
    text += getResourceManager() ? " resources" : "";
    text += getConstants() ? " constants" : "";
    text += getSettings() ? " settings" : "";
    text += getGraphicsLink() ? " graphics" : "";
    text += getInputLink() ? " input" : "";
    text += getFrameTimer() ? " timer" : "";
    text += getSoundLink() ? " sound" : "";
    text += getFrameManager() ? " frames" : "";
    text += getStrings() ? " strings" : "";
    return text;
}

// Stand-ins that note which services exist (themselves included) when they are created and deleted.
struct OrderGraphics : FakeGraphics {
    OrderGraphics() : FakeGraphics(*g_log) { g_log->push_back("graphics sees" + alive()); }
    // The body runs before the base destructor, so the service still counts itself in alive()
    // here.
    ~OrderGraphics() override { g_log->push_back("graphics gone, left:" + alive()); }
};
struct OrderInput : FakeInput {
    OrderInput() : FakeInput(*g_log) { g_log->push_back("input sees" + alive()); }
    ~OrderInput() override { g_log->push_back("input gone, left:" + alive()); }
};
struct OrderSound : FakeSound {
    OrderSound() : FakeSound(*g_log) { g_log->push_back("sound sees" + alive()); }
    ~OrderSound() override { g_log->push_back("sound gone, left:" + alive()); }
};

// Each test gets a fresh fixture, so the factory, data folder and description are rebuilt per
// test.
class Application : public ::testing::Test {
protected:
    Application() {
        // Must be set before any factory creator runs, since every creator and order-tracking
        // constructor dereferences g_log.
        g_log = &log;
        cServiceFactory factory;
        factory.createGraphicsDevice = [](cApplicationDesc& desc) -> IGraphicsLink* {
            // Logs whether the description already carries a window handle, which shows whether
            // the window exists before graphics is made.
            g_log->push_back(desc.hWnd ? "window given to graphics" : "no window for graphics");
            return new OrderGraphics();
        };
        factory.createInputSystem = [](cApplicationDesc&) -> IInputLink* { return new OrderInput(); };
        factory.createSoundSystem = []() -> ISoundLink* { return new OrderSound(); };
        // Installed globally for createApplication; tests that want other services replace it, and
        // the destructor resets it.
        setServiceFactory(factory);
        // The data folder is named relative to the executable's folder.
        namespace fs = std::filesystem;
        fs::path executableFolder = fs::path(Platform::getExecutablePath()).parent_path();
        // The relative form can climb out of the executable's folder, for example ../data when the
        // two folders are siblings.
        dataFolder = fs::relative(folders.dataPath(""), executableFolder).string();
        // The description keeps only a pointer into this member string, so the string must outlive
        // every application created from desc.
        desc.dataFolder = dataFolder.c_str();
        folders.writeData("sys/settings.xml", "<settings><graphics fullscreen=\"0\"/></settings>");
        // These bytes are the only content decodeTwoPixels accepts.
        folders.writeData("icon.png", "a picture");
        // Handed back to both callbacks, which cast it to the log.
        desc.userData = &log;
        desc.onCreate = [](void* user) {
            static_cast<EventLog*>(user)->push_back("create callback");
            return true;
        };
        desc.onDestroy = [](void* user) {
            static_cast<EventLog*>(user)->push_back("destroy callback");
            return true;
        };
    }
    ~Application() override {
        // An empty factory ensures no later test builds the fakes, which write through g_log,
        // after this fixture's log is gone.
        setServiceFactory(cServiceFactory());
        g_log = nullptr;
    }

    DataFolders folders;
    std::string dataFolder;
    EventLog log;
    cApplicationDesc desc;
};

// Finds the first entry that starts with the given prefix. On a miss it adds a nonfatal failure
// and returns log.size(), so a comparison that uses the result still runs; two misses return equal
// values, and EXPECT_LT then fails.
size_t position(const EventLog& log, const std::string& entry) {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].compare(0, entry.size(), entry) == 0)
            return i;
    ADD_FAILURE() << "missing " << entry;
    return log.size();
}

} // namespace

TEST_F(Application, CreatesAndDeletesServicesInOrder) {
    cApplication* application = createApplication(&desc);
    EXPECT_EQ(getApplication(), application);
    // createApplication writes the window it made back into the description.
    EXPECT_EQ(desc.hWnd, application->getWindow());
    EXPECT_EQ(alive(), " fs resources constants settings graphics input timer sound frames strings");
    delete application;
    EXPECT_EQ(getApplication(), nullptr);
    EXPECT_EQ(alive(), "");

    // Graphics sees no input or timer, and input sees no timer, so the timer is made between input
    // and sound. The hot keys are removed in the order they were added, before any factory service
    // goes. Sound, input and graphics are then deleted in reverse order of creation.
    EventLog expected = {
        "window given to graphics",
        "graphics created",
        "graphics sees fs resources constants settings graphics",
        "input created",
        "input sees fs resources constants settings graphics input",
        "sound created",
        "sound sees fs resources constants settings graphics input timer sound",
        // the frame manager comes after the input system: it registers its hot keys there
        "addKey 312",
        "addKey 440",
        "addKey 56",
        "addKey 184",
        "addKey 183",
        "removeKey 312",
        "removeKey 440",
        "removeKey 56",
        "removeKey 184",
        "removeKey 183",
        "sound gone, left: fs resources constants settings graphics input timer sound",
        "sound deleted",
        "input gone, left: fs resources constants settings graphics input",
        "input deleted",
        "graphics gone, left: fs resources constants settings graphics",
        "graphics deleted",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(Application, NoSoundFlagSkipsTheSoundSystem) {
    // Only sound is skipped; the frame manager, which is made after sound, still exists.
    desc.noSound = true;
    std::unique_ptr<cApplication> application(createApplication(&desc));
    EXPECT_EQ(getSoundLink(), nullptr);
    EXPECT_NE(getFrameManager(), nullptr);
}

TEST_F(Application, RunsWithOnlyTheCoreServices) {
    // With an empty factory there is no graphics, input or sound, leaving seven core services, and
    // the window is still created and shown.
    setServiceFactory(cServiceFactory());
    std::unique_ptr<cApplication> application(createApplication(&desc));
    EXPECT_EQ(alive(), " fs resources constants settings timer frames strings");
    EXPECT_TRUE(application->getWindow()->isVisible());
    // Makes runMainLoop return after three frames instead of waiting for a quit message.
    application->setFrameLimit(3);
    application->runMainLoop();
    EXPECT_EQ(application->getFrameCount(), 3u);
}

TEST_F(Application, WindowClassNameIsTheLowerCasedExecutableName) {
    std::unique_ptr<cApplication> application(createApplication(&desc));
    EXPECT_EQ(application->getWindowClassName(), L"quorvex_core_tests");
}

TEST_F(Application, RunLoopCallsCreateFramesUntilQuitThenDestroy) {
    std::unique_ptr<cApplication> application(createApplication(&desc));
    application->setFrameLimit(2);
    // Cleared after creation, so the create callback seen next proves runMainLoop, not
    // createApplication, invokes it.
    log.clear();
    application->runMainLoop();
    // Each frame is one input poll followed by begin and end on the graphics fake; the destroy
    // callback ends the loop.
    EventLog expected = {"create callback", "pollInput",  "beginFrame", "endFrame",
                         "pollInput",       "beginFrame", "endFrame",   "destroy callback"};
    EXPECT_EQ(log, expected);
    // The loop destroys the window even though the application object still exists.
    EXPECT_TRUE(application->getWindow()->isDestroyed());
}

TEST_F(Application, MessagesAreHandledBeforeTheNextFrame) {
    std::unique_ptr<cApplication> application(createApplication(&desc));
    // Both messages are queued before the loop starts. The close is handled in the same pump as
    // the key, so no frame runs; 'Q' reaches input as virtual key 81.
    application->getWindow()->postMessage({WM_KEYDOWN, 'Q', 0});
    application->getWindow()->postMessage({WM_CLOSE, 0, 0});
    log.clear();
    application->runMainLoop();
    EventLog expected = {"create callback", "virtualKey 81", "destroy callback"};
    EXPECT_EQ(log, expected);
}

TEST_F(Application, CloseMainWindowFromAFrameEndsTheLoop) {
    std::unique_ptr<cApplication> application(createApplication(&desc));
    // The hook runs inside a frame, and the loop stops after that frame; the log shows the first
    // input poll directly follows the create callback.
    getFrameManager()->setFrameHook([] { getFrameManager()->closeMainWindow(); });
    application->runMainLoop();
    EXPECT_EQ(log.back(), "destroy callback");
    EXPECT_EQ(position(log, "create callback") + 1, position(log, "pollInput"));
}

TEST_F(Application, AFailureThatLeavesTheLoopEndsTheGameOnceWhileTheServicesStand) {
    // Records which services exist at the moment the destroy callback runs.
    desc.onDestroy = [](void* user) {
        static_cast<EventLog*>(user)->push_back("destroy callback sees" + alive());
        return true;
    };
    std::unique_ptr<cApplication> application(createApplication(&desc));
    // A C string thrown from the frame leaves runMainLoop unhandled.
    getFrameManager()->setFrameHook([] { throw "frame failed"; });
    EXPECT_THROW(application->runMainLoop(), const char*);
    // Unwinding out of the loop does not run the destroy callback.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.find("destroy") == 0; }), 0);
    application.reset();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.find("destroy") == 0; }), 1);
    // Deleting the application runs the callback exactly once, before sound, the first factory
    // service torn down, is deleted, while all ten services still exist.
    EXPECT_LT(position(log, "destroy callback sees fs resources constants settings graphics input timer sound frames "
                            "strings"),
              position(log, "sound gone"));
}

TEST_F(Application, PumpMessagesReturnsAtQuit) {
    std::unique_ptr<cApplication> application(createApplication(&desc));
    application->getWindow()->postMessage({WM_CHAR, 'z', 0});
    // WM_DESTROY stops the pump, so only the earlier character, 'z' as 122, reaches the input
    // fake.
    application->getWindow()->postMessage({WM_DESTROY, 0, 0});
    log.clear();
    application->pumpMessages();
    EventLog expected = {"char 122"};
    EXPECT_EQ(log, expected);
}

TEST_F(Application, FailedServiceLeavesNoServiceBehind) {
    // Copies the fixture's factory so graphics still succeeds and only input fails, after earlier
    // services were already made.
    cServiceFactory factory = getServiceFactory();
    factory.createInputSystem = [](cApplicationDesc&) -> IInputLink* { throw "input failed"; };
    setServiceFactory(factory);
    try {
        createApplication(&desc);
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "input failed");
    }
    EXPECT_EQ(getApplication(), nullptr);
    // Everything made before the failure, graphics included, has been removed again.
    EXPECT_EQ(alive(), "");
}

namespace {

// A picture decoder for the window's icon: "a picture" is two pixels, anything else is refused.
void decodeTwoPixels(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint32_t>& pixels) {
    // Compares the whole content; anything else, such as "junk", throws the engine string type
    // that the icon test catches.
    if (std::string(bytes.begin(), bytes.end()) != "a picture")
        throw cStringA("not a picture");
    width = 2;
    height = 1;
    pixels = {0xFF3B2A1A, 0x00000000};
}

} // namespace

TEST_F(Application, TheWindowTakesItsIconFromTheDataFolderOrTheStartStops) {
    struct Case {
        const char* file; // null: no icon file
        const char* error;
    };
    // An empty error means creation must succeed; each message wraps the load failure with the
    // icon's file name.
    const Case cases[] = {
        {"a picture", ""},
        {"junk", "Cannot load the window icon \"icon.png\": not a picture"},
        {nullptr, "Cannot load the window icon \"icon.png\": File \"icon.png\" not found."},
    };
    cServiceFactory factory = getServiceFactory();
    factory.decodeImage = &decodeTwoPixels;
    setServiceFactory(factory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Removed first so the no-file case has none, whatever the previous case wrote.
        std::filesystem::remove(folders.dataPath("icon.png"));
        if (c.file)
            folders.writeData("icon.png", c.file);
        // Clears the handle the previous creation wrote back.
        desc.hWnd = nullptr;
        if (!*c.error) {
            std::unique_ptr<cApplication> application(createApplication(&desc));
            auto* window = static_cast<cHeadlessWindow*>(application->getWindow());
            EXPECT_EQ(window->getIconWidth(), 2);
            EXPECT_EQ(window->getIconHeight(), 1);
            EXPECT_EQ(window->getIconPixels(), (std::vector<uint32_t>{0xFF3B2A1A, 0x00000000}));
            // Leaving the block deletes this application before the next case.
            continue;
        }
        // The start stops before the window: nothing is left behind for the error report.
        try {
            createApplication(&desc);
            ADD_FAILURE() << "started";
        } catch (const cStringA& text) {
            EXPECT_EQ(text, c.error);
        }
        EXPECT_EQ(getApplication(), nullptr);
        EXPECT_EQ(alive(), "");
    }
}

TEST_F(Application, SecondApplicationThrows) {
    std::unique_ptr<cApplication> application(createApplication(&desc));
    try {
        createApplication(&desc);
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Object already exist.");
    }
    // The failed second creation leaves the first application in place.
    EXPECT_EQ(getApplication(), application.get());
}

TEST_F(Application, SecondCopyAsksTheFirstToComeForwardAndExitsWithZero) {
    // Core services only, so neither process builds the fakes.
    setServiceFactory(cServiceFactory());
    for (bool minimized : {true, false}) {
        SCOPED_TRACE(minimized ? "minimised" : "in the background");
        // The second copy is forked before the first exists, then waits for its signal.
        int go[2];
        // The pipe orders the two processes: the child blocks on read until the parent's
        // application exists.
        ASSERT_EQ(pipe(go), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            char signal;
            // Status 2 means the start signal never arrived.
            if (read(go[0], &signal, 1) != 1)
                _exit(2);
            cApplicationDesc second;
            second.dataFolder = desc.dataFolder;
            second.singleInstance = true;
            // Expected to end the child with status 0 from inside createApplication after
            // signalling the first copy; reaching the next line means it kept running.
            createApplication(&second);
            _exit(3); // the second copy went on running
        }
        close(go[0]);

        desc.singleInstance = true;
        desc.hWnd = nullptr;
        std::unique_ptr<cApplication> application(createApplication(&desc));
        auto* window = static_cast<cHeadlessWindow*>(application->getWindow());
        if (minimized)
            window->minimize();
        // Sent only after the first application, its window and, where wanted, the minimised state
        // are in place.
        ASSERT_EQ(write(go[1], "!", 1), 1);
        close(go[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);

        // The first copy sees the request as a queued restore command when minimised; otherwise
        // nothing is queued and the window is brought to front once.
        cWindowMessage message;
        bool got = window->peekMessage(message);
        if (minimized) {
            ASSERT_TRUE(got);
            EXPECT_EQ(message.message, WM_SYSCOMMAND);
            EXPECT_EQ(message.wParam, SC_RESTORE);
        } else {
            EXPECT_FALSE(got);
            EXPECT_EQ(window->getBroughtToFrontCount(), 1);
        }
    }
}

namespace {

// An application whose data folder holds the given constants.
std::unique_ptr<cApplication> withConstants(DataFolders& folders, cApplicationDesc& desc, const std::string& game,
                                            const std::string& graphics) {
    // The frame rates 4 to 8 and the app directory are fixed; the caller's attributes are spliced
    // in raw, so they must be valid XML such as only_windowed="1".
    folders.writeData("sys/constants.xml", "<constants><game app_directory=\"Meadow Test\" " + game + "/><graphics " +
                                               graphics + "/><Time MinFps=\"4\" MaxFps=\"8\"/></constants>");
    // Each call makes a fresh window rather than reusing a handle written back earlier.
    desc.hWnd = nullptr;
    return std::unique_ptr<cApplication>(createApplication(&desc));
}

} // namespace

TEST_F(Application, WindowTakesTitleCursorAndFrameRatesFromTheConstants) {
    // The UTF-8 title with accented letters must reach the window as the same wide text.
    auto application = withConstants(folders, desc, "window_title=\"Meadow \u00e9t\u00e9\"", "ShowSysCursor=\"0\"");
    auto* window = static_cast<cHeadlessWindow*>(application->getWindow());
    std::wstring expected = L"Meadow \u00e9t\u00e9";
    EXPECT_EQ(window->getTitle(), expected);
    EXPECT_FALSE(window->isCursorVisible());
    // The minimum frame rate comes from the constants' MinFps.
    EXPECT_EQ(getFrameTimer()->getMinFps(), 4.0f);
}

TEST_F(Application, AltEnterTogglesFullScreenUnlessOnlyWindowed) {
    struct Case {
        const char* onlyWindowed;
        bool fullscreenBefore;
        bool fullscreenAfter;
        bool switched;
    };
    // With only_windowed 0 the flag flips either way. With 1, full screen can be left but not
    // entered, and an unchanged flag logs no mode switch.
    for (Case c : {Case{"0", false, true, true}, Case{"0", true, false, true}, Case{"1", true, false, true},
                   Case{"1", false, false, false}}) {
        SCOPED_TRACE(std::string("only_windowed ") + c.onlyWindowed +
                     (c.fullscreenBefore ? ", full screen" : ", window"));
        auto application = withConstants(folders, desc, "", std::string("only_windowed=\"") + c.onlyWindowed + "\"");
        getSettings()->setValue(L"graphics", L"fullscreen", c.fullscreenBefore);
        log.clear();
        // Calls the window procedure directly with Enter as a system key-down, as Alt+Enter
        // arrives.
        mainWindowProc(WM_SYSKEYDOWN, 0x0D, 0);
        // Starts opposite to the expected value, so a getValue that leaves it untouched cannot
        // pass by accident.
        bool fullscreen = !c.fullscreenAfter;
        getSettings()->getValue(L"graphics", L"fullscreen", fullscreen);
        EXPECT_EQ(fullscreen, c.fullscreenAfter);
        EXPECT_EQ(log, c.switched ? EventLog{"modeSwitch"} : EventLog{});
    }
}

TEST_F(Application, MaximiseSwitchesAWindowToFullScreen) {
    struct Case {
        const char* onlyWindowed;
        bool fullscreenBefore;
        bool switched;
    };
    // Maximising a window enters full screen unless only windowed; from full screen nothing
    // switches, but sound is resumed in every case.
    for (Case c : {Case{"0", false, true}, Case{"0", true, false}, Case{"1", false, false}}) {
        SCOPED_TRACE(std::string("only_windowed ") + c.onlyWindowed +
                     (c.fullscreenBefore ? ", full screen" : ", window"));
        auto application = withConstants(folders, desc, "", std::string("only_windowed=\"") + c.onlyWindowed + "\"");
        getSettings()->setValue(L"graphics", L"fullscreen", c.fullscreenBefore);
        log.clear();
        mainWindowProc(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        // false stays false only if nothing set it, which the expectation fullscreenBefore ||
        // switched accounts for.
        bool fullscreen = false;
        getSettings()->getValue(L"graphics", L"fullscreen", fullscreen);
        EXPECT_EQ(fullscreen, c.fullscreenBefore || c.switched);
        EXPECT_EQ(log, c.switched ? (EventLog{"sound resumed", "modeSwitch"}) : EventLog{"sound resumed"});
    }
}

TEST_F(Application, MinimisedLoopIdlesInsteadOfSpinning) {
    // Records each sleep request instead of waiting.
    FakeClock clock;
    std::unique_ptr<cApplication> application(createApplication(&desc));
    // Minimised before the loop starts, so no frame polls input or draws.
    application->getWindow()->postMessage({WM_SYSCOMMAND, SC_MINIMIZE, 0});
    application->setFrameLimit(3);
    log.clear();
    application->runMainLoop();
    // Each minimised round sleeps 10 and still counts toward the limit of 3, so the loop ends.
    EXPECT_EQ(clock.sleeps(), (std::vector<uint32_t>{10, 10, 10}));
    EventLog expected = {"create callback", "destroy callback"}; // no input, no drawing
    EXPECT_EQ(log, expected);
}

TEST_F(Application, FailureLeavesServicesMadeBeforeItAlone) {
    FakeClock clock;
    // Because this timer already holds the global slot, the application's own timer creation
    // throws.
    cFrameTimer outside(15, 200); // the application's own timer cannot be made
    try {
        createApplication(&desc);
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Object already exist.");
    }
    // The outside timer stays registered, while everything the application made before the failure
    // is gone.
    EXPECT_EQ(getFrameTimer(), &outside);
    EXPECT_EQ(alive(), " timer");
}
