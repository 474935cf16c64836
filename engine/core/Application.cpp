/*
 * Builds and runs the game's application object. The constructor takes a window-class name from
 * the executable's file name, may claim a single-instance lock, then creates the services in a
 * fixed order; each later service can rely on the ones before it, and the getX() accessors find
 * them afterwards. runMainLoop alternates window messages with frame updates until WM_QUIT.
 * Messages pass through mainWindowProc, which pauses and resumes input, frame manager and sound,
 * then through defaultWindowProc for closing, minimising and restoring. g_factory supplies the
 * graphics, input, sound and image-decoding hooks, so it must be set before the constructor runs.
 */
#include "engine/core/Application.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Constants.h"
#include "engine/core/ExceptionLog.h"
#include "engine/core/FatalError.h"
#include "engine/core/FileSystem.h"
#include "engine/core/FrameManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GraphicsLink.h"
#include "engine/core/InputLink.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ServiceFactory.h"
#include "engine/core/Settings.h"
#include "engine/core/SoundLink.h"
#include "engine/core/String.h"
#include "engine/core/Strings.h"
#include "engine/platform/Clock.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/System.h"
#include "engine/platform/VirtualKeys.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowMessages.h"

#include <cstdlib>

namespace Engine {

using namespace Platform;

namespace {

// Read by createServices and loadWindowIcon; a null member simply skips that service or the icon.
cServiceFactory g_factory;

std::wstring executablePath() {
    std::wstring wide;
    utf8ToWide(getExecutablePath(), wide);
    return wide;
}

// The fatal-error path's last step: end the message loop and let the window system settle.
void quitAfterFatalError() {
    // Posts WM_QUIT, then pumpMessages handles what is still queued up to it; without an
    // application or window there is nothing to end.
    cApplicationBase* application = getApplication();
    if (!application || !application->getWindow())
        return;
    application->getWindow()->postMessage({WM_QUIT, 0, 0});
    application->pumpMessages();
}

} // namespace

void setServiceFactory(const cServiceFactory& factory) {
    g_factory = factory;
}

const cServiceFactory& getServiceFactory() {
    return g_factory;
}

// ---- cApplicationBase ----

cApplicationBase::cApplicationBase(const cApplicationDesc& desc)
    : m_createCallback(desc.onCreate), m_destroyCallback(desc.onDestroy), m_userData(desc.userData) {
    // The player is told once per start when saving fails.
    resetWriteFailures();
}

cApplicationBase::~cApplicationBase() = default;

void cApplicationBase::onFrame() {
    if (m_frameCallback)
        m_frameCallback(m_frameUser);
}

bool cApplicationBase::onCreate() {
    // No callback counts as success; onDestroy below follows the same rule.
    return m_createCallback ? m_createCallback(m_userData) : true;
}

bool cApplicationBase::onDestroy() {
    return m_destroyCallback ? m_destroyCallback(m_userData) : true;
}

cApplicationBase* getApplication() {
    return cSingleton<cApplicationBase>::getInstance();
}

// ---- cApplication ----

cApplication* createApplication(cApplicationDesc* desc) {
    return new cApplication(*desc);
}

cApplication::cApplication(cApplicationDesc& desc)
    : cApplicationBase(desc), m_instance(desc.hInstance), m_window(desc.hWnd) {
    // The class name is "Quorvex_" plus the text after the last '/', passed through toLowerWide:
    // "/games/Run" gives "Quorvex_Run" before that call. A path with no slash or ending in '/'
    // leaves the name empty, and then no lock is claimed.
    std::wstring path = executablePath();
    size_t slash = path.find_last_of(L'/');
    if (slash != std::wstring::npos && slash + 1 < path.size()) {
        m_className = L"Quorvex_" + path.substr(slash + 1);
        toLowerWide(m_className);
    }

    if (!m_className.empty() && desc.singleInstance) {
        std::string lockName;
        wideToUtf8(m_className, lockName);
        if (!claimSingleInstance(lockName))
            std::exit(0); // the first copy has been asked to come forward
    }

    // Both are set before any service exists, so a fatal error during creation can already end the
    // message loop.
    setFatalQuitHandler(quitAfterFatalError);
    Platform::returnLargeBlocksToTheSystem();
    // Services that somebody else made before us are not ours to delete when we fail.
    const std::set<const void*> existing = {getFileSystem(),   getResourceManager(), getConstants(),  getSettings(),
                                            getGraphicsLink(), getInputLink(),       getFrameTimer(), getSoundLink(),
                                            getFrameManager(), getStrings()};
    // The set records the service pointers present before this call, so deleteServices(existing)
    // removes only what createServices made before it threw.
    try {
        createServices(desc, path);
    } catch (...) {
        // Leave no half-built service behind: a retry or the error report must find none.
        deleteServices(existing);
        releaseSingleInstance();
        setFatalQuitHandler(nullptr);
        throw;
    }
}

void cApplication::createServices(cApplicationDesc& desc, const std::wstring& executablePath) {
    // The executable's folder with its trailing slash plus desc.dataFolder, e.g. "/games/Run" and
    // "data/" give "/games/data/"; with no slash, npos + 1 wraps to 0 and only desc.dataFolder
    // remains.
    std::wstring dataFolder = executablePath.substr(0, executablePath.find_last_of(L'/') + 1);
    dataFolder += narrowToWide(desc.dataFolder ? desc.dataFolder : "");
    // A null filter makes an empty function: every pack is opened.
    new cFileSystem(dataFolder, "pack", desc.packFilter);
    new cResourceManager();
    new cConstants("sys/constants.xml");
    new cSettings("sys/settings.xml");

    // Constants and the file system must exist first: the window title, cursor flag and icon come
    // from them. desc.hWnd is written back so the graphics and input factories see the window.
    if (!desc.hWnd) {
        createMainWindow();
        desc.hWnd = m_window;
    }
    if (g_factory.createGraphicsDevice)
        g_factory.createGraphicsDevice(desc);
    if (g_factory.createInputSystem)
        g_factory.createInputSystem(desc);
    new cFrameTimer();
    if (!desc.noSound && g_factory.createSoundSystem)
        g_factory.createSoundSystem();
    new cFrameManager();
    new cStrings();

    // Until a graphics device draws into it, the window shows itself and stays black.
    if (!getGraphicsLink())
        m_window->show();
}

void cApplication::createMainWindow() {
    std::wstring title;
    getConstants()->getValue(L"game", L"window_title", title);
    // The icon is read before the window exists: without it the program does not start.
    int iconWidth = 0, iconHeight = 0;
    std::vector<uint32_t> iconPixels;
    // Any read or decode error throws through rethrowIconError; only a missing decoder or a zero
    // size yields false and a window without icon.
    const bool haveIcon = loadWindowIcon(iconWidth, iconHeight, iconPixels);
    // The graphics device gives the window its size and style; the window starts hidden.
    m_ownedWindow = createWindow(title);
    m_window = m_ownedWindow.get();
    if (haveIcon)
        m_window->setIcon(iconWidth, iconHeight, iconPixels);
    bool showCursor = true;
    getConstants()->getValue(L"graphics", L"ShowSysCursor", showCursor);
    m_window->setCursorVisible(showCursor);
}

namespace {

// Turns a std::string, C string or std::exception into one cStringA naming the icon; an exception
// of any other type leaves this function unchanged.
[[noreturn]] void rethrowIconError(const char* icon, std::exception_ptr error) {
    std::string reason;
    try {
        std::rethrow_exception(error);
    } catch (const std::string& text) {
        reason = text;
    } catch (const char* text) {
        reason = text ? text : "";
    } catch (const std::exception& e) {
        reason = e.what();
    }
    throw cStringA(std::string("Cannot load the window icon \"") + icon + "\": " + reason);
}

} // namespace

bool cApplication::loadWindowIcon(int& width, int& height, std::vector<uint32_t>& pixels) {
    const char* const icon = "icon.png";
    try {
        std::vector<uint8_t> bytes;
        getFileSystem()->readFile(icon, bytes);
        // Without a decoder the bytes have been read but go unused, and the window gets no icon.
        if (!g_factory.decodeImage)
            return false;
        g_factory.decodeImage(bytes, width, height, pixels);
    } catch (...) {
        rethrowIconError(icon, std::current_exception());
    }
    return width > 0 && height > 0;
}

namespace {

// Null services are skipped, as are the ones in keep.
template <class T> void deleteUnlessKept(T* service, const std::set<const void*>& keep) {
    if (service && !keep.count(service))
        delete service;
}

} // namespace

// Runs roughly in reverse of creation, the file system last, since services made after it may
// still use it while they are deleted.
void cApplication::deleteServices(const std::set<const void*>& keep) {
    deleteUnlessKept(getFrameManager(), keep);
    deleteUnlessKept(getStrings(), keep);
    deleteUnlessKept(getSoundLink(), keep);
    deleteUnlessKept(getFrameTimer(), keep);
    deleteUnlessKept(getInputLink(), keep);
    deleteUnlessKept(getGraphicsLink(), keep);
    deleteUnlessKept(getSettings(), keep);
    deleteUnlessKept(getConstants(), keep);
    deleteUnlessKept(getResourceManager(), keep);
    deleteUnlessKept(getFileSystem(), keep);
}

cApplication::~cApplication() {
    // A failure that left the message loop skipped the destroy callback: what the game made
    // (its screens among them) goes now, while the services it stands on still exist.
    if (m_gameCreated) {
        // Cleared before the call, so even a throwing onDestroy runs only once; its exception is
        // logged because a destructor must not throw.
        m_gameCreated = false;
        try {
            onDestroy();
        } catch (...) {
            logException("The game's shut-down after a failure: ", std::current_exception());
        }
    }
    // The window goes after the services, which may still use it while they are deleted; m_window
    // is destroyed even when it came from desc.hWnd and is not owned.
    deleteServices();
    if (m_window)
        m_window->destroy();
    m_ownedWindow.reset();
    releaseSingleInstance();
    setFatalQuitHandler(nullptr);
}

void cApplication::runMainLoop() {
    // The flag tells the destructor whether onDestroy is still owed; the WM_QUIT path below clears
    // it before paying that itself.
    m_gameCreated = true;
    onCreate();
    for (;;) {
        cWindowMessage message;
        // One message per pass, then continue: a frame runs only when the queue is empty.
        if (m_window->peekMessage(message)) {
            if (message.message == WM_QUIT) {
                m_gameCreated = false;
                onDestroy();
                return;
            }
            mainWindowProc(message.message, message.wParam, message.lParam);
            continue;
        }
        if (IFrameManager* frameManager = getFrameManager()) {
            frameManager->updateFrame();
            // A minimised game has no frame timer to pace it: idle instead of spinning.
            if (frameManager->isSuspended() && !frameManager->m_runInBackground)
                getClock().sleepMs(10);
        }
        if (!getGraphicsLink())
            m_window->presentBlank();
        cApplicationBase::run(); // onFrame
        ++m_frameCount;
        // With m_frameLimit 3, the third frame sends WM_CLOSE; that destroys the window,
        // WM_DESTROY posts WM_QUIT, and the next pass returns.
        if (m_frameLimit && m_frameCount == m_frameLimit)
            mainWindowProc(WM_CLOSE, 0, 0);
    }
}

// Polls without waiting or drawing frames, and returns only once WM_QUIT is taken from the queue.
void cApplication::pumpMessages() {
    cWindowMessage message;
    for (;;) {
        if (!m_window->peekMessage(message))
            continue;
        if (message.message == WM_QUIT)
            return;
        mainWindowProc(message.message, message.wParam, message.lParam);
    }
}

// Alt+Enter: when windowed modes are not forced, fullscreen is toggled; when they are, a
// fullscreen game is put back in a window and a windowed one is left alone.
void cApplicationBase::applyDisplayMode() {
    cSettings* settings = getSettings();
    IGraphicsLink* graphics = getGraphicsLink();
    if (!settings || !graphics)
        return;
    bool fullscreen = false;
    bool onlyWindowed = false;
    settings->getValue(L"graphics", L"fullscreen", fullscreen);
    if (cConstants* constants = getConstants())
        constants->getValue(L"graphics", L"only_windowed", onlyWindowed);
    if (!onlyWindowed) {
        settings->setValue(L"graphics", L"fullscreen", !fullscreen);
        graphics->requestModeSwitch(true);
    } else if (fullscreen) {
        settings->setValue(L"graphics", L"fullscreen", false);
        graphics->requestModeSwitch(true);
    }
}

// ---- window procedure ----

namespace {

void pauseAll(IFrameManager* frameManager, IInputLink* input, ISoundLink* sound) {
    if (input)
        input->unacquireDevices();
    if (frameManager)
        frameManager->setPaused(true);
    // Sound keeps playing when the frame manager is set to run in the background.
    if (sound && !(frameManager && frameManager->m_runInBackground))
        sound->setPaused(true);
}

void resumeSound(ISoundLink* sound) {
    if (sound)
        sound->setPaused(false);
}

void clearSuspend(IFrameManager* frameManager) {
    if (frameManager)
        frameManager->setSuspended(false);
}

// Maximise: a window becomes full screen unless the game stays windowed.
void switchToFullscreen() {
    cSettings* settings = getSettings();
    IGraphicsLink* graphics = getGraphicsLink();
    if (!settings || !graphics)
        return;
    bool onlyWindowed = false;
    bool fullscreen = false;
    if (cConstants* constants = getConstants())
        constants->getValue(L"graphics", L"only_windowed", onlyWindowed);
    settings->getValue(L"graphics", L"fullscreen", fullscreen);
    // Nothing happens when the game must stay windowed or is already full screen.
    if (!onlyWindowed && !fullscreen) {
        settings->setValue(L"graphics", L"fullscreen", true);
        graphics->requestModeSwitch(true);
    }
}

} // namespace

intptr_t mainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    IFrameManager* frameManager = getFrameManager();
    IInputLink* input = getInputLink();
    ISoundLink* sound = getSoundLink();
    cApplicationBase* application = getApplication();
    IWindow* window = application ? application->getWindow() : nullptr;

    // Cases that return skip defaultWindowProc; those that break fall through to it, as
    // WM_SYSKEYDOWN and WM_SYSCOMMAND need for Alt+F4, minimise and restore.
    switch (message) {
    case WM_DESTROY:
        if (window)
            window->postMessage({WM_QUIT, 0, 0});
        return 0;
    case WM_ACTIVATE:
        if (wParam == WA_INACTIVE) {
            pauseAll(frameManager, input, sound);
        } else if (wParam == WA_ACTIVE || wParam == WA_CLICKACTIVE) {
            if (input)
                input->acquireDevices();
            if (frameManager)
                frameManager->setPaused(false);
            resumeSound(sound);
            clearSuspend(frameManager);
        }
        break;
    case WM_ACTIVATEAPP:
        if (wParam == 1) {
            clearSuspend(frameManager);
            // wParam 1 means the application is activated; input devices stay released while the
            // window is minimised.
            if (input && !(window && window->isMinimized()))
                input->acquireDevices();
            if (frameManager)
                frameManager->setPaused(false);
            resumeSound(sound);
        } else {
            pauseAll(frameManager, input, sound);
        }
        break;
    case WM_SETCURSOR:
        // Returning 1 claims the cursor message, so the default procedure never sees it.
        return 1;
    case WM_NCLBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        return 0;
    case WM_KEYDOWN:
        if (input)
            input->pushVirtualKey(int(wParam));
        return 0;
    case WM_CHAR:
        // Only the low 16 bits of wParam are kept as the character.
        if (input)
            input->pushChar(int(wParam & 0xFFFF));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == uintptr_t(VK_RETURN) && application)
            application->applyDisplayMode();
        break;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_KEYMENU:
            return 0;
        case SC_RESTORE:
            clearSuspend(frameManager);
            resumeSound(sound);
            break;
        case SC_MINIMIZE:
            if (frameManager)
                frameManager->setSuspended(true);
            break;
        case SC_MAXIMIZE:
            // A minimised window is first restored through this same procedure, whose SC_RESTORE
            // reaches defaultWindowProc and window->restore().
            if (window && window->isMinimized())
                mainWindowProc(WM_SYSCOMMAND, SC_RESTORE, 0);
            clearSuspend(frameManager);
            resumeSound(sound);
            switchToFullscreen();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return defaultWindowProc(message, wParam, lParam);
}

// Always returns 0; messages it does not know are ignored.
intptr_t defaultWindowProc(uint32_t message, uintptr_t wParam, intptr_t) {
    cApplicationBase* application = getApplication();
    IWindow* window = application ? application->getWindow() : nullptr;
    switch (message) {
    case WM_CLOSE:
        // The isDestroyed check keeps a second WM_CLOSE from posting a second WM_QUIT.
        if (window && !window->isDestroyed()) {
            window->destroy();
            mainWindowProc(WM_DESTROY, 0, 0);
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 becomes SC_CLOSE, then WM_CLOSE, then WM_DESTROY, which posts WM_QUIT.
        if (wParam == uintptr_t(VK_F4))
            mainWindowProc(WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            if (window)
                window->minimize();
            break;
        case SC_RESTORE:
            if (window)
                window->restore();
            break;
        case SC_CLOSE:
            mainWindowProc(WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace Engine
