/*
 * Watches one key through XInput 2 raw events on an X display connection of its own, so it sees
 * that key even while another client grabs it. The constructor keeps the connection only when the
 * server supports XI 2.1 and the key has a keycode. listen selects or drops raw key events on the
 * root window, and take drains the connection, appending true for each press and false for each
 * release of that key, in order.
 */
#include "engine/platform/x11/RawKeyWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace Platform {

cX11RawKeyWatch::cX11RawKeyWatch(unsigned long keysym) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int event = 0, error = 0;
    // Before 2.1 the server sends raw input only to the program holding a grab.
    int major = 2, minor = 1;
    const KeyCode keycode = XKeysymToKeycode(display, KeySym(keysym));
    if (!XQueryExtension(display, "XInputExtension", &m_opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || major * 100 + minor < 201 || keycode == 0) {
        XCloseDisplay(display);
        return;
    }
    m_display = display;
    m_keycode = keycode;
}

cX11RawKeyWatch::~cX11RawKeyWatch() {
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

void cX11RawKeyWatch::listen(bool listening) {
    auto* display = static_cast<Display*>(m_display);
    if (!display || listening == m_listening)
        return;
    m_listening = listening;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (listening) {
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    }
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    // Stopping waits for the server, then drops what came before.
    if (listening)
        XFlush(display);
    else
        XSync(display, True);
}

void cX11RawKeyWatch::take(std::vector<bool>& changes) {
    auto* display = static_cast<Display*>(m_display);
    if (!display)
        return;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != m_opcode || !XGetEventData(display, &cookie))
            continue;
        if (cookie.evtype == XI_RawKeyPress || cookie.evtype == XI_RawKeyRelease) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            if (unsigned(raw->detail) == m_keycode)
                changes.push_back(cookie.evtype == XI_RawKeyPress);
        }
        // Event data that XGetEventData fetched must be freed before the next event is read.
        XFreeEventData(display, &cookie);
    }
}

} // namespace Platform
