#include "engine/platform/sdl/SdlInputDevices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Platform;

namespace {

// The keyboard's records of key events, as "code+" for a press and "code-" for a release.
std::string recordsOf(const std::vector<std::pair<SDL_Scancode, Uint32>>& keys, Uint8 repeat = 0) {
    std::string text;
    for (const auto& [scancode, type] : keys) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        sButtonEvent record;
        if (sdlKeyRecord(event, record))
            text += (text.empty() ? "" : " ") + std::to_string(record.index) + (record.pressed ? "+" : "-");
    }
    return text;
}

} // namespace

// Print Screen as SDL reports it under X11 (xdotool, XTEST and a real keyboard alike): its own
// press and release, with Alt let go first, or only the release; its Alt form, System Request,
// is the same key.
TEST(SdlInputDevices, PrintScreenAsX11DeliversItBecomesKeyCode183) {
    struct Case {
        const char* name;
        std::vector<std::pair<SDL_Scancode, Uint32>> keys;
        const char* records;
    };
    const SDL_Scancode print = SDL_SCANCODE_PRINTSCREEN, alt = SDL_SCANCODE_LALT;
    const Uint32 down = SDL_KEYDOWN, up = SDL_KEYUP;
    const Case cases[] = {
        {"Print Screen", {{print, down}, {print, up}}, "183+ 183-"},
        {"Alt+Print Screen", {{alt, down}, {print, down}, {alt, up}, {print, up}}, "56+ 183+ 56- 183-"},
        {"the release alone", {{print, up}}, "183-"},
        {"System Request", {{SDL_SCANCODE_SYSREQ, down}, {SDL_SCANCODE_SYSREQ, up}}, "183+ 183-"},
        {"a key without a code", {{SDL_SCANCODE_UNKNOWN, down}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordsOf(c.keys), c.records);
    }
    // A held key's repeats are no new presses.
    EXPECT_EQ(recordsOf({{print, down}}, 1), "");
}
