/*
 * Turns SDL's input events into the engine's keyboard, mouse and joystick devices. One SDL event
 * watch, added by cSdlInputDevices, routes each event to the matching device as SDL pushes it: key
 * and button changes go into a buffer that every device keeps through cSdlDevice, mouse motion and
 * wheel go into a running total, and focus loss or joystick removal change the acquired and lost
 * flags. The engine acquires a device, then reads its buffered events and its polled state.
 * Nothing is kept while a device is not acquired. On X11, Print Screen comes from a raw key watch
 * instead of SDL's key events.
 */
#include "engine/platform/sdl/SdlInputDevices.h"

#include "engine/platform/sdl/SdlCallbackError.h"
#include "engine/platform/sdl/SdlKeyTable.h"
#include "engine/platform/x11/RawKeyWatch.h"

#include <SDL.h>

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

namespace Platform {

namespace {

// Change buffer and acquisition shared by the three devices. The watch may run on whatever
// thread pushes an event, so the buffer is locked.
class cSdlDevice {
public:
    // Numbered as it arrives: the watch sees the events of every device in the order they came.
    void push(int index, bool pressed) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Changes are dropped while the device is not acquired, or once INPUT_BUFFER_SIZE are
        // waiting, so an unread buffer cannot grow without bound.
        if (m_acquired && m_events.size() < INPUT_BUFFER_SIZE)
            m_events.push_back({index, pressed, nextInputSequence()});
    }
    eDeviceResult take(std::vector<sButtonEvent>& events) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // LOST is checked before NOT_ACQUIRED, because setLost also clears acquisition. On OK the
        // buffered events are appended after whatever the caller's vector already holds, and the
        // buffer is emptied.
        if (m_lost)
            return eDeviceResult::LOST;
        if (!m_acquired)
            return eDeviceResult::NOT_ACQUIRED;
        events.insert(events.end(), m_events.begin(), m_events.end());
        m_events.clear();
        return eDeviceResult::OK;
    }
    void setAcquired(bool acquired) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Clearing on release means that presses seen before a focus loss never reach the read
        // after the next acquire.
        m_acquired = acquired;
        if (!acquired)
            m_events.clear();
    }
    bool isAcquired() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_acquired;
    }
    void setLost(bool lost) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lost = lost;
        if (lost) {
            m_acquired = false;
            m_events.clear();
        }
    }
    bool isLost() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lost;
    }

protected:
    // Devices read in the foreground only, like the window's own input.
    static bool windowHasFocus() { return SDL_GetKeyboardFocus() != nullptr; }

    std::mutex m_mutex;
    std::deque<sButtonEvent> m_events;
    bool m_acquired = false;
    bool m_lost = false;
};

// The X key symbol of Print Screen (and of its Alt form, System Request: the same key).
constexpr unsigned long X11_PRINT_KEYSYM = 0xFF61;

class cSdlKeyboard : public IKeyboardDevice, public cSdlDevice {
public:
    // Desktops take Print Screen for their own screenshot tools by a grab that hides it from the
    // window; on X11 the key is read from the raw input instead, which reaches us all the same.
    void watchPrintScreen() {
        // Only the x11 driver gets the raw watch; under any other driver Print Screen stays with
        // SDL's key events.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0)
            return;
        m_printWatch = std::make_unique<cX11RawKeyWatch>(X11_PRINT_KEYSYM);
        // A watch that could not start is dropped, so rawInputBrings stays false and SDL's Print
        // Screen events are kept.
        if (!m_printWatch->isWatching())
            m_printWatch.reset();
    }
    // Whether an SDL key event of this code is left out because the raw input brings it.
    bool rawInputBrings(int code) const { return code == KEY_PRINT_SCREEN && m_printWatch; }

    bool acquire() override {
        bool focus = windowHasFocus();
        setAcquired(focus);
        // The raw watch listens exactly while the keyboard holds acquisition, so the desktop's key
        // traffic is not collected for nothing.
        if (m_printWatch)
            m_printWatch->listen(focus);
        return focus;
    }
    bool unacquire() override {
        setAcquired(false);
        if (m_printWatch)
            m_printWatch->listen(false);
        return true;
    }
    bool setExclusive(bool) override { return true; }
    eDeviceResult readEvents(std::vector<sButtonEvent>& events) override {
        if (m_printWatch) {
            // Raw changes are drained on every read, even without the focus, so presses made in
            // other windows are thrown away rather than delivered later.
            m_printChanges.clear();
            m_printWatch->take(m_printChanges);
            // Raw input is the whole desktop's: only what comes while our window has the focus.
            if (windowHasFocus())
                for (bool pressed : m_printChanges)
                    push(KEY_PRINT_SCREEN, pressed);
        }
        // The raw Print Screen changes were pushed just before, so they come back in this same
        // read, and push has already dropped them if the keyboard is not acquired.
        return take(events);
    }
    eDeviceResult readState(uint8_t (&state)[KEY_CODE_COUNT]) override {
        if (!isAcquired())
            return eDeviceResult::NOT_ACQUIRED;
        // Only held keys are written, as 0x80; entries of other keys are left as they were, so the
        // caller passes a zeroed array.
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        for (int scancode = 0; scancode < count; ++scancode) {
            int code = keyCodeFromSdlScancode(scancode);
            if (code >= 0 && keys[scancode])
                state[code] = 0x80;
        }
        return eDeviceResult::OK;
    }

private:
    std::unique_ptr<cX11RawKeyWatch> m_printWatch;
    std::vector<bool> m_printChanges;
};

class cSdlMouse : public IMouseDevice, public cSdlDevice {
public:
    bool acquire() override {
        bool focus = windowHasFocus();
        setAcquired(focus);
        // Relative mode starts only on a successful, exclusive acquire; SDL then reports motion as
        // deltas with the cursor hidden.
        if (focus && m_exclusive)
            SDL_SetRelativeMouseMode(SDL_TRUE);
        return focus;
    }
    bool unacquire() override {
        setAcquired(false);
        if (m_exclusive)
            SDL_SetRelativeMouseMode(SDL_FALSE);
        // The motion total is guarded by the same lock that the event watch takes in addMotion,
        // since the two can run on different threads.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_motion = sMouseState();
        return true;
    }
    bool setExclusive(bool exclusive) override {
        m_exclusive = exclusive;
        return true;
    }
    eDeviceResult readEvents(std::vector<sButtonEvent>& events) override { return take(events); }
    eDeviceResult readState(sMouseState& state) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_acquired)
            return eDeviceResult::NOT_ACQUIRED;
        // Hands over the motion gathered since the last read and starts a new total: for example,
        // moves of (3,-2) and (4,1) read as dx 7, dy -1.
        state = m_motion;
        m_motion = sMouseState();
        return eDeviceResult::OK;
    }
    void addMotion(int32_t dx, int32_t dy, int32_t wheel) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Motion that arrives before acquire or after release is not counted.
        if (!m_acquired)
            return;
        m_motion.dx += dx;
        m_motion.dy += dy;
        m_motion.wheel += wheel;
    }

private:
    sMouseState m_motion;
    bool m_exclusive = false;
};

class cSdlJoystick : public IJoystickDevice, public cSdlDevice {
public:
    explicit cSdlJoystick(SDL_Joystick* joystick) : m_joystick(joystick) {}
    ~cSdlJoystick() override { close(); }

    // Returns -1 when no joystick is open; handle compares this against the device of each
    // joystick event.
    SDL_JoystickID getInstanceId() const { return m_joystick ? SDL_JoystickInstanceID(m_joystick) : -1; }
    void close() {
        if (m_joystick)
            SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
    }

    bool acquire() override {
        // After a removal, or with no stick open, acquire reopens joystick index 0, which may be a
        // different device from the one that was lost.
        if (isLost() || !m_joystick) {
            // Plugged back in (or another one): take the first joystick again.
            close();
            if (SDL_NumJoysticks() > 0)
                m_joystick = SDL_JoystickOpen(0);
            if (!m_joystick)
                return false;
            // The lost flag is cleared only once a stick has opened; otherwise the result stays
            // false and the device still reads as LOST.
            setLost(false);
        }
        bool focus = windowHasFocus();
        setAcquired(focus);
        return focus;
    }
    bool unacquire() override {
        setAcquired(false);
        return true;
    }
    bool setExclusive(bool) override { return true; }
    eDeviceResult readEvents(std::vector<sButtonEvent>& events) override { return take(events); }
    eDeviceResult readState(sJoystickState& state) override {
        if (isLost() || !m_joystick)
            return eDeviceResult::LOST;
        if (!isAcquired())
            return eDeviceResult::NOT_ACQUIRED;
        // Resetting first leaves the axes and hats that the stick lacks at their default values.
        state = sJoystickState();
        int axes = SDL_JoystickNumAxes(m_joystick);
        // Axes and hats beyond the engine's counts are ignored.
        for (int i = 0; i < axes && i < JOYSTICK_AXIS_COUNT; ++i)
            state.axes[i] = SDL_JoystickGetAxis(m_joystick, i);
        int hats = SDL_JoystickNumHats(m_joystick);
        for (int i = 0; i < hats && i < JOYSTICK_HAT_COUNT; ++i)
            state.hats[i] = hatAngle(SDL_JoystickGetHat(m_joystick, i));
        return eDeviceResult::OK;
    }

private:
    // Gives the hat's direction in hundredths of a degree clockwise from up: SDL_HAT_RIGHTDOWN
    // becomes 13500, which is 135 degrees. Centred, and any combination not listed, become
    // JOYSTICK_HAT_CENTRED.
    static uint32_t hatAngle(Uint8 hat) {
        switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return JOYSTICK_HAT_CENTRED;
        }
    }

    SDL_Joystick* m_joystick;
};

// Mouse button numbering of the engine: left, right, middle, then the extra buttons.
int mouseButtonIndex(Uint8 button) {
    // SDL numbers left 1, middle 2 and right 3; the engine puts right before middle.
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // The extra buttons shift down by one: SDL's 4 becomes 3 and 5 becomes 4. Numbers at or
        // above MOUSE_BUTTON_COUNT + 1 give -1, which handle ignores.
        return button - 1 < MOUSE_BUTTON_COUNT ? button - 1 : -1;
    }
}

class cSdlInputDevices : public IInputDevices {
public:
    cSdlInputDevices() {
        // Whether the subsystem started is remembered, so the destructor quits only a subsystem it
        // started. A stick is opened here only if one is present now; otherwise joystick() returns
        // null for the whole life of this object.
        m_joystickSystem = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (m_joystickSystem && SDL_NumJoysticks() > 0) {
            if (SDL_Joystick* joystick = SDL_JoystickOpen(0))
                m_joystick = std::make_unique<cSdlJoystick>(joystick);
        }
        m_keyboard.watchPrintScreen();
        // The watch gets this object's address, so the object must stay put until the destructor
        // removes the watch.
        SDL_AddEventWatch(&cSdlInputDevices::watch, this);
    }
    ~cSdlInputDevices() override {
        // The watch is removed before the members go, so no event can reach a half-destroyed
        // object.
        SDL_DelEventWatch(&cSdlInputDevices::watch, this);
        // The stick is closed while the joystick subsystem is still running.
        m_joystick.reset();
        if (m_joystickSystem)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    IKeyboardDevice& keyboard() override { return m_keyboard; }
    IMouseDevice& mouse() override { return m_mouse; }
    IJoystickDevice* joystick() override { return m_joystick.get(); }
    CursorHandle getCursor() override { return SDL_GetCursor(); }
    // A null handle is ignored, leaving the current cursor in place.
    void setCursor(CursorHandle cursor) override {
        if (cursor)
            SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    }

private:
    static int SDLCALL watch(void* self, SDL_Event* event) {
        // Nothing may unwind through SDL: the window's pump rethrows once SDL has returned.
        cSdlCallbackError::guard("SDL event watch of the input devices",
                                 [&] { static_cast<cSdlInputDevices*>(self)->handle(*event); });
        // SDL ignores what an event watch returns; the event goes on to the queue either way.
        return 0;
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            sButtonEvent record;
            // sdlKeyRecord drops key repeats and unmapped keys, and Print Screen is skipped here
            // when the raw watch supplies it, so it never arrives twice.
            if (sdlKeyRecord(event, record) && !m_keyboard.rawInputBrings(record.index))
                m_keyboard.push(record.index, record.pressed);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes up from touches are left out, so a touch does not count
            // as a click or a move.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                int index = mouseButtonIndex(event.button.button);
                if (index >= 0)
                    m_mouse.push(index, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                m_mouse.addMotion(event.motion.xrel, event.motion.yrel, 0);
            break;
        case SDL_MOUSEWHEEL: {
            // With a flipped wheel SDL reports the opposite sign, so y is negated to give one
            // physical direction the same sign in every case. Each notch is then scaled by
            // MOUSE_WHEEL_NOTCH.
            int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            m_mouse.addMotion(0, 0, notches * MOUSE_WHEEL_NOTCH);
            break;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // Only buttons of the open stick count, and only those below JOYSTICK_BUTTON_COUNT.
            if (m_joystick && event.jbutton.which == m_joystick->getInstanceId() &&
                event.jbutton.button < JOYSTICK_BUTTON_COUNT)
                m_joystick->push(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_JOYDEVICEREMOVED:
            // Marking the stick lost makes reads return LOST until acquire reopens a stick.
            if (m_joystick && event.jdevice.which == m_joystick->getInstanceId())
                m_joystick->setLost(true);
            break;
        case SDL_WINDOWEVENT:
            // Losing the focus ends acquisition, as for a foreground device.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Every buffer is cleared as well. Acquisition comes back only through the
                // engine's next call to acquire, not through any focus event.
                m_keyboard.setAcquired(false);
                m_mouse.setAcquired(false);
                if (m_joystick)
                    m_joystick->setAcquired(false);
            }
            break;
        default:
            break;
        }
    }

    cSdlKeyboard m_keyboard;
    cSdlMouse m_mouse;
    std::unique_ptr<cSdlJoystick> m_joystick;
    bool m_joystickSystem = false;
};

} // namespace

bool sdlKeyRecord(const SDL_Event& event, sButtonEvent& record) {
    // Held keys repeat as SDL_KEYDOWN events with repeat set; leaving them out keeps one press for
    // each physical press.
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.repeat)
        return false;
    record.index = keyCodeFromSdlScancode(event.key.keysym.scancode);
    record.pressed = event.type == SDL_KEYDOWN;
    // keyCodeFromSdlScancode gives a negative value for scancodes without an engine key code, and
    // those are refused.
    return record.index >= 0;
}

std::unique_ptr<IInputDevices> createSdlInputDevices() {
    return std::make_unique<cSdlInputDevices>();
}

} // namespace Platform
