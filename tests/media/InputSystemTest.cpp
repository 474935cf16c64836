/*
 * Tests cInputSystem by driving scripted headless devices and recording every callback as text in
 * an sLog. The fixture builds one system that owns a cScriptedInputDevices and keeps a raw pointer
 * to those devices, so a test can press keys or move axes before calling poll(). poll() clears the
 * log, runs one pollInput frame and returns what was heard. The expected lists show the code
 * scheme: a key press is 256 plus the key and its release is the key itself, mouse button b gives
 * 520+b on press and 512+b on release, and INPUT_ANY listeners print 1100.
 */
#include "engine/media/InputSystem.h"

#include "engine/platform/KeyCodes.h"
#include "engine/platform/SystemPreferences.h"
#include "engine/platform/headless/ScriptedInputDevices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using Platform::cScriptedInputDevices;

namespace {

// Records every call as text, e.g. "520" for an event callback or "char 65".
struct sLog {
    // Each entry is one callback's formatted output, in call order.
    std::vector<std::string> calls;
};

// User data for a key-event listener: recordEvent prints the code it was registered for, so the
// log shows which registration fired, not which event arrived.
struct sTag {
    sLog* log;
    int code;
};

void recordEvent(void* user) {
    auto* tag = static_cast<sTag*>(user);
    tag->log->calls.push_back(std::to_string(tag->code));
}

void recordChar(int character, void* user) {
    static_cast<sLog*>(user)->calls.push_back("char " + std::to_string(character));
}

void recordVirtualKey(int key, void* user) {
    static_cast<sLog*>(user)->calls.push_back("vk " + std::to_string(key));
}

void recordAxis(int code, int value, void* user) {
    static_cast<sLog*>(user)->calls.push_back(std::to_string(code) + "=" + std::to_string(value));
}

// Preferences whose swap-mouse-buttons answer is set by the test; readSwapMouseButtons reports
// `set` as found and fills in `value`.
class cFixedPreferences : public Platform::ISystemPreferences {
public:
    bool set = false;
    std::string value;
    bool readSwapMouseButtons(std::string& out) override {
        out = value;
        return set;
    }
};

class InputSystemTest : public ::testing::Test {
protected:
    void SetUp() override { make(false); }
    // The system goes first and the global preferences pointer is cleared next, because some tests
    // install a preferences object that lives only on their own stack.
    void TearDown() override {
        m_input.reset();
        Platform::setSystemPreferences(nullptr);
    }

    // The old system is destroyed before the new one is built, since constructing a second
    // cInputSystem while one exists throws (see IsASingletonWithGetter).
    void make(bool withJoystick) {
        m_input.reset();
        auto devices = std::make_unique<cScriptedInputDevices>(withJoystick);
        m_devices = devices.get();
        m_input = std::make_unique<cInputSystem>(std::move(devices));
    }

    // Registers a recording callback for each code, tagged with the code.
    void listen(std::initializer_list<int> codes) {
        for (int code : codes) {
            // Tags are heap-held so their addresses stay valid while m_tags grows; the system
            // keeps only the raw user pointer.
            m_tags.push_back(std::make_unique<sTag>(sTag{&m_log, code}));
            m_input->addKeyCallback(code, recordEvent, m_tags.back().get());
        }
    }

    // Clearing first means each call returns only what this one frame dispatched.
    std::vector<std::string> poll() {
        m_log.calls.clear();
        m_input->pollInput();
        return m_log.calls;
    }

    sLog m_log;
    std::vector<std::unique_ptr<sTag>> m_tags;
    cScriptedInputDevices* m_devices = nullptr;
    std::unique_ptr<cInputSystem> m_input;
};

using Calls = std::vector<std::string>;

TEST_F(InputSystemTest, KeyPressAndReleaseInOneFrameRunInEventOrderWithAnyAfterEach) {
    listen({57, 256 + 57, INPUT_ANY});
    m_devices->getKeyboard().press(57);
    m_devices->getKeyboard().release(57);

    // Press of key 57 prints 313 (256+57) and release prints 57, each followed by the INPUT_ANY
    // listener's 1100, in the order press then release.
    EXPECT_EQ(poll(), (Calls{"313", "1100", "57", "1100"}));
    EXPECT_EQ(poll(), Calls{}); // delivered once
}

// Print Screen only takes a picture, and a modifier only goes with another key (Alt+Print, the
// desktop's Shift+Print and Ctrl+Print): their own listeners hear them, the "any key" ones do not.
TEST_F(InputSystemTest, PrintScreenAndTheModifiersAreNoAnyKey) {
    const int keys[] = {Platform::KEY_PRINT_SCREEN, Platform::KEY_LEFT_ALT,    Platform::KEY_RIGHT_ALT,
                        Platform::KEY_LEFT_SHIFT,   Platform::KEY_RIGHT_SHIFT, Platform::KEY_LEFT_CTRL,
                        Platform::KEY_RIGHT_CTRL,   Platform::KEY_LEFT_SYSTEM, Platform::KEY_RIGHT_SYSTEM};
    // A fresh system per key, with the previous tags dropped only after the old system that
    // pointed at them is gone.
    for (int key : keys) {
        SCOPED_TRACE(key);
        make(false);
        m_tags.clear();
        listen({key, 256 + key, INPUT_ANY});
        m_devices->getKeyboard().press(key);
        m_devices->getKeyboard().release(key);
        // Only the press (256+key) and release (key) listeners fire; no 1100 appears for these
        // keys.
        EXPECT_EQ(poll(), (Calls{std::to_string(256 + key), std::to_string(key)}));
    }
}

// Each device keeps its own buffer; the changes of one frame still act in the order they were
// made, across devices, and a requested click comes after all of them.
TEST_F(InputSystemTest, ChangesOfEveryDeviceRunInTheOrderTheyWereMadeThenTheClickRequest) {
    struct sCase {
        const char* name;
        const char* script; // k = Esc press, m = left press, M = left release, j = joystick 3 press
        Calls calls;
    };
    const sCase cases[] = {
        {"click then key", "mMk", {"520", "1100", "512", "1100", "257", "1100", "520", "512"}},
        {"key then click", "kmM", {"257", "1100", "520", "1100", "512", "1100", "520", "512"}},
        {"joystick between", "mjk", {"520", "1100", "1059", "1100", "257", "1100", "520", "512"}},
        {"key between press and release", "mkM", {"520", "1100", "257", "1100", "512", "1100", "520", "512"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        make(true);
        m_tags.clear();
        // 256+1 is the Esc press, 520 and 512 the left-button press and release, 1056+3 the
        // joystick button 3 press.
        listen({INPUT_ANY, 256 + 1, 520, 512, 1056 + 3});
        // Requested before the script runs, yet its own 520 and 512 close every expected list and
        // carry no 1100, so the synthetic click comes after the frame's real changes and is not an
        // "any key" event.
        m_input->requestClick();
        for (const char* step = c.script; *step; ++step) {
            switch (*step) {
            case 'k':
                m_devices->getKeyboard().press(1);
                break;
            case 'm':
                m_devices->getMouse().press(0);
                break;
            case 'M':
                m_devices->getMouse().release(0);
                break;
            case 'j':
                m_devices->getJoystick()->press(3);
                break;
            }
        }
        EXPECT_EQ(poll(), c.calls);
    }
}

TEST_F(InputSystemTest, MouseButtonsFollowTheSwapPreference) {
    cFixedPreferences preferences;
    Platform::setSystemPreferences(&preferences);
    listen({512, 513, 520, 521, 522, 514});

    struct sCase {
        bool set;
        const char* value;
        Calls expected;
    };
    // Only a value of exactly "1" swaps: the left click then prints 521 and 513 instead of 520 and
    // 512, while button 2 keeps 522 and 514 in every case.
    const sCase cases[] = {
        {false, "", {"520", "512", "522", "514"}},
        {true, "1", {"521", "513", "522", "514"}},
        {true, "0", {"520", "512", "522", "514"}},
        {true, "10", {"520", "512", "522", "514"}}, // not a one-character flag
    };
    for (const sCase& c : cases) {
        preferences.set = c.set;
        preferences.value = c.value;
        m_devices->getMouse().press(0);
        m_devices->getMouse().release(0);
        m_devices->getMouse().press(2);
        m_devices->getMouse().release(2);
        EXPECT_EQ(poll(), c.expected) << c.value;
    }
}

TEST_F(InputSystemTest, JoystickButtonsAndAxesWithValues) {
    make(true);
    ASSERT_TRUE(m_input->hasJoystick());
    // 1024+31 is joystick button 31's release and 1056+31 its press.
    listen({1024 + 31, 1056 + 31});
    m_input->addJoystickAxisCallback(recordAxis, &m_log);
    Platform::cScriptedJoystick& joystick = *m_devices->getJoystick();
    joystick.press(31);
    joystick.release(31);
    joystick.setAxis(0, -32768);
    joystick.setAxis(7, 32768);
    joystick.setHat(2, 9000);

    // Button 31 prints 1087 on press and 1055 on release. Axes 0 to 7 map to 1088 to 1095 and
    // every one is reported, untouched ones as 0, while only the hat that was set appears, as
    // 1096+2 = 1098.
    EXPECT_EQ(poll(), (Calls{"1087", "1055", "1088=-32768", "1089=0", "1090=0", "1091=0", "1092=0", "1093=0", "1094=0",
                             "1095=32768", "1098=9000"}));
}

TEST_F(InputSystemTest, NoJoystickMeansNoJoystickCalls) {
    EXPECT_FALSE(m_input->hasJoystick());
    m_input->addJoystickAxisCallback(recordAxis, &m_log);
    // With no joystick the exclusive request is refused rather than remembered.
    m_input->setJoystickExclusive(true);
    EXPECT_FALSE(m_input->isJoystickExclusive());
    EXPECT_EQ(poll(), Calls{});
}

TEST_F(InputSystemTest, MouseAxesOnlyWhenMovedAndWheelReset) {
    m_input->addMouseMoveCallback(recordAxis, &m_log);
    EXPECT_EQ(poll(), Calls{});

    m_devices->getMouse().move(3, 0, -120);
    // x is 528, y 529, wheel 530; y stayed 0 and is left out.
    EXPECT_EQ(poll(), (Calls{"528=3", "530=-120"}));

    m_input->requestWheelReset();
    m_devices->getMouse().move(0, -7);
    // The wheel reset is reported as 530=0 before the frame's movement, and the unchanged x is
    // again left out.
    EXPECT_EQ(poll(), (Calls{"530=0", "529=-7"}));
}

TEST_F(InputSystemTest, CharactersAndVirtualKeysReachListenersInArrivalOrder) {
    m_input->pushChar(0x41);
    m_input->pushVirtualKey(13);
    // Entries pushed with no listener are still consumed, so they do not reach listeners added
    // later.
    EXPECT_EQ(poll(), Calls{}); // nobody listened: both queues are emptied

    m_input->addCharCallback(recordChar, &m_log);
    m_input->addVirtualKeyCallback(recordVirtualKey, &m_log);
    m_input->pushVirtualKey(37);
    m_input->pushChar(0x10428); // only the low 16 bits are kept
    m_input->pushChar(0x44);
    // 0x10428 keeps its low 16 bits, 0x0428 = 1064. All characters are delivered before the
    // virtual key, though the key was pushed first.
    EXPECT_EQ(poll(), (Calls{"char 1064", "char 68", "vk 37"}));
}

// User data for an axis listener that can remove another listener from inside its own call.
struct sAxisTag {
    sLog* log;
    const char* name;
    cInputSystem* input = nullptr;
    sAxisTag* victim = nullptr; // removed from the mouse-axis listeners at this one's first call
};

void recordTaggedAxis(int code, int value, void* user) {
    auto* tag = static_cast<sAxisTag*>(user);
    tag->log->calls.push_back(std::string(tag->name) + " " + std::to_string(code) + "=" + std::to_string(value));
    // Removes the victim once, then forgets it, so later calls only log.
    if (tag->victim) {
        tag->input->removeMouseMoveCallback(recordTaggedAxis, tag->victim);
        tag->victim = nullptr;
    }
}

TEST_F(InputSystemTest, EachAxisListenerGetsItsValuesInTurn) {
    make(true);
    // Pairs of one callback run in the order of their user pointers: a, then b.
    sAxisTag tags[2] = {{&m_log, "a"}, {&m_log, "b"}};
    m_input->addMouseMoveCallback(recordTaggedAxis, &tags[0]);
    m_input->addMouseMoveCallback(recordTaggedAxis, &tags[1]);
    m_devices->getMouse().move(3, -4);
    // Each listener receives every changed axis before the next listener starts, rather than each
    // axis going to all listeners in turn.
    EXPECT_EQ(poll(), (Calls{"a 528=3", "a 529=-4", "b 528=3", "b 529=-4"}));

    m_input->addJoystickAxisCallback(recordTaggedAxis, &tags[0]);
    m_input->addJoystickAxisCallback(recordTaggedAxis, &tags[1]);
    m_devices->getJoystick()->setHat(0, 0);
    const Calls calls = poll();
    // Two listeners times nine values: axes 1088 to 1095 plus hat 1096, so index 8 is a's last and
    // index 9 is b's first.
    ASSERT_EQ(calls.size(), 18u);
    EXPECT_EQ(calls[8], "a 1096=0");
    EXPECT_EQ(calls[9], "b 1088=0");
    EXPECT_EQ(calls[17], "b 1096=0");

    // A listener removed by an earlier one during the pass is not called any more.
    m_input->removeJoystickAxisCallback(recordTaggedAxis, &tags[0]);
    m_input->removeJoystickAxisCallback(recordTaggedAxis, &tags[1]);
    tags[0].input = m_input.get();
    tags[0].victim = &tags[1];
    m_devices->getMouse().move(1, 2);
    // b was removed by a in the middle of this dispatch, so only a's two values appear.
    EXPECT_EQ(poll(), (Calls{"a 528=1", "a 529=2"}));
}

TEST_F(InputSystemTest, ListenersAreRemovedAndClearedPerKind) {
    make(true);
    m_input->addCharCallback(recordChar, &m_log);
    m_input->addVirtualKeyCallback(recordVirtualKey, &m_log);
    m_input->addMouseMoveCallback(recordAxis, &m_log);
    m_input->addJoystickAxisCallback(recordAxis, &m_log);
    listen({1, 520, INPUT_ANY});
    // Each remove and clear call below empties one kind of listener; the poll that follows must
    // stay silent for every kind.
    m_input->removeCharCallback(recordChar, &m_log);
    m_input->removeVirtualKeyCallback(recordVirtualKey, &m_log);
    m_input->removeMouseMoveCallback(recordAxis, &m_log);
    m_input->removeJoystickAxisCallback(recordAxis, &m_log);
    m_input->clearAllKeyCallbacks();
    m_input->pushChar('x');
    m_input->pushVirtualKey(13);
    m_input->requestWheelReset();
    m_devices->getMouse().move(5, 5, 120);
    m_devices->getMouse().press(0);
    m_devices->getKeyboard().release(1);
    EXPECT_EQ(poll(), Calls{});

    m_input->addCharCallback(recordChar, &m_log);
    m_input->addVirtualKeyCallback(recordVirtualKey, &m_log);
    m_input->clearCharCallbacks();
    m_input->clearVirtualKeyCallbacks();
    m_input->pushChar('x');
    m_input->pushVirtualKey(13);
    EXPECT_EQ(poll(), Calls{});
}

TEST_F(InputSystemTest, FullQueuesDropFurtherEntries) {
    m_input->addCharCallback(recordChar, &m_log);
    for (int i = 0; i < 1030; ++i)
        m_input->pushChar('a');
    // Only QUEUE_SIZE of the 1030 pushed characters are delivered; the rest are dropped once the
    // queue is full.
    EXPECT_EQ(poll().size(), cInputSystem::QUEUE_SIZE);
}

TEST_F(InputSystemTest, RegistrationsAreSetsOfPairs) {
    sTag tag{&m_log, 1};
    m_input->addKeyCallback(1, recordEvent, &tag);
    // Adding the same function and user pair again does not add a second call.
    m_input->addKeyCallback(1, recordEvent, &tag);
    // A null function is not registered, or the release below would log a second entry or fail.
    m_input->addKeyCallback(1, nullptr, &tag);
    m_devices->getKeyboard().release(1);
    EXPECT_EQ(poll(), Calls{"1"});

    m_input->removeKeyCallback(1, recordEvent, &tag);
    m_devices->getKeyboard().release(1);
    EXPECT_EQ(poll(), Calls{});

    m_input->addKeyCallback(1, recordEvent, &tag);
    m_input->clearKeyCallbacks(1);
    m_devices->getKeyboard().release(1);
    EXPECT_EQ(poll(), Calls{});
}

TEST_F(InputSystemTest, CodesOutsideTheTableAreIgnored) {
    sTag tag{&m_log, -1};
    // -1 and INPUT_CODE_COUNT lie outside the code table; the adds, removes, clears and isKeyDown
    // calls here must do nothing.
    m_input->addKeyCallback(-1, recordEvent, &tag);
    m_input->addKeyCallback(INPUT_CODE_COUNT, recordEvent, &tag);
    m_input->removeKeyCallback(5000, recordEvent, &tag);
    m_input->clearKeyCallbacks(-7);
    EXPECT_FALSE(m_input->isKeyDown(256));
    EXPECT_FALSE(m_input->isKeyDown(-1));
    // A device reporting codes outside its range is ignored too.
    listen({INPUT_ANY});
    // Key 300 and mouse button 8 are past what each device may report, so no event, not even
    // INPUT_ANY, comes of them.
    m_devices->getKeyboard().press(300);
    m_devices->getMouse().press(8);
    EXPECT_EQ(poll(), Calls{});
}

struct sSelfRemover {
    cInputSystem* input;
    int calls = 0;
    // Stored as void* to match the user pointer passed to removeKeyCallback.
    void* victim = nullptr; // a pair removed by this callback before it runs
};

void removeSelf(void* user) {
    auto* self = static_cast<sSelfRemover*>(user);
    ++self->calls;
    // Removing the pair that is currently running is allowed during dispatch.
    self->input->removeKeyCallback(520, removeSelf, self);
    if (self->victim)
        self->input->removeKeyCallback(520, removeSelf, self->victim);
}

TEST_F(InputSystemTest, ACallbackMayRemoveItselfAndOthersDuringDispatch) {
    sSelfRemover pair[2] = {{m_input.get()}, {m_input.get()}};
    // Pairs run in the order of their user pointers: the first removes the second.
    pair[0].victim = &pair[1];
    m_input->addKeyCallback(520, removeSelf, &pair[0]);
    m_input->addKeyCallback(520, removeSelf, &pair[1]);
    m_devices->getMouse().press(0);
    m_devices->getMouse().release(0);
    // Two left presses in one frame give two 520 events: pair[0] runs on the first and removes
    // both pairs, leaving nobody for the second.
    m_devices->getMouse().press(0);
    poll();
    EXPECT_EQ(pair[0].calls, 1);
    EXPECT_EQ(pair[1].calls, 0);
}

// Listeners on behalf of an owner are called only while the gate lets the owner in, asked at the
// moment of each call; every key or button event has its own number, which its INPUT_ANY shares.
const void* g_refused = nullptr;
// The gate: every owner passes except the one g_refused points at.
bool refuseOne(const void* owner) {
    return owner != g_refused;
}
struct sOwned {
    std::vector<std::string>* log;
    std::string name;
    const void* refuseNext = nullptr;
};
void recordOwned(void* user) {
    auto* owned = static_cast<sOwned*>(user);
    // getDispatchedEvent gives the number of the event now being dispatched.
    owned->log->push_back(owned->name + "@" + std::to_string(getInputSystem()->getDispatchedEvent()));
    // Changes the gate's answer from inside a callback, to show it is asked again at each later
    // call.
    if (owned->refuseNext)
        g_refused = owned->refuseNext;
}

TEST_F(InputSystemTest, OwnedListenersAskTheGateAtEachCallAndEventsAreNumbered) {
    std::vector<std::string> log;
    int ownerA = 0, ownerB = 0;
    // Pairs run in the order of their user pointers: the first refuses the second's owner.
    sOwned pair[3] = {{&log, "a", &ownerB}, {&log, "b"}, {&log, "free"}};
    m_input->setInputGate(refuseOne);
    g_refused = nullptr;
    // Listeners on code 1 hear only the release; the press (257) reaches just the INPUT_ANY one.
    m_input->addKeyCallback(1, recordOwned, &pair[0], &ownerA);
    m_input->addKeyCallback(1, recordOwned, &pair[1], &ownerB);
    m_input->addKeyCallback(INPUT_ANY, recordOwned, &pair[2]);
    m_devices->getKeyboard().press(1);
    m_devices->getKeyboard().release(1);
    m_input->pollInput();
    ASSERT_EQ(log.size(), 3u);
    const int press = std::stoi(log[0].substr(log[0].find('@') + 1));
    EXPECT_GT(press, 0);
    // Press and release carry consecutive numbers, and INPUT_ANY prints the same number as its
    // event. b is missing because a refused ownerB before b's turn.
    EXPECT_EQ(log, (std::vector<std::string>{"free@" + std::to_string(press), "a@" + std::to_string(press + 1),
                                             "free@" + std::to_string(press + 1)}));
    // The number returns to 0 once dispatch is over.
    EXPECT_EQ(m_input->getDispatchedEvent(), 0u);
    // Without a gate every listener is called.
    m_input->setInputGate(nullptr);
    log.clear();
    m_devices->getKeyboard().release(1);
    m_input->pollInput();
    // g_refused still names ownerB, but with no gate a, b and free all hear the release.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(InputSystemTest, LostOrUnacquiredDeviceIsAcquiredAgainOnTheNextPoll) {
    listen({30 + 256});
    // LOST makes this frame's read fail, so nothing is delivered and the keyboard is acquired
    // once; the press stays buffered and 286 (256+30) arrives next frame.
    m_devices->getKeyboard().failNextRead(Platform::eDeviceResult::LOST);
    m_devices->getKeyboard().press(30);
    EXPECT_EQ(poll(), Calls{});
    EXPECT_EQ(m_devices->getKeyboard().getAcquireCount(), 1);
    EXPECT_EQ(poll(), Calls{"286"});

    // After an unacquire, the first poll only acquires again and the buffered press comes a frame
    // later.
    m_input->unacquireDevices();
    m_devices->getKeyboard().press(30);
    EXPECT_EQ(poll(), Calls{});
    EXPECT_EQ(poll(), Calls{"286"});

    // A FAILED read behaves the same way: one silent frame, then the event.
    m_devices->getKeyboard().failNextRead(Platform::eDeviceResult::FAILED);
    m_devices->getKeyboard().press(30);
    EXPECT_EQ(poll(), Calls{});
    EXPECT_EQ(poll(), Calls{"286"});
}

TEST_F(InputSystemTest, KeyboardStateIsReadOncePerFrame) {
    m_devices->getKeyboard().press(42);
    EXPECT_TRUE(m_input->isKeyDown(42));
    EXPECT_FALSE(m_input->isKeyDown(29));
    // Both queries share one state read taken at the first call of the frame.
    EXPECT_EQ(m_devices->getKeyboard().getStateReadCount(), 1);

    m_devices->getKeyboard().release(42);
    // The cached state is kept until pollInput, which takes a new reading on the next query.
    EXPECT_TRUE(m_input->isKeyDown(42)); // still this frame's state
    m_input->pollInput();
    EXPECT_FALSE(m_input->isKeyDown(42));
    EXPECT_EQ(m_devices->getKeyboard().getStateReadCount(), 2);
}

TEST_F(InputSystemTest, KeyNames) {
    EXPECT_EQ(m_input->getKeyName(38), "L");
    EXPECT_EQ(m_input->getKeyName(1), "Esc");
    EXPECT_EQ(m_input->getKeyName(41), "`");
    EXPECT_EQ(m_input->getKeyName(43), "\\");
    EXPECT_EQ(m_input->getKeyName(83), "NumPad .");
    // Codes 83 and 179 share the same name; 84 has none, and a negative code also gives an empty
    // name.
    EXPECT_EQ(m_input->getKeyName(179), "NumPad .");
    EXPECT_EQ(m_input->getKeyName(70), "Scrol");
    EXPECT_EQ(m_input->getKeyName(237), "MediaSelect");
    EXPECT_EQ(m_input->getKeyName(84), "");
    EXPECT_EQ(m_input->getKeyName(-5), "");
}

TEST_F(InputSystemTest, CursorIsSetOnChangeAndRestored) {
    m_input.reset();
    auto devices = std::make_unique<cScriptedInputDevices>();
    int saved = 0, other = 0;
    devices->setCursor(&saved);
    cScriptedInputDevices* raw = devices.get();
    m_input = std::make_unique<cInputSystem>(std::move(devices));
    // Until the system sets a cursor itself, it reports none, even though the devices already hold
    // one.
    EXPECT_EQ(m_input->getCursor(), nullptr);

    m_input->setCursor(&other);
    m_input->setCursor(&other);
    EXPECT_EQ(raw->getCursorChangeCount(), 2);
    EXPECT_EQ(raw->getCursor(), &other);
    // Restoring puts back the cursor the devices had when the system was built.
    m_input->restoreCursor();
    EXPECT_EQ(m_input->getCursor(), &saved);
    EXPECT_EQ(raw->getCursor(), &saved);
}

TEST_F(InputSystemTest, MouseExclusiveReacquiresOnlyOnChange) {
    // Asking for the mode already in force does not acquire the mouse again.
    m_input->setMouseExclusive(false);
    EXPECT_EQ(m_devices->getMouse().getAcquireCount(), 0);
    m_input->setMouseExclusive(true);
    EXPECT_TRUE(m_input->isMouseExclusive());
    EXPECT_TRUE(m_devices->getMouse().isExclusive());
    EXPECT_EQ(m_devices->getMouse().getAcquireCount(), 1);
}

TEST_F(InputSystemTest, JoystickExclusiveReacquiresOnlyOnChange) {
    make(true);
    Platform::cScriptedJoystick& joystick = *m_devices->getJoystick();
    m_input->setJoystickExclusive(false);
    EXPECT_EQ(joystick.getAcquireCount(), 0);
    m_input->setJoystickExclusive(true);
    // The repeated request is a no-op; only the switch on and the later switch off each reacquire,
    // for a count of 2.
    m_input->setJoystickExclusive(true);
    EXPECT_TRUE(m_input->isJoystickExclusive());
    EXPECT_TRUE(joystick.isExclusive());
    EXPECT_EQ(joystick.getAcquireCount(), 1);
    m_input->setJoystickExclusive(false);
    EXPECT_FALSE(joystick.isExclusive());
    EXPECT_EQ(joystick.getAcquireCount(), 2);
}

TEST_F(InputSystemTest, IsASingletonWithGetter) {
    EXPECT_EQ(getInputSystem(), m_input.get());
    try {
        // A second instance while one exists throws a C string, so FAIL() must not be reached.
        cInputSystem second(std::make_unique<cScriptedInputDevices>());
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Object already exist.");
    }
    m_input.reset();
    EXPECT_EQ(getInputSystem(), nullptr);
    // Headless runs get scripted devices by default.
    cInputSystem input;
    EXPECT_NE(cScriptedInputDevices::current(), nullptr);
}

} // namespace
