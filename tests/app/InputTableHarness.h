#pragma once

// What the table of keys and clicks during screen changes (InputDuringTransitionsTest) stands on:
// the names of the screens, dialogs and tips in view, when everything has settled, probes that
// tell which of them took an input event, clicks and drags frame by frame, and a player who plays
// the board by mouse to a move the row is about.

#include "engine/core/Vector2.h"
#include "engine/gui/InputHooks.h"
#include "tests/app/GameSession.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class cButton;
class cSprite;
class cWidget;
} // namespace Engine
class cMeadowModel;

namespace InputTable {

using Engine::cSprite;
using Engine::cVector2;
using Engine::cWidget;
using GameSession::Session;

// ---- What is in view ----

// Every kind of screen, dialog and tip, by its class, and its name in the rows; a subclass comes
// before its base. A new screen or dialog gets a name here.
struct Named {
    const char* type;
    const char* name;
    bool (*is)(const cWidget*);
};
const std::vector<Named>& namedLayers();
std::string layerName(const cWidget* layer);
// The screens and dialogs in view, the lowest first (a layer the table does not name fails the
// test that meets it, once).
std::string inView();
std::vector<cWidget*> layersInView();
// What is in view, with what a screen may change in place: the logo's picture, the map's hidden
// interface.
std::string scene();
template <class T> T* shown() {
    for (cWidget* layer : layersInView())
        if (auto* found = dynamic_cast<T*>(layer))
            return found;
    return nullptr;
}
bool arriving(const cWidget* layer);
bool leaving(const cWidget* layer);
// A screen or dialog goes, or the switch's cover is up.
bool changing();
bool windowClosed();
// Every fade is over and the screens' own controls are ready.
bool settled();
// Runs frames until every fade is over; false when that takes too long.
bool settle(Session& session, float seconds = 30.0f);
// The board takes a move: nothing moves on it, nothing lies over it.
bool boardAtRest();

// ---- Who takes input ----

class cProbe;
// Which screens, dialogs and tips take each key or button event, told by the program's own rule:
// a probe under each of them listens to every event, after every other listener of it.
class Probes {
public:
    Probes();
    // A probe under every screen, dialog and tip alive that has none.
    void cover();

private:
    static void onEvent(void*);
    Engine::cInputHooks m_all;
    std::map<const cWidget*, cProbe*> m_probes;
};
// One frame; with probes, the first key or button event of it reaches only what may take it.
void frame(Session& session, Probes* probes);
// A click: press and release, the release taken in the last frame run.
void clickAt(Session& session, const cVector2& at, Probes* probes);
// What a press may reach now: the screen or dialog in view over every other (unless it leaves)
// and the tips over it that leave it its input; nothing while the switch's cover is up.
std::set<const cWidget*> layersThatMayTakeAPress();
// The button, once its screen takes input and it has come to rest; null when it does not come.
cSprite* ready(Session& session, const std::function<cSprite*()>& button);
// Buttons held down now.
std::set<const Engine::cButton*> pressedButtons();
bool cellSelected();

// ---- A player on the board ----

// A move chosen on the board as it shows: the row and column of both pieces; false: none.
using Choice = bool (*)(cMeadowModel&, int32_t&, int32_t&, int32_t&, int32_t&);
// The swap that makes a special piece and ends the level at once.
bool specialThatWins(cMeadowModel& model, int32_t& row1, int32_t& column1, int32_t& row2, int32_t& column2);
// Where the chosen move starts and ends on the screen, once the board has been at rest a few
// frames.
bool nextMove(Session& session, Choice choice, cVector2& from, cVector2& to);
// Pressed on one piece, let go on its neighbour, a frame for each.
void drag(Session& session, const cVector2& from, const cVector2& to, const std::function<void()>& frame);
// A new player's first level played by mouse up to the board that shows a move that makes the
// first special piece and wins the level: until then no move makes a special piece and none wins.
bool playToTheSpecialThatWins(Session& session);

} // namespace InputTable
