#pragma once

// Keyboard, mouse and first joystick on SDL2. The devices watch SDL's event queue, so they see
// every input event whoever pumps the window's events, and buffer what arrives while acquired.

#include "engine/platform/InputDevices.h"

union SDL_Event;

namespace Platform {

std::unique_ptr<IInputDevices> createSdlInputDevices();

// The keyboard's record of an SDL key event; false for those it keeps none of (other events,
// repeats, keys without a key code).
bool sdlKeyRecord(const SDL_Event& event, sButtonEvent& record);

} // namespace Platform
