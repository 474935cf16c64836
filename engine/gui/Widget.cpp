/*
 * Implements the widget tree, where each widget owns its children in the order they joined. Show,
 * hide, enable, disable and the absolute pair first set the widget's own flag. They then cascade
 * through the onParent* hooks, so each descendant's inherited flag follows and the descendant
 * joins or leaves the process and update registries. Input layers report to the input front as
 * they come into view or leave it. Only roots fade: the fade calls put the widget in the fading
 * set, and stepFade moves its alpha each frame until the fade ends with a hide or a queued
 * deletion.
 */
#include "engine/gui/Widget.h"

#include "engine/core/FrameRegistry.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/InputFront.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Shared by every cChildList. Each insert takes the next value, so a child that joined 5th overall
// sorts before one that joined 9th, whatever their addresses.
uint64_t g_childJoins = 0;
} // namespace

void cChildList::insert(cWidget* child) {
    // emplace fails for a child that is already listed, so it keeps its first join key. The
    // counter still advances, so keys stay unique but may skip values.
    if (m_joined.emplace(child, ++g_childJoins).second)
        m_order.emplace(g_childJoins, child);
}

size_t cChildList::erase(cWidget* child) {
    auto found = m_joined.find(child);
    if (found == m_joined.end())
        return 0;
    // The stored join key finds the entry in the order map, so both maps always drop the child
    // together. An unknown child returns 0 and changes nothing.
    m_order.erase(found->second);
    m_joined.erase(found);
    return 1;
}

cPassingWidgets::~cPassingWidgets() {
    // A widget may take others along as it goes: each leaves the list in its destructor.
    while (!m_widgets.empty()) {
        // Popping the widget and clearing m_holder first makes its destructor skip release on this
        // list. Widgets it deletes along with it still release themselves, which is why back() is
        // read again each turn.
        cWidget* widget = m_widgets.back();
        m_widgets.pop_back();
        widget->m_holder = nullptr;
        delete widget;
    }
}

void cPassingWidgets::hold(cWidget* widget) {
    // Returning here for a null widget or one already held keeps a widget from being listed twice.
    if (!widget || widget->m_holder == this)
        return;
    // A widget has one holder at most, so the previous holder drops it first.
    if (widget->m_holder)
        widget->m_holder->release(widget);
    widget->m_holder = this;
    m_widgets.push_back(widget);
}

void cPassingWidgets::release(cWidget* widget) {
    const auto found = std::find(m_widgets.begin(), m_widgets.end(), widget);
    if (found == m_widgets.end())
        return;
    m_widgets.erase(found);
    widget->m_holder = nullptr;
}

// The inherited flags are the parent's derived values, so a child made under a hidden grandparent
// starts with m_parentVisible false.
cWidget::cWidget(cWidget* parent) : m_parent(parent) {
    if (parent) {
        parent->addChild(this);
        m_parentEnabled = parent->isEnabled();
        m_parentVisible = parent->isVisible();
        m_parentAbsoluteEnabled = parent->isAbsoluteEnabled();
    }
}

cWidget::cWidget(const cWidget& other)
    : IFrameWidget(), m_fadeSpeed(other.m_fadeSpeed), m_visible(other.m_visible), m_enabled(other.m_enabled),
      m_absoluteEnabled(other.m_absoluteEnabled), m_locked(other.m_locked) {
    // A root copy keeps its inherited flags true, so these checks reduce to the copied own flags.
    if (isEnabled())
        addToProcessList(this);
    if (isAbsoluteEnabled())
        addToUpdateList(this);
}

cWidget::~cWidget() {
    if (m_holder)
        m_holder->release(this);
    if (m_inputLayer != INPUT_LAYER_NONE)
        InputFront::forget(this);
    getFadingWidgets().erase(this);
    // The child leaves the list and loses its parent before it is deleted, so its destructor does
    // not call removeChild on this widget.
    while (!m_children.empty()) {
        cWidget* child = *m_children.begin();
        m_children.erase(child);
        child->m_parent = nullptr;
        delete child;
    }
    // The parent is left only after every child is gone.
    if (m_parent)
        m_parent->removeChild(this);
    m_parent = nullptr;
    // IFrameWidget's destructor leaves the registries, the live set and the pending deletions.
}

void cWidget::lock() {
    setLockedTree(true);
}

void cWidget::unlock() {
    setLockedTree(false);
}

void cWidget::setLockedTree(bool locked) {
    m_locked = locked;
    for (cWidget* child : m_children)
        child->setLockedTree(locked);
}

void cWidget::addChild(cWidget* child) {
    m_children.insert(child);
}

void cWidget::removeChild(cWidget* child) {
    m_children.erase(child);
}

void cWidget::replaceChild(cWidget*, cWidget* replacement) {
    // setParent runs the cascades that bring the replacement's inherited visible and enabled flags
    // in line with this widget.
    if (replacement)
        replacement->setParent(this);
}

void cWidget::loadXML(const IXmlNode* node) {
    // The flags start false, so unless parsing sets them the widget ends up hidden and disabled.
    // speed starts as NaN, so m_fadeSpeed changes only when parsing yields a finite positive
    // value.
    bool visible = false, enabled = false, absolute = false;
    parseBool(visible, node->getAttribute(L"Visible"));
    parseBool(enabled, node->getAttribute(L"Enable"));
    float speed = NAN;
    parseFloat(speed, node->getAttribute(L"TranparencySpeed"));
    if (speed > 0 && std::isfinite(speed))
        m_fadeSpeed = speed;
    parseBool(absolute, node->getAttribute(L"AbsoluteEnable"));
    if (visible)
        show();
    else
        hide();
    if (enabled)
        enable();
    else
        disable();
    // This only switches absolute enabling on. A false attribute leaves the current state as it
    // is.
    if (absolute)
        enableAbsolute();
}

void cWidget::setInputLayer(int kind) {
    // The widget leaves the front under the old kind before it enters under the new one, and it
    // enters only if it is visible now.
    if (m_inputLayer != INPUT_LAYER_NONE)
        InputFront::forget(this);
    m_inputLayer = kind;
    if (isVisible())
        enterFront();
}

bool cWidget::isLeaving() const {
    return m_fadeMode == FADE_OUT || m_fadeMode == FADE_OUT_DELETE ||
           getPendingDeletions().count(const_cast<cWidget*>(this)) != 0;
}

void cWidget::enterFront() {
    if (m_inputLayer != INPUT_LAYER_NONE)
        InputFront::enter(this);
}

void cWidget::leaveFront() {
    if (m_inputLayer != INPUT_LAYER_NONE)
        InputFront::leave(this);
}

void cWidget::noteFadeStarted() {
    InputFront::changed(this);
}

void cWidget::setAlphaValue(float alpha) {
    if (m_alpha == alpha)
        return;
    m_alpha = alpha;
    onAlphaChanged();
}

// The cascades reach each descendant once per call: a child's onShow or onHide does its own
// children, so the parent never visits them a second time.

void cWidget::show() {
    if (!isWidgetAlive(this))
        return;
    m_visible = true;
    // Alpha jumps to 1 even while a hidden ancestor keeps the widget out of view. onShow runs only
    // when both the own and the inherited visibility hold.
    setAlphaValue(1);
    if (isVisible()) {
        enterFront();
        onShow();
    }
}

void cWidget::onShow() {
    // Processing starts only for an enabled widget, and children hear that they are enabled before
    // they hear that they are shown.
    if (isEnabled()) {
        startProcessing();
        forEachChild([](cWidget* child) { child->onParentEnabled(); });
    }
    forEachChild([](cWidget* child) { child->onParentShown(); });
    // Showing cancels any fade marker, so callers that fade must set their mode after this.
    m_fadeMode = FADE_NONE;
}

void cWidget::onParentShown() {
    m_parentVisible = true;
    if (isVisible()) {
        enterFront();
        onShow();
    }
}

void cWidget::hide() {
    if (!isWidgetAlive(this))
        return;
    m_visible = false;
    setAlphaValue(0);
    leaveFront();
    // Unlike show, onHide runs whatever the inherited visibility.
    onHide();
}

void cWidget::onHide() {
    if (isEnabled()) {
        stopProcessing();
        forEachChild([](cWidget* child) { child->onParentDisabled(); });
    }
    forEachChild([](cWidget* child) { child->onParentHidden(); });
    m_fadeMode = FADE_NONE;
}

void cWidget::onParentHidden() {
    m_parentVisible = false;
    leaveFront();
    onHide();
}

void cWidget::enable() {
    if (!isWidgetAlive(this) || m_enabled)
        return;
    m_enabled = true;
    // A hidden widget records m_enabled but joins no registry. A later show does that through
    // onShow.
    if (isEnabled() && isVisible()) {
        forEachChild([](cWidget* child) { child->onParentEnabled(); });
        startProcessing();
    }
}

void cWidget::onParentEnabled() {
    m_parentEnabled = true;
    if (isEnabled() && isVisible()) {
        forEachChild([](cWidget* child) { child->onParentEnabled(); });
        startProcessing();
    }
}

void cWidget::disable() {
    if (!isWidgetAlive(this) || !m_enabled)
        return;
    m_enabled = false;
    // Disabling does not depend on visibility: children are told first, then this widget leaves
    // the process registry.
    forEachChild([](cWidget* child) { child->onParentDisabled(); });
    stopProcessing();
}

void setWidgetShown(cWidget* widget, bool shown) {
    if (!widget)
        return;
    if (shown)
        widget->show();
    else
        widget->hide();
}

void setWidgetEnabled(cWidget* widget, bool enabled) {
    if (!widget)
        return;
    if (enabled)
        widget->enable();
    else
        widget->disable();
}

void cWidget::onParentDisabled() {
    m_parentEnabled = false;
    forEachChild([](cWidget* child) { child->onParentDisabled(); });
    stopProcessing();
}

void cWidget::enableAbsolute() {
    if (!isWidgetAlive(this) || m_absoluteEnabled)
        return;
    m_absoluteEnabled = true;
    // Unlike enable, visibility is not required. The update registry follows only the absolute
    // flags.
    if (isAbsoluteEnabled()) {
        forEachChild([](cWidget* child) { child->onParentAbsoluteEnabled(); });
        startUpdating();
    }
}

void cWidget::onParentAbsoluteEnabled() {
    m_parentAbsoluteEnabled = true;
    if (isAbsoluteEnabled()) {
        forEachChild([](cWidget* child) { child->onParentAbsoluteEnabled(); });
        startUpdating();
    }
}

void cWidget::disableAbsolute() {
    if (!isWidgetAlive(this) || !m_absoluteEnabled)
        return;
    m_absoluteEnabled = false;
    forEachChild([](cWidget* child) { child->onParentAbsoluteDisabled(); });
    stopUpdating();
}

void cWidget::onParentAbsoluteDisabled() {
    m_parentAbsoluteEnabled = false;
    forEachChild([](cWidget* child) { child->onParentAbsoluteDisabled(); });
    stopUpdating();
}

void cWidget::onAlphaChanged() {
    // The change is forwarded down the tree, so every descendant's override hears each fade step
    // of its root.
    forEachChild([](cWidget* child) { child->onAlphaChanged(); });
}

void cWidget::startProcessing() {
    addToProcessList(this);
}

void cWidget::stopProcessing() {
    removeFromProcessList(this);
}

void cWidget::startUpdating() {
    addToUpdateList(this);
}

void cWidget::stopUpdating() {
    removeFromUpdateList(this);
}

void cWidget::setParent(cWidget* parent) {
    if (parent == m_parent)
        return;
    if (m_parent)
        m_parent->removeChild(this);
    m_parent = parent;
    if (!parent) {
        // Detaching counts as a shown parent: m_parentVisible becomes true, and the widget shows
        // if its own flag is set.
        onParentShown();
        return;
    }
    parent->addChild(this);
    // A cascade runs only when the inherited flag changes. Moving from a hidden parent to a
    // visible one calls onParentShown, and moving between two visible parents calls nothing.
    if (m_parentVisible != parent->isVisible()) {
        if (m_parentVisible)
            onParentHidden();
        else
            onParentShown();
    }
    if (m_parentEnabled != parent->isEnabled()) {
        if (m_parentEnabled)
            onParentDisabled();
        else
            onParentEnabled();
    }
}

void cWidget::detachFromParent() {
    if (m_parent)
        m_parent->removeChild(this);
    m_parent = nullptr;
}

void cWidget::fadeIn() {
    if (m_parent) {
        show();
        return;
    }
    // The own flag is set without setAlphaValue, so alpha keeps its current value and stepFade
    // raises it from there.
    m_visible = true;
    if (isVisible()) {
        enterFront();
        onShow();
    }
    getFadingWidgets().insert(this);
    // The mode is set after onShow, which resets it to FADE_NONE.
    m_fadeMode = FADE_IN;
    noteFadeStarted();
}

void cWidget::fadeOut() {
    if (m_parent) {
        hide();
        return;
    }
    getFadingWidgets().insert(this);
    m_fadeMode = FADE_OUT;
    noteFadeStarted();
    // The widget stays visible while its alpha falls. Only processing stops, and its children are
    // treated as disabled. m_enabled stays true, so a later show restarts processing through
    // onShow.
    if (m_enabled) {
        stopProcessing();
        forEachChild([](cWidget* child) { child->onParentDisabled(); });
    }
}

void cWidget::fadeOutAndDelete() {
    if (m_parent) {
        hide();
        deleteWidgetLater(this);
        return;
    }
    getFadingWidgets().insert(this);
    m_fadeMode = FADE_OUT_DELETE;
    noteFadeStarted();
    // Unlike fadeOut, this clears the own flags, so the widget leaves both registries and a later
    // show would not restart processing.
    if (m_enabled)
        disable();
    if (m_absoluteEnabled)
        disableAbsolute();
}

void cWidget::stepFade() {
    if (m_parent) {
        // Re-parented while fading: a child is never stepped, so end the fade rather than keep
        // the fading set, and with it every widget's per-frame hooks, stopped for good.
        m_fadeMode = FADE_NONE;
        return;
    }
    const float dt = frameDelta();
    // A speed of 0, below 0 or not a number would never end the fade and so pause every
    // widget's hooks for good: such a fade ends in one step.
    const bool usable = m_fadeSpeed > 0 && std::isfinite(m_fadeSpeed);
    // At speed 3.3 and dt 0.1 the step is 0.33. A fade-in from 0 reaches 1.32 on the fourth step
    // and ends, and a fade-out from 1 drops below 0 on the fourth step.
    const float step = usable ? m_fadeSpeed * dt : 1.0f;
    switch (m_fadeMode) {
    case FADE_IN:
        // With an unusable speed, a fade-in jumps straight to 1.
        m_alpha = usable ? m_alpha + step : 1.0f;
        if (m_alpha >= 1.0f)
            m_fadeMode = FADE_NONE;
        break;
    case FADE_OUT:
        m_alpha -= step;
        if (m_alpha <= 0.0f) {
            // hide brings the negative overshoot back to 0 through setAlphaValue.
            hide();
            m_fadeMode = FADE_NONE;
        }
        break;
    case FADE_OUT_DELETE:
        m_alpha -= step;
        if (m_alpha <= 0.0f) {
            m_fadeMode = FADE_NONE;
            hide();
            // The fade is already marked ended and the widget hidden before deleteWidgetLater gets
            // it.
            deleteWidgetLater(this);
        }
        break;
    default:
        break;
    }
    // This runs on every step, including the default case, so descendants follow the new alpha.
    onAlphaChanged();
}

float cWidget::getRootAlpha() const {
    const cWidget* widget = this;
    while (widget->m_parent)
        widget = widget->m_parent;
    return widget->m_alpha;
}

} // namespace Engine
