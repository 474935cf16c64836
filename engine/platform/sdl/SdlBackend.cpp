#include "engine/platform/sdl/SdlBackend.h"

#include "engine/platform/DisplayBackend.h"
#include "engine/platform/sdl/SdlAudioOutput.h"
#include "engine/platform/sdl/SdlGlContext.h"
#include "engine/platform/sdl/SdlInputDevices.h"
#include "engine/platform/sdl/SdlMessageBox.h"
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <utility>

namespace Platform {

namespace {

std::unique_ptr<IWindow> createSdlWindow(const std::wstring& title) {
    return std::make_unique<cSdlWindow>(title);
}

IMessageBox* getSdlMessageBox() {
    static cSdlMessageBox box;
    return &box;
}

bool getSdlCursorPos(int& x, int& y) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    // SDL's desktop position of the cursor is not refreshed by every motion on X11 (not at all
    // while a button is held): a drag would stay where it began. The window's own mouse events
    // carry each motion, captured drags outside it too.
    if (getSdlWindowCursor(x, y))
        return true;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

} // namespace

bool canOpenSdlDisplay() {
    // Unless SDL_VIDEODRIVER chooses, SDL tries only the drivers of the displays named: a driver
    // of a display not named only fails with words of its own (libwayland on a missing runtime
    // folder), and one that draws nowhere is no display at all.
    std::string named;
    for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}})
        if (const char* value = SDL_getenv(variable); value && *value)
            named += (named.empty() ? "" : ",") + std::string(driver);
    if (named.empty())
        return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, named.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shows = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows;
}

void installSdlBackend() {
    cDisplayBackend backend;
    backend.createWindow = createSdlWindow;
    backend.createGlContext = createSdlGlContext;
    backend.createInputDevices = createSdlInputDevices;
    backend.createAudioOutput = createSdlAudioOutput;
    backend.getMessageBox = getSdlMessageBox;
    backend.getCursorPos = getSdlCursorPos;
    setDisplayBackend(backend);
}

} // namespace Platform
