/*
 * Keeps one static stack of input layers, the lowest first, each with a flag for whether it is in
 * view, and answers the input system's question of whether a widget's listener may run. enter,
 * leave, forget and changed reorder or flag the stack and record the key or button event during
 * which the front changed; takesInput reads the stack and that record. installGate hands the input
 * system a gate that turns the registered owner back into a widget and asks takesInput. Places out
 * of view stay in the stack only until enter prunes those below a layer that comes into view.
 */
#include "engine/gui/InputFront.h"

#include "engine/gui/Widget.h"
#include "engine/media/InputSystem.h"

#include <algorithm>

namespace Engine {

namespace InputFront {

namespace {

// An entry that is out of view still holds its position, so a layer that comes back is put where
// it was, not on top.
struct sPlace {
    cWidget* layer;
    bool inView;
};

// The lowest first. A layer out of view keeps its place until one comes into view over it.
std::vector<sPlace>& places() {
    static std::vector<sPlace> stack;
    return stack;
}

std::vector<sPlace>::iterator find(cWidget* layer) {
    std::vector<sPlace>& stack = places();
    return std::find_if(stack.begin(), stack.end(), [layer](const sPlace& place) { return place.layer == layer; });
}

// The key or button event during which the front last changed.
uint32_t& changedDuring() {
    // Only noteChange writes it, and only with a nonzero event, so 0 here never matches an event
    // in progress.
    static uint32_t event = 0;
    return event;
}

uint32_t dispatchedEvent() {
    cInputSystem* input = getInputSystem();
    return input ? input->getDispatchedEvent() : 0;
}

void noteChange() {
    if (uint32_t event = dispatchedEvent())
        changedDuring() = event;
}

// Only screens and dialogs hide what lies under them: an overlay above a screen leaves that screen
// its input, and covers are checked apart in takesInput.
bool holds(const cWidget* layer) {
    return layer->getInputLayer() == INPUT_LAYER_SCREEN || layer->getInputLayer() == INPUT_LAYER_DIALOG;
}

// The owner is the widget given to cInputHooks, so the cast gives back the widget the listener was
// registered for.
bool gate(const void* owner) {
    return takesInput(static_cast<const cWidget*>(owner));
}

} // namespace

void enter(cWidget* layer) {
    std::vector<sPlace>& stack = places();
    auto place = find(layer);
    // A layer already in view keeps its place and no change is noted.
    if (place != stack.end() && place->inView)
        return;
    // A layer kept out of view is only flagged in view again and keeps its old position; only a
    // layer not in the stack is inserted.
    if (place == stack.end()) {
        // A screen comes under the dialogs and the cover in view.
        auto at = stack.end();
        // Example: with [screen A, dialog B] both in view, a new screen C goes before B, giving
        // [A, C, B]; dialogs, overlays and covers go at the end.
        if (layer->getInputLayer() == INPUT_LAYER_SCREEN)
            at = std::find_if(stack.begin(), stack.end(), [](const sPlace& other) {
                return other.inView && other.layer->getInputLayer() != INPUT_LAYER_SCREEN;
            });
        place = stack.insert(at, sPlace{layer, true});
    }
    place->inView = true;
    // The places kept under it are taken: what comes back later comes over it.
    const size_t at = size_t(place - stack.begin());
    size_t kept = 0;
    for (size_t i = 0; i < stack.size(); ++i)
        if (i >= at || stack[i].inView)
            stack[kept++] = stack[i];
    stack.resize(kept);
    noteChange();
}

void leave(cWidget* layer) {
    auto place = find(layer);
    // A layer that is not listed or already out of view changes nothing, so no change is noted.
    if (place == places().end() || !place->inView)
        return;
    place->inView = false;
    noteChange();
}

void forget(cWidget* layer) {
    auto place = find(layer);
    if (place == places().end())
        return;
    // Only a layer in view could have been in front, so only its removal counts as a change.
    const bool inView = place->inView;
    places().erase(place);
    if (inView)
        noteChange();
}

void changed(const cWidget* layer) {
    // A plain widget is ignored; for a layer, for example one that starts a fade, the rest of the
    // current event reaches no layer.
    if (layer->getInputLayer() != INPUT_LAYER_NONE)
        noteChange();
}

const cWidget* layerOf(const cWidget* widget) {
    // Walks up to the nearest widget that is a layer; a widget with no such ancestor gives null.
    while (widget && widget->getInputLayer() == INPUT_LAYER_NONE)
        widget = widget->getParent();
    return widget;
}

bool takesInput(const cWidget* widget) {
    const std::vector<sPlace>& stack = places();
    // A cover in view stops every listener, also those of widgets outside any layer.
    for (const sPlace& place : stack)
        if (place.inView && place.layer->getInputLayer() == INPUT_LAYER_COVER)
            return false;
    const cWidget* own = layerOf(widget);
    if (!own)
        return true;
    const uint32_t event = dispatchedEvent();
    // Outside any event the input system reports 0, which never blocks here.
    if (event != 0 && event == changedDuring())
        return false;
    auto place = std::find_if(stack.begin(), stack.end(), [own](const sPlace& p) { return p.layer == own; });
    // The layer must be listed, in view, enabled and not leaving, else its widgets take nothing.
    if (place == stack.end() || !place->inView || !own->isEnabled() || own->isLeaving())
        return false;
    // Example: [screen, overlay] lets the screen take input; [screen, dialog] does not, as the
    // dialog holds.
    return std::none_of(place + 1, stack.end(), [](const sPlace& over) { return over.inView && holds(over.layer); });
}

std::vector<cWidget*> layers() {
    std::vector<cWidget*> shown;
    for (const sPlace& place : places())
        if (place.inView)
            shown.push_back(place.layer);
    return shown;
}

cWidget* front() {
    const std::vector<sPlace>& stack = places();
    // Searches from the top, skipping overlays, covers and places out of view.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->inView && holds(it->layer))
            return it->layer;
    return nullptr;
}

void installGate() {
    // The gate is set only when it differs, so repeated registrations do not reset it; without an
    // input system nothing is installed.
    if (cInputSystem* input = getInputSystem())
        if (input->getInputGate() != gate)
            input->setInputGate(gate);
}

} // namespace InputFront

} // namespace Engine
