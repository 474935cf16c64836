/*
 * Reads the keyboard, mouse and optional joystick through platform devices and delivers the input
 * to registered callbacks. Each pollInput runs in a fixed order: queued characters, then queued
 * virtual keys, then button changes from all devices merged by sequence and dispatched per code
 * (plus the any-key code), then a requested synthetic click, a wheel reset, mouse deltas, and
 * finally joystick axes and hats. Listeners are called from snapshots, and each is checked again
 * for membership and against the gate right before its call, so callbacks may register or
 * unregister during a pass. The keyboard state for isKeyDown is read at most once per poll.
 */
#include "engine/media/InputSystem.h"

#include "engine/platform/KeyCodes.h"
#include "engine/platform/SystemPreferences.h"

#include <algorithm>
#include <iterator>

namespace Engine {

using Platform::eDeviceResult;

namespace {

// The key and button events of every input system, numbered in one row.
uint32_t g_eventCount = 0;

// Codes index m_keyCallbacks, so every add, remove, count and clear checks the code first and
// ignores one that is out of range instead of indexing past the array.
bool validCode(int code) {
    return code >= 0 && code < INPUT_CODE_COUNT;
}

// Print Screen only takes a picture, with or without a modifier held (Alt+Print, or the desktop's
// Shift+Print and Ctrl+Print): none of these keys is the "any key" a screen goes on with, so a
// picture of a screen leaves that screen where it was.
bool isAnyKey(int code) {
    // Every code from INPUT_MOUSE_BUTTON_UP upward counts as an any key.
    if (code >= INPUT_MOUSE_BUTTON_UP)
        return true;
    // A press of key k arrives as k + INPUT_KEY_PRESSED_BASE, so for k below the base the
    // remainder folds press and release onto the same key index.
    switch (code % INPUT_KEY_PRESSED_BASE) {
    case Platform::KEY_PRINT_SCREEN:
    case Platform::KEY_LEFT_ALT:
    case Platform::KEY_RIGHT_ALT:
    case Platform::KEY_LEFT_SHIFT:
    case Platform::KEY_RIGHT_SHIFT:
    case Platform::KEY_LEFT_CTRL:
    case Platform::KEY_RIGHT_CTRL:
    case Platform::KEY_LEFT_SYSTEM:
    case Platform::KEY_RIGHT_SYSTEM:
        return false;
    default:
        return true;
    }
}

// A listener pass walks a copy of the set taken when the pass begins, so that a listener may add
// or remove listeners, itself included. A listener removed during the pass is not called any
// more: its owner may be gone.
template <typename Callback>
std::vector<typename cCallbackSet<Callback>::Pair> snapshot(const cCallbackSet<Callback>& set) {
    // Copies the pairs out, so the pass no longer depends on the set staying unchanged.
    std::vector<typename cCallbackSet<Callback>::Pair> pairs;
    set.forEach([&pairs](const auto& pair) { pairs.push_back(pair); });
    return pairs;
}

// Still held, and its owner (if it names one) takes input now.
template <typename Callback>
bool callable(const cCallbackSet<Callback>& set, const typename cCallbackSet<Callback>::Pair& pair,
              cInputSystem::tInputGate gate) {
    // Membership is tested before the owner is looked up, so a pair removed earlier in the pass is
    // never called.
    if (!set.contains(pair.first, pair.second))
        return false;
    const void* owner = set.ownerOf(pair.first, pair.second);
    // A pair with no owner, or a system with no gate, is always callable; otherwise the gate
    // decides for that owner.
    return !owner || !gate || gate(owner);
}

template <typename Callback, typename... Args>
void callIfHeld(const cCallbackSet<Callback>& set, const typename cCallbackSet<Callback>::Pair& pair,
                cInputSystem::tInputGate gate, Args... args) {
    // The event's arguments come first and the user pointer registered with the pair comes last.
    if (callable(set, pair, gate))
        pair.first(args..., pair.second);
}

} // namespace

cInputSystem* getInputSystem() {
    // The one instance held by cSingleton.
    return cSingleton<cInputSystem>::getInstance();
}

// Null devices are replaced by the platform's own. The queues and buffers are reserved up front to
// their working sizes.
cInputSystem::cInputSystem(std::unique_ptr<Platform::IInputDevices> devices) : m_devices(std::move(devices)) {
    if (!m_devices)
        m_devices = Platform::createInputDevices();
    m_chars.reserve(QUEUE_SIZE);
    m_virtualKeys.reserve(QUEUE_SIZE);
    m_events.reserve(Platform::INPUT_BUFFER_SIZE);
    m_changes.reserve(Platform::INPUT_BUFFER_SIZE);
    m_gathered.reserve(64);
    // Saved here so that restoreCursor and the destructor can put it back.
    m_savedCursor = m_devices->getCursor();
    buildKeyNames();
    clearAllKeyCallbacks();
}

cInputSystem::~cInputSystem() {
    // The cursor is restored while the devices still exist, because setCursor goes through them.
    m_devices->setCursor(m_savedCursor);
    m_devices.reset();
}

// A null callback or an invalid code is silently ignored.
void cInputSystem::addKeyCallback(int code, tInputCallback callback, void* user) {
    if (callback && validCode(code))
        m_keyCallbacks[code].add(callback, user);
}

void cInputSystem::addKeyCallback(int code, tInputCallback callback, void* user, const void* owner) {
    if (callback && validCode(code))
        m_keyCallbacks[code].add(callback, user, owner);
}

void cInputSystem::removeKeyCallback(int code, tInputCallback callback, void* user) {
    if (callback && validCode(code))
        m_keyCallbacks[code].remove(callback, user);
}

size_t cInputSystem::getKeyCallbackCount(int code) const {
    return validCode(code) ? m_keyCallbacks[code].size() : 0;
}

void cInputSystem::clearKeyCallbacks(int code) {
    if (validCode(code))
        m_keyCallbacks[code].clear();
}

void cInputSystem::clearAllKeyCallbacks() {
    for (auto& set : m_keyCallbacks)
        set.clear();
}

void cInputSystem::addCharCallback(tCharCallback callback, void* user) {
    if (callback)
        m_charCallbacks.add(callback, user);
}

void cInputSystem::addCharCallback(tCharCallback callback, void* user, const void* owner) {
    if (callback)
        m_charCallbacks.add(callback, user, owner);
}

void cInputSystem::clearCharCallbacks() {
    m_charCallbacks.clear();
}

void cInputSystem::removeCharCallback(tCharCallback callback, void* user) {
    m_charCallbacks.remove(callback, user);
}

void cInputSystem::addMouseMoveCallback(tAxisCallback callback, void* user) {
    if (callback)
        m_mouseMoveCallbacks.add(callback, user);
}

void cInputSystem::addMouseMoveCallback(tAxisCallback callback, void* user, const void* owner) {
    if (callback)
        m_mouseMoveCallbacks.add(callback, user, owner);
}

void cInputSystem::removeMouseMoveCallback(tAxisCallback callback, void* user) {
    m_mouseMoveCallbacks.remove(callback, user);
}

void cInputSystem::addVirtualKeyCallback(tVirtualKeyCallback callback, void* user) {
    if (callback)
        m_virtualKeyCallbacks.add(callback, user);
}

void cInputSystem::removeVirtualKeyCallback(tVirtualKeyCallback callback, void* user) {
    m_virtualKeyCallbacks.remove(callback, user);
}

void cInputSystem::clearVirtualKeyCallbacks() {
    m_virtualKeyCallbacks.clear();
}

void cInputSystem::addJoystickAxisCallback(tAxisCallback callback, void* user) {
    if (callback)
        m_joystickAxisCallbacks.add(callback, user);
}

void cInputSystem::removeJoystickAxisCallback(tAxisCallback callback, void* user) {
    m_joystickAxisCallbacks.remove(callback, user);
}

void cInputSystem::pushChar(int character) {
    // Characters beyond QUEUE_SIZE are dropped, and each is cut to 16 bits: 0x1F600 is stored as
    // 0xF600.
    if (m_chars.size() < QUEUE_SIZE)
        m_chars.push_back(uint16_t(character & 0xFFFF));
}

void cInputSystem::pushVirtualKey(int virtualKey) {
    if (m_virtualKeys.size() < QUEUE_SIZE)
        m_virtualKeys.push_back(virtualKey);
}

void cInputSystem::requestClick() {
    m_clickRequested = true;
}

void cInputSystem::requestWheelReset() {
    m_wheelResetRequested = true;
}

// NOT_ACQUIRED and LOST trigger a new acquire and return false. Any other failure returns false
// without acquiring.
bool cInputSystem::usable(Platform::IInputDevice& device, eDeviceResult result) {
    switch (result) {
    case eDeviceResult::OK:
        return true;
    case eDeviceResult::NOT_ACQUIRED:
    case eDeviceResult::LOST:
        // A lost device is taken back like an unacquired one; its data waits for the next frame.
        device.acquire();
        return false;
    default:
        return false;
    }
}

bool cInputSystem::readDevice(Platform::IInputDevice& device) {
    // m_events is one buffer shared by all devices, cleared on each read, so a device's events
    // must be used up before the next readDevice.
    m_events.clear();
    return usable(device, device.readEvents(m_events));
}

void cInputSystem::gather(int code) {
    // The number is captured once, so every pair gathered for one change shares it; dispatch
    // exposes it through m_dispatchedEvent.
    const uint32_t event = g_eventCount;
    // Only pairs in the set at this moment are gathered, so a callback added during dispatch does
    // not fire for the change that is already gathered.
    m_keyCallbacks[code].forEach([this, code, event](const tCallPair& pair) {
        m_gathered.push_back({code, event, pair});
    });
}

bool cInputSystem::readSwapMouseButtons() {
    std::string value;
    // If the preference cannot be read, the buttons are treated as not swapped.
    if (!Platform::getSystemPreferences().readSwapMouseButtons(value))
        return false;
    // One character, as the desktop stores the flag; "0" means not swapped.
    return value.size() == 1 && value[0] != '0';
}

void cInputSystem::pollInput() {
    // Characters and virtual keys queued during a pass wait for the next poll.
    if (!m_chars.empty()) {
        std::vector<uint16_t> chars;
        chars.swap(m_chars);
        // The swap left m_chars with the empty vector's capacity, so it is reserved again.
        m_chars.reserve(QUEUE_SIZE);
        // Every listener gets a character before the next character is delivered.
        const auto listeners = snapshot(m_charCallbacks);
        for (uint16_t character : chars)
            for (const auto& pair : listeners)
                callIfHeld(m_charCallbacks, pair, m_gate, int(character));
    }
    if (!m_virtualKeys.empty()) {
        std::vector<int> keys;
        keys.swap(m_virtualKeys);
        m_virtualKeys.reserve(QUEUE_SIZE);
        const auto listeners = snapshot(m_virtualKeyCallbacks);
        for (int key : keys)
            for (const auto& pair : listeners)
                callIfHeld(m_virtualKeyCallbacks, pair, m_gate, key);
    }

    m_gathered.clear();

    m_changes.clear();
    // A key release keeps its index as its code, and a press adds INPUT_KEY_PRESSED_BASE; for
    // example, key 30 gives 30 on release and 30 + INPUT_KEY_PRESSED_BASE on press. Indexes
    // outside the key range are dropped.
    if (readDevice(m_devices->keyboard())) {
        for (const auto& event : m_events)
            if (event.index >= 0 && event.index < Platform::KEY_CODE_COUNT)
                m_changes.push_back({event.sequence, event.index + (event.pressed ? INPUT_KEY_PRESSED_BASE : 0)});
    }

    if (readDevice(m_devices->mouse())) {
        // The preference is read at most once per poll, and only when there are mouse events.
        bool swapped = !m_events.empty() && readSwapMouseButtons();
        for (const auto& event : m_events) {
            if (event.index < 0 || event.index >= Platform::MOUSE_BUTTON_COUNT)
                continue;
            int button = event.index;
            // Only buttons 0 and 1 are swapped (0 becomes 1 and 1 becomes 0); any higher button
            // keeps its index.
            if (swapped && button < 2)
                button = 1 - button;
            m_changes.push_back(
                {event.sequence, (event.pressed ? INPUT_MOUSE_BUTTON_DOWN : INPUT_MOUSE_BUTTON_UP) + button});
        }
    }

    // The joystick is optional; with none, this step is skipped.
    Platform::IJoystickDevice* joystick = m_devices->joystick();
    if (joystick && readDevice(*joystick)) {
        for (const auto& event : m_events)
            if (event.index >= 0 && event.index < Platform::JOYSTICK_BUTTON_COUNT)
                m_changes.push_back(
                    {event.sequence, (event.pressed ? INPUT_JOY_BUTTON_DOWN : INPUT_JOY_BUTTON_UP) + event.index});
    }

    // Each device keeps its own buffer; a click and then a key of one frame must act in that
    // order, or the key may answer for a screen the click has already left.
    std::stable_sort(m_changes.begin(), m_changes.end(),
                     [](const sChange& a, const sChange& b) { return Platform::comesBefore(a.sequence, b.sequence); });
    // The stable sort keeps changes with equal sequences in device order (keyboard, mouse,
    // joystick). Each change gets a new event number starting at 1, leaving 0 to mean no event is
    // being dispatched. Each change is gathered for its own code, and also for INPUT_ANY unless it
    // is Print Screen or a modifier.
    for (const sChange& change : m_changes) {
        ++g_eventCount;
        gather(change.code);
        if (isAnyKey(change.code))
            gather(INPUT_ANY);
    }
    m_changes.clear();

    // The synthetic click comes after this poll's real changes, as a left press and then a left
    // release with an event number each. Neither is gathered for INPUT_ANY.
    if (m_clickRequested) {
        m_clickRequested = false;
        ++g_eventCount;
        gather(INPUT_MOUSE_LEFT_DOWN);
        ++g_eventCount;
        gather(INPUT_MOUSE_LEFT_UP);
    }

    // Callbacks may register and unregister freely; a pair removed by an earlier callback of
    // this frame is not called any more, since its owner may be gone. The gate is asked at the
    // moment of each call: an earlier callback may have changed who takes input.
    for (size_t i = 0; i < m_gathered.size(); ++i) {
        // Taken by value, so the call does not rely on m_gathered staying unchanged while the
        // callback runs.
        const sGathered call = m_gathered[i];
        m_dispatchedEvent = call.event;
        if (callable(m_keyCallbacks[call.code], call.pair, m_gate))
            call.pair.first(call.pair.second);
    }
    // Back to 0 once dispatch is over, so m_dispatchedEvent reads as no event outside a pass.
    m_dispatchedEvent = 0;
    m_gathered.clear();

    if (m_wheelResetRequested) {
        // Each mouse-move listener receives a wheel value of 0 before this poll's deltas.
        m_wheelResetRequested = false;
        for (const auto& pair : snapshot(m_mouseMoveCallbacks))
            callIfHeld(m_mouseMoveCallbacks, pair, m_gate, int(INPUT_MOUSE_WHEEL), 0);
    }

    // Each axis listener in turn gets all of its values before the next one.
    Platform::sMouseState mouse;
    // The state is read apart from the button events; an axis whose value is 0 is not reported.
    if (usable(m_devices->mouse(), m_devices->mouse().readState(mouse))) {
        for (const auto& pair : snapshot(m_mouseMoveCallbacks)) {
            if (mouse.dx != 0)
                callIfHeld(m_mouseMoveCallbacks, pair, m_gate, int(INPUT_MOUSE_DX), int(mouse.dx));
            if (mouse.dy != 0)
                callIfHeld(m_mouseMoveCallbacks, pair, m_gate, int(INPUT_MOUSE_DY), int(mouse.dy));
            if (mouse.wheel != 0)
                callIfHeld(m_mouseMoveCallbacks, pair, m_gate, int(INPUT_MOUSE_WHEEL), int(mouse.wheel));
        }
    }

    // Fetched again after the callbacks above have run.
    joystick = m_devices->joystick();
    Platform::sJoystickState state;
    // Axes are reported every poll, even at 0; hats only when they are not centred. Hat codes
    // follow all the axis codes, at INPUT_JOY_AXIS + JOYSTICK_AXIS_COUNT + hat.
    if (joystick && usable(*joystick, joystick->readState(state))) {
        for (const auto& pair : snapshot(m_joystickAxisCallbacks)) {
            for (int axis = 0; axis < Platform::JOYSTICK_AXIS_COUNT; ++axis)
                callIfHeld(m_joystickAxisCallbacks, pair, m_gate, INPUT_JOY_AXIS + axis, int(state.axes[axis]));
            for (int hat = 0; hat < Platform::JOYSTICK_HAT_COUNT; ++hat) {
                if (state.hats[hat] != Platform::JOYSTICK_HAT_CENTRED)
                    callIfHeld(m_joystickAxisCallbacks, pair, m_gate,
                               INPUT_JOY_AXIS + Platform::JOYSTICK_AXIS_COUNT + hat, int(state.hats[hat]));
            }
        }
    }

    // The next isKeyDown reads the keyboard again; until then, calls share one read.
    m_keyboardStateFresh = false;
}

void cInputSystem::refreshKeyboardState() {
    // The read goes into a zeroed local buffer that is copied only on OK, so a failed read never
    // leaves partly written state.
    std::fill(std::begin(m_keyboardState), std::end(m_keyboardState), uint8_t(0));
    uint8_t state[Platform::KEY_CODE_COUNT] = {};
    // On failure every key reads as up.
    if (m_devices->keyboard().readState(state) == eDeviceResult::OK)
        std::copy(std::begin(state), std::end(state), m_keyboardState);
    m_keyboardStateFresh = true;
}

// A code out of range reads as up without touching the device.
bool cInputSystem::isKeyDown(int keyCode) {
    if (keyCode < 0 || keyCode >= Platform::KEY_CODE_COUNT)
        return false;
    if (!m_keyboardStateFresh)
        refreshKeyboardState();
    // The high bit marks a held key: 0x80 reads as down and 0x01 as up.
    return (m_keyboardState[keyCode] & 0x80) != 0;
}

const std::string& cInputSystem::getKeyName(int keyCode) {
    return m_keyNames[keyCode];
}

void cInputSystem::setMouseExclusive(bool exclusive) {
    // Does nothing when the setting is unchanged. Otherwise the mouse is released, switched and
    // acquired again, in that order.
    if (exclusive == m_mouseExclusive)
        return;
    m_mouseExclusive = exclusive;
    Platform::IMouseDevice& mouse = m_devices->mouse();
    mouse.unacquire();
    mouse.setExclusive(exclusive);
    mouse.acquire();
}

void cInputSystem::setJoystickExclusive(bool exclusive) {
    Platform::IJoystickDevice* joystick = m_devices->joystick();
    // Without a joystick nothing is recorded, so a later call with a joystick present will still
    // apply the setting.
    if (exclusive == m_joystickExclusive || !joystick)
        return;
    m_joystickExclusive = exclusive;
    joystick->unacquire();
    joystick->setExclusive(exclusive);
    joystick->acquire();
}

void cInputSystem::setCursor(Platform::CursorHandle cursor) {
    // Compared with the cached handle, so setting the same cursor again does not reach the device;
    // restoreCursor always does.
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    m_devices->setCursor(cursor);
}

void cInputSystem::restoreCursor() {
    m_cursor = m_savedCursor;
    m_devices->setCursor(m_savedCursor);
}

bool cInputSystem::acquireDevices() {
    // Each acquire is called before the && with ok, so a failure on one device does not skip the
    // others; the result is true only if all of them succeed.
    bool ok = m_devices->keyboard().acquire();
    ok = m_devices->mouse().acquire() && ok;
    if (Platform::IJoystickDevice* joystick = m_devices->joystick())
        ok = joystick->acquire() && ok;
    return ok;
}

bool cInputSystem::unacquireDevices() {
    bool ok = m_devices->keyboard().unacquire();
    ok = m_devices->mouse().unacquire() && ok;
    if (Platform::IJoystickDevice* joystick = m_devices->joystick())
        ok = joystick->unacquire() && ok;
    return ok;
}

void cInputSystem::buildKeyNames() {
    // Maps key codes to display names; a code with no entry here gets no name from this table.
    static const std::pair<int, const char*> kNames[] = {
        {1, "Esc"},
        {2, "1"},
        {3, "2"},
        {4, "3"},
        {5, "4"},
        {6, "5"},
        {7, "6"},
        {8, "7"},
        {9, "8"},
        {10, "9"},
        {11, "0"},
        {12, "-"},
        {13, "="},
        {14, "Back"},
        {15, "Tab"},
        {16, "Q"},
        {17, "W"},
        {18, "E"},
        {19, "R"},
        {20, "T"},
        {21, "Y"},
        {22, "U"},
        {23, "I"},
        {24, "O"},
        {25, "P"},
        {26, "["},
        {27, "]"},
        {28, "Enter"},
        {29, "L Ctr"},
        {30, "A"},
        {31, "S"},
        {32, "D"},
        {33, "F"},
        {34, "G"},
        {35, "H"},
        {36, "J"},
        {37, "K"},
        {38, "L"},
        {39, ";"},
        {40, "'"},
        {41, "`"},
        {42, "L Shift"},
        {43, "\\"},
        {44, "Z"},
        {45, "X"},
        {46, "C"},
        {47, "V"},
        {48, "B"},
        {49, "N"},
        {50, "M"},
        {51, ","},
        {52, "."},
        {53, "/"},
        {54, "R Shift"},
        {55, "*"},
        {56, "L Menu"},
        {57, "Space"},
        {58, "Caps Lock"},
        {59, "F1"},
        {60, "F2"},
        {61, "F3"},
        {62, "F4"},
        {63, "F5"},
        {64, "F6"},
        {65, "F7"},
        {66, "F8"},
        {67, "F9"},
        {68, "F10"},
        {69, "Num Lock"},
        {70, "Scrol"},
        {71, "NumPad 7"},
        {72, "NumPad 8"},
        {73, "NumPad 9"},
        {74, "NumPad -"},
        {75, "NumPad 4"},
        {76, "NumPad 5"},
        {77, "NumPad 6"},
        {78, "NumPad +"},
        {79, "NumPad 1"},
        {80, "NumPad 2"},
        {81, "NumPad 3"},
        {82, "NumPad 0"},
        {83, "NumPad ."},
        {86, "OEM_102"},
        {87, "F11"},
        {88, "F12"},
        {100, "F13"},
        {101, "F14"},
        {102, "F15"},
        {112, "KANA"},
        {115, "Abnt C1"},
        {121, "Convert"},
        {123, "No Convert"},
        {125, "Yen"},
        {126, "Abnt C2"},
        {141, "NumPad ="},
        {144, "Pre Vtrack"},
        {145, "At"},
        {146, "Colon"},
        {147, "Underline"},
        {148, "Kanji"},
        {149, "Stop"},
        {150, "Ax"},
        {151, "Unlabeled"},
        {153, "Next Track"},
        {156, "NumPad Enter"},
        {157, "R Ctr"},
        {160, "Mute"},
        {161, "Calculator"},
        {162, "PlayPause"},
        {164, "MediaStop"},
        {174, "Volume Down"},
        {176, "Volume Up"},
        {178, "Webhome"},
        {179, "NumPad ."},
        {181, "NumPad /"},
        {183, "SYSRQ"},
        {184, "R Alt"},
        {197, "Pause"},
        {199, "Home"},
        {200, "Up"},
        {201, "PgUp"},
        {203, "Left"},
        {205, "Right"},
        {207, "End"},
        {208, "Down"},
        {209, "PgDn"},
        {210, "Insert"},
        {211, "Delete"},
        {219, "L Win"},
        {220, "R Win"},
        {221, "Menu"},
        {222, "Power"},
        {223, "Sleep"},
        {227, "Wake"},
        {229, "WebSearch"},
        {230, "WebFavorites"},
        {231, "WebRefresh"},
        {232, "WebStop"},
        {233, "WebForward"},
        {234, "WebBack"},
        {235, "MyComputer"},
        {236, "Mail"},
        {237, "MediaSelect"},
    };
    for (const auto& entry : kNames)
        m_keyNames.emplace(entry.first, entry.second);
}

} // namespace Engine
