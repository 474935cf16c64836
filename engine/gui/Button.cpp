/*
 * Runs a clickable widget through normal, hover, pressed and disabled states, driven by mouse
 * hooks that startProcessing registers and stopProcessing removes, and plays the click and hover
 * sounds and callbacks. An optional hit mask, loaded from a texture's alpha, limits clicks to its
 * set pixels. A deep-processing button does not act in the hooks: one button at a time holds a
 * module-wide capture, and its hooks record a deferred event. process() replays that event later,
 * and only while the button's screen still takes input.
 */
#include "engine/gui/Button.h"

#include "engine/core/FrameManager.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/InputFront.h"
#include "engine/media/GraphicsDevice.h"
#include "engine/media/SoundSample.h"
#include "engine/media/SoundSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

const float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;

// Events a hook records for the capturing button; process() replays each of them once.
enum eDeferredEvent {
    DEFERRED_NONE = 0,
    DEFERRED_ENTER = 1,
    DEFERRED_PRESS = 2,
    // A press and its release in the same poll: one whole click at the next process.
    DEFERRED_CLICK = 3,
};

// Shared by every button. Only a deep-processing button is stored here, and dropCapture clears it
// together with its pending event.
cButton* g_capturingButton = nullptr;
int g_deferredEvent = DEFERRED_NONE;

// Returns null for an empty attribute or when there is no resource manager, so replaceSample then
// keeps the sound already held.
cSoundSample* loadSample(const IXmlNode* sounds, const wchar_t* key) {
    const std::string name = wideToNarrow(sounds->getAttribute(key));
    cResourceManager* resources = getResourceManager();
    if (name.empty() || !resources)
        return nullptr;
    return resources->getSoundSample(name);
}

// A null sample leaves the slot as it is; otherwise the old reference is released before the new
// one is stored. The destructor releases what the slot holds at the end.
void replaceSample(cSoundSample*& slot, cSoundSample* sample) {
    if (!sample)
        return;
    if (slot)
        slot->decRef();
    slot = sample;
}

// An empty or all-clear mask gives false, so such a mask switches masking off instead of making
// the button unclickable.
bool hasSetColumn(const cBitMask& mask) {
    for (size_t column = 0; column < mask.getWidth(); ++column)
        for (size_t row = 0; row < mask.getHeight(); ++row)
            if (mask.isSet(column, row))
                return true;
    return false;
}

} // namespace

cButton::cButton(cWidget* parent) : cPanel(parent) {}

// The sound references are taken again because each copy releases its own in the destructor. The
// input hooks are not in the list, so the copy registers its own in startProcessing.
cButton::cButton(const cButton& other)
    : cPanel(other), m_state(other.m_state), m_clickCallback(other.m_clickCallback),
      m_hoverCallback(other.m_hoverCallback), m_unhoverCallback(other.m_unhoverCallback),
      m_pressCallback(other.m_pressCallback), m_userCallback(other.m_userCallback), m_clickSound(other.m_clickSound),
      m_hoverSound(other.m_hoverSound), m_hasHitMask(other.m_hasHitMask), m_soundOnUnclick(other.m_soundOnUnclick),
      m_deepProcessing(other.m_deepProcessing) {
    if (m_clickSound)
        m_clickSound->addRef();
    if (m_hoverSound)
        m_hoverSound->addRef();
    if (m_hasHitMask)
        m_hitMask = other.m_hitMask;
}

// The hooks go first so that no mouse event reaches a button being destroyed, and the capture is
// dropped so the shared pointer never dangles.
cButton::~cButton() {
    m_inputHooks.removeAll();
    dropCapture();
    if (m_clickSound)
        m_clickSound->decRef();
    if (m_hoverSound)
        m_hoverSound->decRef();
}

cButton* cButton::getCapturingButton() {
    return g_capturingButton;
}

void cButton::dropCapture() {
    if (g_capturingButton == this) {
        g_capturingButton = nullptr;
        g_deferredEvent = DEFERRED_NONE;
    }
}

// With no frame manager the cursor is a point far off screen, so every hit test fails and the
// button acts as if the mouse were outside.
const cVector2& cButton::cursor() const {
    static const cVector2 none(-1e9f, -1e9f);
    const IFrameManager* frames = getFrameManager();
    return frames ? *frames->getCursorPosition() : none;
}

void cButton::process() {
    cPanel::process();
    if (!m_deepProcessing || g_capturingButton != this)
        return;
    // The event is cleared before acting, so a callback that re-enters process() cannot replay it
    // twice.
    const int event = g_deferredEvent;
    g_deferredEvent = DEFERRED_NONE;
    // The press came while its screen was in front; what opened or closed since holds it.
    if (!InputFront::takesInput(this))
        return;
    if (event == DEFERRED_ENTER) {
        onMouseEnter();
    } else if (event == DEFERRED_PRESS) {
        clicked();
    } else if (event == DEFERRED_CLICK) {
        clicked();
        // clicked() may stop early (locked or disabled) or a callback may destroy the button; the
        // release follows only when the press took effect.
        if (isWidgetAlive(this) && m_state == BUTTON_PRESSED)
            unclicked();
    }
}

void cButton::loadXML(const IXmlNode* node) {
    // The widget keys may show the button before its position and size are read: it follows
    // the cursor only once they are.
    m_loading = true;
    cPanel::loadXML(node);
    m_loading = false;
    parseBool(m_deepProcessing, node->getAttribute(L"IsDeepProcessing"));
    parseBool(m_soundOnUnclick, node->getAttribute(L"SoundOnUnclick"));

    const std::string mask = wideToNarrow(node->getAttribute(L"texture_mask"));
    // Reset first, so that reloading without texture_mask drops a mask loaded earlier.
    m_hasHitMask = false;
    m_hitMask = cBitMask();
    if (!mask.empty()) {
        if (IGraphicsDevice* graphics = getGraphicsDevice()) {
            cBitMask loaded;
            graphics->loadAlphaMask(mask, loaded);
            setHitMask(loaded);
        }
    }

    IXmlNode* sounds = nullptr;
    if (node->findNode("Sounds", sounds)) {
        replaceSample(m_clickSound, loadSample(sounds, L"Click"));
        replaceSample(m_hoverSound, loadSample(sounds, L"Hover"));
    }
    trackCursor();
}

// Brings the state in line with where the cursor is now. Leaving a cursor outside forces the
// normal state, and this also clears a press.
void cButton::trackCursor() {
    if (!isListening())
        return;
    onMouseMove();
    if (isWidgetAlive(this) && !isPointInside(cursor()))
        setState(BUTTON_NORMAL);
}

void cButton::setHitMask(const cBitMask& mask) {
    m_hasHitMask = hasSetColumn(mask);
    m_hitMask = m_hasHitMask ? mask : cBitMask();
}

void cButton::startProcessing() {
    cPanel::startProcessing();
    // Hooks are added only once, so calling startProcessing again does not register them twice.
    if (m_inputHooks.empty()) {
        m_inputHooks.addKey(INPUT_MOUSE_LEFT_DOWN, mouseDownHook, this);
        m_inputHooks.addKey(INPUT_MOUSE_LEFT_UP, mouseUpHook, this);
        m_inputHooks.addMouseMove(mouseMoveHook, this);
    }
    if (!m_loading)
        trackCursor();
}

void cButton::stopProcessing() {
    cPanel::stopProcessing();
    dropCapture();
    m_inputHooks.removeAll();
    setState(BUTTON_DISABLED);
}

// An unchanged state skips applyState, so repeated move events do not reapply the visuals.
void cButton::setState(int state) {
    if (state == m_state)
        return;
    applyState(state);
    m_state = state;
}

void cButton::setVisualState(const cVisual& visual) {
    if (static_cast<const cVisual&>(*this) == visual)
        return;
    cVisual::operator=(visual);
    invalidate();
}

// Example with angle 0: position (200,100), size 100x50, point (225,100) give offset (25,0), so
// fx=0.75 and fy=0.5. On a 64x32 mask that is column floor(63*0.75)=47 and row floor(31*0.5)=15.
bool cButton::isPointInside(const cVector2& point) const {
    if (!hitTest(point))
        return false;
    if (!m_hasHitMask)
        return true;
    // Into the sprite's own frame: undo the drawing turn first, then the mirror of the picture.
    cVector2 offset = point - m_position;
    if (m_angle != 0) {
        const float a = m_angle * DEGREES_TO_RADIANS;
        const float c = std::cos(a), s = std::sin(a);
        offset = cVector2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
    }
    // Guards against dividing by a zero size.
    if (m_size.x == 0 || m_size.y == 0)
        return false;
    // Fractions of the picture; a negative size already reads it mirrored.
    float fx = offset.x / m_size.x + 0.5f;
    float fy = offset.y / m_size.y + 0.5f;
    if (m_inverseX)
        fx = 1.0f - fx;
    if (m_inverseY)
        fy = 1.0f - fy;
    const float width = float(m_hitMask.getWidth()), height = float(m_hitMask.getHeight());
    // The clamp keeps points on the sprite's edge inside the mask despite rounding.
    const float column = std::clamp(std::floor((width - 1.0f) * fx), 0.0f, width - 1.0f);
    const float row = std::clamp(std::floor((height - 1.0f) * fy), 0.0f, height - 1.0f);
    return m_hitMask.isSet(size_t(column), size_t(row));
}

void cButton::playOnce(cSoundSample* sample) const {
    if (!m_soundsEnabled || !sample)
        return;
    if (cSoundSystem* sound = getSoundSystem())
        sound->playOnce(sample);
}

// The click sound plays even on a disabled button unless it is meant for the release. The press
// callback is skipped if the unhover callback destroyed the button.
void cButton::clicked() {
    if (isLocked())
        return;
    if (!m_soundOnUnclick)
        playOnce(m_clickSound);
    if (!isEnabled()) {
        setState(BUTTON_DISABLED);
        return;
    }
    setState(BUTTON_PRESSED);
    if (m_unhoverCallback)
        m_unhoverCallback(this);
    if (m_pressCallback && isWidgetAlive(this))
        m_pressCallback(this);
}

void cButton::unclicked() {
    if (isLocked())
        return;
    if (m_soundOnUnclick)
        playOnce(m_clickSound);
    // A release outside the button ends as a leave, with no click callback.
    if (!isPointInside(cursor())) {
        onMouseLeave();
        return;
    }
    setState(BUTTON_HOVER);
    if (m_hoverCallback)
        m_hoverCallback(this);
    if (m_clickCallback && isWidgetAlive(this))
        m_clickCallback(this);
}

void cButton::onMouseEnter() {
    if (isLocked())
        return;
    setState(BUTTON_HOVER);
    if (m_hoverCallback)
        m_hoverCallback(this);
    // The hover callback may change the state or destroy the button, so the sound plays only when
    // it is still hovering.
    if (isWidgetAlive(this) && m_state == BUTTON_HOVER)
        playOnce(m_hoverSound);
}

void cButton::onMouseLeave() {
    if (isLocked())
        return;
    if (m_deepProcessing)
        dropCapture();
    setState(BUTTON_NORMAL);
    if (m_unhoverCallback)
        m_unhoverCallback(this);
}

// A deep-processing button records a press only when it already holds the capture, which it gets
// on a mouse move; otherwise the press is ignored.
void cButton::onMouseDown() {
    if (!isPointInside(cursor()))
        return;
    if (!m_deepProcessing) {
        clicked();
        return;
    }
    if (g_capturingButton == this)
        g_deferredEvent = DEFERRED_PRESS;
}

void cButton::onMouseUp() {
    if (m_state == BUTTON_PRESSED) {
        unclicked();
        return;
    }
    // The press of this poll is still waiting for the process walk: make it a whole click.
    if (m_deepProcessing && g_capturingButton == this && g_deferredEvent == DEFERRED_PRESS)
        g_deferredEvent = DEFERRED_CLICK;
}

// The capture is taken when free, or taken over from the holder when this button's m_depth is
// greater (for example 3 over 2). The former holder gets a leave first.
void cButton::onMouseMove() {
    if (!isPointInside(cursor())) {
        if (m_state == BUTTON_HOVER)
            onMouseLeave();
        if (g_capturingButton == this)
            dropCapture();
        return;
    }
    if (m_state == BUTTON_PRESSED || m_state == BUTTON_HOVER)
        return;
    if (!m_deepProcessing) {
        onMouseEnter();
        return;
    }
    if (!g_capturingButton) {
        g_capturingButton = this;
        g_deferredEvent = DEFERRED_ENTER;
    } else if (g_capturingButton != this &&
               (m_depth > g_capturingButton->m_depth || !InputFront::takesInput(g_capturingButton))) {
        // A button whose screen no longer takes input cannot keep the mouse.
        g_capturingButton->onMouseLeave();
        g_capturingButton = this;
        g_deferredEvent = DEFERRED_ENTER;
    }
}

void cButton::mouseDownHook(void* user) {
    static_cast<cButton*>(user)->onMouseDown();
}

void cButton::mouseUpHook(void* user) {
    static_cast<cButton*>(user)->onMouseUp();
}

// Only mouse-delta codes count as movement; other codes are ignored.
void cButton::mouseMoveHook(int code, int, void* user) {
    if (code == INPUT_MOUSE_DX || code == INPUT_MOUSE_DY)
        static_cast<cButton*>(user)->onMouseMove();
}

} // namespace Engine
