#pragma once

// Installs the SDL2 display backend: the real window and its OpenGL context, input devices,
// audio output, message box and cursor (see DisplayBackend.h). The program calls it first.

namespace Platform {

void installSdlBackend();

// Whether SDL opens the display that DISPLAY or WAYLAND_DISPLAY names. When that display does
// not answer, SDL falls back to a driver that draws nowhere (offscreen): a window there would
// run unseen until killed. Unless SDL_VIDEODRIVER says otherwise, SDL then tries only the drivers
// of the displays named, for the window too.
bool canOpenSdlDisplay();

} // namespace Platform
