#pragma once

// Who takes keys and clicks: input belongs to the screen in front. Screens and dialogs are input
// layers, kept in the order they lie one over the other: a dialog comes into view over every
// layer, a screen over the screens but under the dialogs in view. Input listeners are registered
// on behalf of a widget (cInputHooks with an owner), and the input system asks takesInput at each
// call:
// - a layer takes input while it is in view, enabled and not going (its fade-out runs), and no
//   screen or dialog in view lies over it; nothing does while a cover (the screen switch) is in
//   view;
// - a layer that goes out of view keeps its place until another comes into view over it: a
//   screen or dialog that comes back while the dialog it opened still fades out is under that
//   dialog, so the second click of a double click on the dialog's closing button reaches nothing;
// - once the front has changed during a key or button event, the rest of that event reaches no
//   layer: the press that closed a dialog is not delivered again to what the dialog uncovers,
//   whatever the order of the listeners.
// A widget outside every layer is held only by a cover.

#include <vector>

namespace Engine {

class cWidget;

enum eInputLayer {
    INPUT_LAYER_NONE = 0,
    // A full screen (the main menu, the map, the board): what lies under it takes no input.
    INPUT_LAYER_SCREEN = 1,
    // A dialog over the screens: what lies under it takes no input.
    INPUT_LAYER_DIALOG = 2,
    // Takes input over a screen without holding it (a tip that asks for an action on the screen).
    INPUT_LAYER_OVERLAY = 3,
    // Takes none and holds every layer while it is in view.
    INPUT_LAYER_COVER = 4,
};

namespace InputFront {

// Called by the widget tree: a layer came into view, went out of it, is deleted, or started a
// fade.
void enter(cWidget* layer);
void leave(cWidget* layer);
void forget(cWidget* layer);
void changed(const cWidget* layer);

// Whether the widget takes input now (see above).
bool takesInput(const cWidget* widget);
// The layer the widget belongs to (itself or its nearest ancestor that is one), or null.
const cWidget* layerOf(const cWidget* widget);
// The layers in view, the lowest first.
std::vector<cWidget*> layers();
// The screen or dialog in view that lies over every other, or null.
cWidget* front();
// Makes the input system ask takesInput for the listeners registered with an owner.
void installGate();

} // namespace InputFront

} // namespace Engine
