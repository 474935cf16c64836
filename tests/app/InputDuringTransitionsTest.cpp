// Keys and clicks while screens change, through the whole program on the shipped data: one table
// row for every screen change and every dialog's opening and closing. For each row and each of
// Escape, Enter and the act's own input once more (a second click where the act clicked, or the
// act's key again), delivered as real input events at the start, the middle and the end of the
// change (while the screen or dialog that goes fades out or the switch's cover is up; when
// nothing goes, while what comes fades in),
// the program is started afresh, led to the row's start, the act is made and the input comes;
// once every fade is over, exactly the row's screens and dialogs are in view (the first lowest),
// the one in front takes input and the program still runs. Input that reaches the screen or
// dialog in front at once (a dialog that has just come takes its keys) is written in the row.
//
// A new screen or dialog gets a name in layerName and its rows here; nothing else changes.

#include "engine/core/Application.h"
#include "engine/gui/Button.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/Fader.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/InputHooks.h"
#include "engine/gui/NewUserDialog.h"
#include "engine/gui/SelectUserDialog.h"
#include "engine/gui/YesNoDialog.h"
#include "engine/media/InputSystem.h"
#include "engine/platform/Window.h"
#include "game/development/ConfirmVariantDlg.h"
#include "game/development/UpgradeButton.h"
#include "game/development/UpgradeButtonsPanel.h"
#include "game/development/VariantsDlg.h"
#include "game/level/editor/MeadowEditorView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/model/CellModel.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowModel.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelParts.h"
#include "game/model/ModelRecords.h"
#include "game/model/RandomDraw.h"
#include "game/shell/ActionTip.h"
#include "game/shell/AwardTipDlg.h"
#include "game/shell/Credits.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/GameMenuDlg.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/Options.h"
#include "game/shell/YesNoFrame.h"
#include "tests/app/GameSession.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

using Engine::cSprite;
using Engine::cVector2;
using Engine::cWidget;
using GameSession::Session;

namespace {

// Every kind of screen, dialog and tip, by its class, and its name in the rows; a subclass comes
// before its base.
struct Named {
    const char* type;
    const char* name;
    bool (*is)(const cWidget*);
};
#define NAMED(T, N)                                                                                                    \
    Named {                                                                                                            \
#T, N, [](const cWidget* w) { return dynamic_cast<const T*>(w) != nullptr; }                                   \
    }
const Named NAMES[] = {
    NAMED(cLogoScreen, "logo"),
    NAMED(cLoadingScreen, "loading"),
    NAMED(cMainMenu, "menu"),
    NAMED(cOptions, "options"),
    NAMED(cAwardTipDlg, "awards"),
    NAMED(cCredits, "credits"),
    NAMED(cExitDialog, "exit"),
    NAMED(Engine::cSelectUserDialog, "players"),
    NAMED(Engine::cNewUserDialog, "new-player"),
    NAMED(Engine::cYesNoDialog, "question"),
    NAMED(cScreenSwitcher, "switch"),
    NAMED(cDevelopmentView, "map"),
    NAMED(cMeadowEditorView, "editor"),
    NAMED(cMeadowView, "board"),
    NAMED(cGameMenuDlg, "pause"),
    NAMED(cAchievementsView, "results"),
    NAMED(cConfirmVariantDlg, "build?"),
    NAMED(cYesNoFrame, "yes/no"),
    NAMED(cVariantsDlg, "looks"),
    NAMED(cActionTip, "action-tip"),
    NAMED(cArrowHelpTip, "tip"),
    NAMED(cCommonHelpTip, "tip"),
};
#undef NAMED
// Bases of the dialogs above, never shown themselves.
const char* const BASES[] = {"cEffectDialog"};
// Named, but no row reaches them: the editor is the developer's start of the program, the switch a
// cover that is never in view once everything has settled, and the looks dialog is made with the
// map's offers but nothing opens it.
const char* const UNREACHED[] = {"editor", "switch", "looks"};

std::string layerName(const cWidget* layer) {
    for (const Named& named : NAMES)
        if (named.is(layer))
            return named.name;
    return "unnamed";
}

std::string typeName(const cWidget* widget) {
    int status = 0;
    char* plain = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : typeid(*widget).name();
    std::free(plain);
    return name;
}

// A screen, dialog or tip the table does not name fails the row that meets it, once.
void checkEveryLayerNamed() {
    static std::set<std::string> reported;
    for (Engine::IFrameWidget* live : Engine::getLiveWidgets()) {
        auto* widget = dynamic_cast<cWidget*>(live);
        if (!widget || widget->getInputLayer() == Engine::INPUT_LAYER_NONE || layerName(widget) != "unnamed")
            continue;
        if (reported.insert(typeName(widget)).second)
            ADD_FAILURE() << typeName(widget) << " is an input layer the table does not name";
    }
}

// Screens lie under the dialogs of a level and of the map, which lie under the dialogs over
// them: the order in which they show one over the other.
int rank(const std::string& name) {
    if (name == "menu" || name == "map" || name == "board" || name == "editor" || name == "logo" || name == "loading")
        return 0;
    if (name == "pause" || name == "results" || name == "looks")
        return 1;
    return 2;
}

// The screens and dialogs in view, the lowest first.
std::string inView() {
    checkEveryLayerNamed();
    std::vector<std::string> names;
    for (Engine::IFrameWidget* live : Engine::getLiveWidgets()) {
        auto* widget = dynamic_cast<cWidget*>(live);
        if (widget && widget->isVisible() && layerName(widget) != "unnamed")
            names.push_back(layerName(widget));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

std::vector<cWidget*> layersInView() {
    checkEveryLayerNamed();
    std::vector<cWidget*> layers;
    for (Engine::IFrameWidget* live : Engine::getLiveWidgets()) {
        auto* widget = dynamic_cast<cWidget*>(live);
        if (widget && widget->isVisible() && layerName(widget) != "unnamed")
            layers.push_back(widget);
    }
    return layers;
}

bool arriving(const cWidget* layer) {
    if (layer->getFadeMode() == Engine::FADE_IN)
        return true;
    const auto* fader = dynamic_cast<const Engine::cFader*>(layer);
    return fader && fader->getState() == Engine::cFader::FADER_SHOWING && fader->isEnabled();
}

bool leaving(const cWidget* layer) {
    if (layer->getFadeMode() == Engine::FADE_OUT || layer->getFadeMode() == Engine::FADE_OUT_DELETE)
        return true;
    const auto* fader = dynamic_cast<const Engine::cFader*>(layer);
    return fader && fader->isEnabled() &&
           (fader->getState() == Engine::cFader::FADER_HIDING || fader->getState() == Engine::cFader::FADER_CLOSING);
}

// A screen or dialog goes, or the switch's cover is up.
bool changing() {
    for (const cWidget* layer : layersInView())
        if (leaving(layer))
            return true;
    return Session::switching();
}

// Which screens, dialogs and tips take each key or button event, told by the program's own rule:
// a probe under each of them listens to every event, after every other listener of it (the
// program's act on the event, a dialog that closes, may change who takes its rest).
struct Heard {
    uint32_t event;
    const cWidget* layer; // compared, never read: it may be gone
    std::string name;
};
std::vector<Heard>& heard() {
    static std::vector<Heard> list;
    return list;
}
std::vector<uint32_t>& events() {
    static std::vector<uint32_t> list;
    return list;
}
uint32_t dispatched() {
    Engine::cInputSystem* input = Engine::getInputSystem();
    return input ? input->getDispatchedEvent() : 0;
}

class cProbe : public cWidget {
public:
    explicit cProbe(cWidget* layer) : cWidget(layer) { m_hooks.addKey(Engine::INPUT_ANY, onEvent, this); }

private:
    static void onEvent(void* probe) {
        const cWidget* layer = static_cast<cProbe*>(probe)->getParent();
        heard().push_back({dispatched(), layer, layerName(layer)});
    }
    Engine::cInputHooks m_hooks{this};
};

class Probes {
public:
    Probes() { m_all.addKey(Engine::INPUT_ANY, onEvent, nullptr); }
    // A probe under every screen, dialog and tip alive that has none.
    void cover() {
        for (Engine::IFrameWidget* live : Engine::getLiveWidgets()) {
            auto* layer = dynamic_cast<cWidget*>(live);
            if (!layer || layer->getInputLayer() == Engine::INPUT_LAYER_NONE)
                continue;
            cProbe*& probe = m_probes[layer];
            if (!probe || !Engine::isWidgetAlive(probe) || probe->getParent() != layer)
                probe = new cProbe(layer);
        }
    }

private:
    static void onEvent(void*) { events().push_back(dispatched()); }
    Engine::cInputHooks m_all;
    std::map<const cWidget*, cProbe*> m_probes;
};

bool windowClosed() {
    Engine::cApplicationBase* application = Engine::getApplication();
    return application && application->getWindow() && application->getWindow()->isDestroyed();
}

// Every fade is over and the screens' own controls are ready: a level's board takes moves, the
// map's buttons and the results' buttons answer.
bool settled() {
    if (changing())
        return false;
    const std::vector<cWidget*> layers = layersInView();
    if (layers.empty())
        return false;
    for (const cWidget* layer : layers)
        if (arriving(layer))
            return false;
    const std::string names = inView();
    // A board whose pieces still move (after a move) may yet end its level.
    if (cMeadowView* level = Session::board(); level && level->isVisible() && names == "board")
        return level->getFieldView() && !level->getFieldView()->isInputLocked() && !level->getFieldView()->isBusy() &&
               !(level->getController() && level->getController()->isLevelFinished());
    // A tip over such a board: the level may end under it.
    if (cMeadowView* level = Session::board(); level && level->isVisible() && names == "board tip")
        return level->getFieldView() && !level->getFieldView()->isBusy() &&
               !(level->getController() && level->getController()->isLevelFinished());
    if (cDevelopmentView* map = Session::mapView(); map && map->isVisible() && names == "map")
        return map->getMainMenuButton()->isEnabled();
    if (names == "board results")
        return Session::board()->getResultsView()->getContinueButton()->isEnabled();
    return true;
}

// Runs frames until every fade is over; false when that takes too long.
bool settle(Session& session, float seconds = 30.0f) {
    for (float t = 0; t < seconds; t += TestSupport::UiHarness::FRAME_TIME) {
        if (settled())
            return true;
        session.ui.step();
    }
    return settled();
}
// The board takes a move: nothing moves on it, nothing lies over it.
bool boardAtRest() {
    cMeadowView* level = Session::board();
    if (!level || inView() != "board" || Session::switching() || !level->getFieldView() ||
        level->getFieldView()->isInputLocked() || level->getFieldView()->isBusy() || !level->getController() ||
        level->getController()->isInputLocked())
        return false;
    cMeadowModel* model = level->getModel();
    for (int32_t row = 0; row < model->getRows(); ++row)
        for (int32_t column = 0; column < model->getColumns(); ++column)
            if (cMeadowObjectModel* piece = model->getObject(row, column))
                if (piece->getState() != cMeadowObjectModel::IDLE &&
                    piece->getState() != cMeadowObjectModel::HIDDEN_STATE)
                    return false;
    return true;
}

// ---- A player on the board ----

// A swap of two neighbours as the board shows it now, judged before it is made: the runs it makes
// at once (new pieces unknown).
struct Swap {
    int32_t row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    // It makes a special piece: a run of four or more, or two runs that cross.
    bool special = false;
    // Cells between the board and the level's end that the swap's runs leave standing.
    int32_t left = 0;
    // From the swap's runs to the nearest of those (0 when none is left).
    int32_t distance = 0;
};

std::vector<Swap> swapsOnTheBoard(cMeadowModel& model) {
    const int32_t rows = model.getRows(), columns = model.getColumns();
    const auto at = [columns](int32_t row, int32_t column) { return size_t(row * columns + column); };
    // A piece that pairs with nothing has a key of its own.
    std::vector<int64_t> keys(size_t(rows * columns));
    std::vector<bool> movable(keys.size(), false);
    std::vector<std::pair<int32_t, int32_t>> standing, oneHit;
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column) {
            cCellModel* cell = model.getCell(row, column);
            cMeadowObjectModel* piece = model.getObject(row, column);
            const bool pairs = cell && piece && !cell->isFrozen() && piece->isMatchable();
            keys[at(row, column)] = pairs ? piece->getType() : -1 - int64_t(at(row, column));
            movable[at(row, column)] = pairs && !model.isCellBlocked(row, column);
            if (cell && cell->isComplex()) {
                standing.push_back({row, column});
                if (cell->getType() == 2 && cell->getLocks() == 0 && cell->getTriggerNumber() == 0)
                    oneHit.push_back({row, column});
            }
        }
    std::vector<Swap> swaps;
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            for (const auto& [row2, column2] : {std::pair(row, column + 1), std::pair(row + 1, column)}) {
                if (row2 >= rows || column2 >= columns || !movable[at(row, column)] || !movable[at(row2, column2)] ||
                    keys[at(row, column)] == keys[at(row2, column2)])
                    continue;
                std::swap(keys[at(row, column)], keys[at(row2, column2)]);
                std::vector<std::set<std::pair<int32_t, int32_t>>> runs;
                for (const auto& [r, c] : {std::pair(row, column), std::pair(row2, column2)})
                    for (const auto& [dr, dc] : {std::pair(0, 1), std::pair(1, 0)}) {
                        std::set<std::pair<int32_t, int32_t>> run{{r, c}};
                        for (int32_t sign : {-1, 1})
                            for (int32_t k = 1;; ++k) {
                                const int32_t r2 = r + sign * k * dr, c2 = c + sign * k * dc;
                                if (r2 < 0 || r2 >= rows || c2 < 0 || c2 >= columns ||
                                    keys[at(r2, c2)] != keys[at(r, c)])
                                    break;
                                run.insert({r2, c2});
                            }
                        if (run.size() >= 3 && std::find(runs.begin(), runs.end(), run) == runs.end())
                            runs.push_back(run);
                    }
                std::swap(keys[at(row, column)], keys[at(row2, column2)]);
                if (runs.empty())
                    continue;
                Swap swap{row, column, row2, column2};
                std::set<std::pair<int32_t, int32_t>> covered;
                for (const auto& run : runs) {
                    swap.special = swap.special || run.size() >= 4;
                    for (const auto& place : run)
                        swap.special = swap.special || !covered.insert(place).second;
                }
                swap.distance = rows + columns;
                for (const auto& place : standing) {
                    if (covered.count(place) && std::count(oneHit.begin(), oneHit.end(), place))
                        continue;
                    ++swap.left;
                    for (const auto& [r, c] : covered)
                        swap.distance =
                            std::min(swap.distance, std::max(std::abs(r - place.first), std::abs(c - place.second)));
                }
                if (swap.left == 0)
                    swap.distance = 0;
                swaps.push_back(swap);
            }
    return swaps;
}

// The swap that makes a special piece and ends the level at once.
bool specialThatWins(cMeadowModel& model, int32_t& row1, int32_t& column1, int32_t& row2, int32_t& column2) {
    for (const Swap& swap : swapsOnTheBoard(model))
        if (swap.special && swap.left == 0) {
            row1 = swap.row1, column1 = swap.column1, row2 = swap.row2, column2 = swap.column2;
            return true;
        }
    return false;
}

// A swap that makes no special piece and leaves something to win: the one that leaves least
// standing, and of those the one farthest from what stands, so that falls and runs that follow
// it are least likely to end the level by themselves.
bool plainSwap(cMeadowModel& model, int32_t& row1, int32_t& column1, int32_t& row2, int32_t& column2) {
    const Swap* best = nullptr;
    const std::vector<Swap> swaps = swapsOnTheBoard(model);
    for (const Swap& swap : swaps)
        if (!swap.special && swap.left > 0 &&
            (!best || swap.left < best->left || (swap.left == best->left && swap.distance > best->distance)))
            best = &swap;
    if (!best)
        return false;
    row1 = best->row1, column1 = best->column1, row2 = best->row2, column2 = best->column2;
    return true;
}

// Where the chosen move starts and ends on the screen, once the board has been at rest a few
// frames.
bool nextMove(Session& session, bool (*choice)(cMeadowModel&, int32_t&, int32_t&, int32_t&, int32_t&), cVector2& from,
              cVector2& to) {
    int quiet = 0;
    for (int frame = 0; frame < 800 && quiet < 4; ++frame) {
        quiet = boardAtRest() ? quiet + 1 : 0;
        session.ui.step();
    }
    if (!boardAtRest())
        return false;
    cMeadowModel* model = Session::board()->getModel();
    int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!choice(*model, r1, c1, r2, c2))
        return false;
    const auto& views = Session::board()->getObjectViews();
    const auto first = views.find(model->getObject(r1, c1));
    const auto second = views.find(model->getObject(r2, c2));
    if (first == views.end() || second == views.end() || first == second)
        return false;
    from = first->second->getPosition();
    to = second->second->getPosition();
    return true;
}

// Pressed on one piece, let go on its neighbour, a frame for each.
void drag(Session& session, const cVector2& from, const cVector2& to, const std::function<void()>& frame) {
    session.ui.moveTo(from.x, from.y);
    frame();
    session.ui.press();
    frame();
    session.ui.moveTo(to.x, to.y);
    frame();
    session.ui.release();
    frame();
}

// The level's end, or the tips of the tutorial that come meanwhile read and closed with their OK,
// until the board has been at rest a few frames; false when the level ends first.
bool waitForTheBoard(Session& session) {
    int quiet = 0;
    cVector2 okAt(-1, -1);
    for (int frame = 0; frame < 2000 && quiet < 4; ++frame) {
        cMeadowView* level = Session::board();
        if (!level || (level->getController() && level->getController()->isLevelFinished()))
            return false;
        // The OK once the tip has come and its button has come to rest.
        auto* tip = dynamic_cast<cCommonHelpTip*>(Engine::InputFront::front());
        const cVector2 at = tip ? tip->getOkButton()->getPosition() : cVector2(-1, -1);
        const bool still = at == okAt;
        okAt = at;
        if (tip && still && !arriving(tip) && !leaving(tip) && Engine::InputFront::takesInput(tip->getOkButton())) {
            session.ui.moveTo(at.x, at.y);
            session.ui.step();
            session.ui.press();
            session.ui.step();
            session.ui.release();
        }
        quiet = boardAtRest() ? quiet + 1 : 0;
        session.ui.step();
    }
    return quiet >= 4;
}

// A new player's first level played by mouse up to the board that shows a move that makes the
// first special piece and wins the level: until then no move makes a special piece and none wins.
bool playToTheSpecialThatWins(Session& session) {
    for (int moves = 0; moves < 300; ++moves) {
        if (!waitForTheBoard(session))
            return false;
        int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        if (specialThatWins(*Session::board()->getModel(), r1, c1, r2, c2))
            return true;
        cVector2 from, to;
        if (!nextMove(session, plainSwap, from, to))
            return false;
        drag(session, from, to, [&] { session.ui.step(); });
    }
    return false;
}

// ---- What the rows do ----

using Target = std::function<cSprite*()>;
struct Action {
    std::string name;
    Target target;                 // clicked, or null for a key
    int key = 0;                   // tapped when there is no target
    std::function<void()> call;    // a program call that brings a state no input brings quickly
    const wchar_t* text = nullptr; // typed
    // The move a player picks so (the row and column of both pieces; false: none), made by mouse.
    bool (*move)(cMeadowModel&, int32_t&, int32_t&, int32_t&, int32_t&) = nullptr;
    // A stretch of play by mouse; false when the board never came to what it plays for.
    bool (*play)(Session&) = nullptr;
    // A first start with the engine generator seeded 1, 2, ... up to this, the first seed whose
    // start comes to the row's act taken (0: seeded with the time).
    uint32_t seeds = 0;
};

Action click(const char* name, Target target) {
    return {name, std::move(target), 0, nullptr};
}
Action key(const char* name, int code) {
    return {name, nullptr, code, nullptr};
}
Action call(const char* name, std::function<void()> what) {
    return {name, nullptr, 0, std::move(what)};
}
Action type(const char* name, const wchar_t* text) {
    return {name, nullptr, 0, nullptr, text};
}
Action move(const char* name, bool (*choice)(cMeadowModel&, int32_t&, int32_t&, int32_t&, int32_t&)) {
    return {name, nullptr, 0, nullptr, nullptr, choice};
}
Action play(const char* name, bool (*stretch)(Session&)) {
    return {name, nullptr, 0, nullptr, nullptr, nullptr, stretch};
}

cMeadowView* board() {
    return Session::board();
}
cGameMenuDlg* pause() {
    return cGameMenuDlg::getInstance();
}
cYesNoFrame* question() {
    return pause() ? pause()->getQuestion() : nullptr;
}
template <class T> T* shown() {
    for (cWidget* layer : layersInView())
        if (auto* found = dynamic_cast<T*>(layer))
            return found;
    return nullptr;
}
cUpgradeButton* firstLook() {
    cDevelopmentView* map = Session::mapView();
    if (!map || !map->getUpgradePanel())
        return nullptr;
    for (cUpgradeButton* button : map->getUpgradePanel()->getVariantButtons())
        if (button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}
cUpgradeButton* firstOffer() {
    cDevelopmentView* map = Session::mapView();
    if (!map || !map->getUpgradePanel())
        return nullptr;
    for (cUpgradeButton* button : map->getUpgradePanel()->getButtons())
        if (button->isVisible() && button->isEnabled() && button->getUpgrade())
            return button;
    return nullptr;
}

// The button of a dialog that may not be there.
template <class Dialog, class Button> Target button(Dialog* (*dialog)(), Button* (Dialog::*get)() const) {
    return [dialog, get]() -> cSprite* {
        Dialog* shownDialog = dialog();
        return shownDialog ? (shownDialog->*get)() : nullptr;
    };
}
cMainMenu* menu() {
    return getMainMenu();
}
cOptions* options() {
    return cOptions::getInstance();
}
cAwardTipDlg* awards() {
    return cAwardTipDlg::getInstance();
}
cCredits* credits() {
    return cCredits::getInstance();
}
Engine::cSelectUserDialog* players() {
    return Engine::cSelectUserDialog::getInstance();
}
Engine::cNewUserDialog* newPlayer() {
    return Engine::getNewUserDialog();
}
cYesNoFrame* prompt() {
    return Session::mapView() ? Session::mapView()->getSavedLevelPrompt() : nullptr;
}
cYesNoFrame* build() {
    cDevelopmentView* map = Session::mapView();
    return map && map->getUpgradePanel() ? map->getUpgradePanel()->getConfirmDlg() : nullptr;
}
cAchievementsView* results() {
    return board() ? board()->getResultsView() : nullptr;
}

const Action MENU_PLAY = click("Play", button(menu, &cMainMenu::getStartButton));
const Action MENU_OPTIONS = click("Options", button(menu, &cMainMenu::getOptionsButton));
const Action MENU_AWARDS = click("Awards", button(menu, &cMainMenu::getAwardsButton));
const Action MENU_CREDITS = click("Credits", button(menu, &cMainMenu::getCreditsButton));
const Action MENU_EXIT = click("Exit", button(menu, &cMainMenu::getExitButton));
const Action MENU_PLAYER = click("Change", button(menu, &cMainMenu::getChangeUserButton));
const Action OPTIONS_OK = click("OK", button(options, &cOptions::getOkButton));
const Action AWARDS_BACK = click("Back", button(awards, &cAwardTipDlg::getReturnButton));
const Action CREDITS_BACK = click("Back", button(credits, &cCredits::getReturnButton));
const Action EXIT_NO = click("No", button(shown<cExitDialog>, &cExitDialog::getNoButton));
const Action PLAYERS_EXIT = click("Exit", button(players, &Engine::cSelectUserDialog::getExitButton));
const Action PLAYERS_DELETE = click("Delete", button(players, &Engine::cSelectUserDialog::getDeleteButton));
const Action DELETE_NO = click("No", button(shown<Engine::cYesNoDialog>, &Engine::cYesNoDialog::getNoButton));
const Action NAME_BOX = click("the name", button(newPlayer, &Engine::cNewUserDialog::getNameEdit));
const Action NAME = type("a name", L"Robin");
const Action NEW_PLAYER_OK = click("OK", button(newPlayer, &Engine::cNewUserDialog::getOkButton));
const Action ESCAPE = key("Escape", Platform::KEY_ESCAPE);
const Action BOARD_MENU = click("Menu", button(board, &cMeadowView::getGameMenuButton));
const Action PAUSE_RESUME = click("Resume", button(pause, &cGameMenuDlg::getResumeButton));
const Action PAUSE_REPLAY = click("Replay", button(pause, &cGameMenuDlg::getReplayButton));
const Action PAUSE_AWARDS = click("Awards", button(pause, &cGameMenuDlg::getAwardButton));
const Action PAUSE_OPTIONS = click("Options", button(pause, &cGameMenuDlg::getOptionsButton));
const Action PAUSE_MAIN_MENU = click("Main menu", button(pause, &cGameMenuDlg::getMainMenuButton));
const Action PAUSE_MAP = click("Map", button(pause, &cGameMenuDlg::getMapButton));
const Action PAUSE_TUTORIAL = click("Tutorial", button(pause, &cGameMenuDlg::getTutorialButton));
const Action QUESTION_YES = click("Yes", button(question, &cYesNoFrame::getYesButton));
const Action QUESTION_NO = click("No", button(question, &cYesNoFrame::getNoButton));
const Action PROMPT_YES = click("Yes", button(prompt, &cYesNoFrame::getYesButton));
const Action PROMPT_NO = click("No", button(prompt, &cYesNoFrame::getNoButton));
const Action MAP_NEXT = click("Next level", button(Session::mapView, &cDevelopmentView::getNextLevelButton));
const Action MAP_MENU = click("Main menu", button(Session::mapView, &cDevelopmentView::getMainMenuButton));
const Action MAP_OFFER = click("an offer", [] { return firstOffer(); });
const Action MAP_LOOK = click("a look", [] { return firstLook(); });
const Action BUILD_YES = click("Yes", button(build, &cYesNoFrame::getYesButton));
const Action BUILD_NO = click("No", button(build, &cYesNoFrame::getNoButton));
const Action RESULTS_CONTINUE = click("Continue", button(results, &cAchievementsView::getContinueButton));
const Action RESULTS_REPLAY = click("Replay", button(results, &cAchievementsView::getReplayButton));
const Action TIP_OK = click("OK", button(shown<cCommonHelpTip>, &cCommonHelpTip::getOkButton));
// The level ends (as its last move would end it): its results come.
const Action LEVEL_WON = call("the level is won", [] { board()->finishLevel(); });
// A tip of the tutorial over the board.
const Action A_TIP = call("a tip", [] {
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    tutorial->startTipTimer(12, 0.0f);
    tutorial->checkAndShow(12, cTutorialManager::TIP_COMMON, nullptr, nullptr, cVector2(), false);
});
// The tutorial's tip on the map's show-all button, as after a building's drop-in.
const Action AN_ACTION_TIP = call("an action tip", [] {
    cTutorialManager::getInstance()->startTipTimer(25, 0.0f);
    Session::mapView()->showShowAllTip();
});
const Action SHOW_ALL = click("Show all", button(Session::mapView, &cDevelopmentView::getShowAllButton));
// Enough money for every offer of the map's row.
const Action RICH = call("money", [] {
    recordsOf(Session::mapView()->getModel())->addResourcePoints(1, 100000);
    Session::mapView()->getUpgradePanel()->updateButtons(true);
});

// The button, once its screen takes input and it has come to rest.
cSprite* ready(Session& session, const Action& action) {
    cSprite* target = nullptr;
    cVector2 at(-1, -1);
    for (int frame = 0; frame < 200; ++frame) {
        target = action.target();
        if (target && target->isVisible() && target->isEnabled() && target->getPosition() == at)
            return target;
        at = target ? target->getPosition() : cVector2(-1, -1);
        session.ui.step();
    }
    return nullptr;
}
// Buttons held down now.
std::set<const Engine::cButton*> pressedButtons() {
    std::set<const Engine::cButton*> pressed;
    for (Engine::IFrameWidget* live : Engine::getLiveWidgets())
        if (auto* button = dynamic_cast<const Engine::cButton*>(live))
            if (button->isVisible() && button->getState() == Engine::cButton::BUTTON_PRESSED)
                pressed.insert(button);
    return pressed;
}
bool cellSelected() {
    cMeadowView* level = Session::board();
    return level && level->getModel() && level->getModel()->getSelected();
}
using Path = std::vector<Action>;
Path operator+(Path path, const Path& more) {
    path.insert(path.end(), more.begin(), more.end());
    return path;
}

// Where the rows start: the main menu of a returning player (every tutorial tip read), the first
// start's new-player dialog, a level on the board, the map between levels, the map offering a
// level that was left half-way.
const Path MENU = {};
const Action FIRST_START = call("a first start", nullptr);
// The program started up to the end of its loading (a returning player), or with its logos.
const Action TO_LOADED = call("a start to the end of the loading", nullptr);
const Action FIRST_LOADED = call("a first start to the end of the loading", nullptr);
const Action WITH_LOGOS = call("a start with the logos", nullptr);
const Path LOADED = {TO_LOADED};
const Path FIRST_TO_LOADED = {FIRST_LOADED};
const Path LOGOS = {WITH_LOGOS};
// A click where no button is, in the middle of the screen.
const Action ANYWHERE = click("the screen", [] { return static_cast<cSprite*>(nullptr); });
const Path FIRST = {FIRST_START};
const Path BOARD = {MENU_PLAY};
const Path MAP = BOARD + Path{ESCAPE, PAUSE_MAP, QUESTION_YES};
const Path SAVED = BOARD + Path{ESCAPE, PAUSE_MAIN_MENU, QUESTION_YES};

struct Row {
    const char* name;
    Path start;
    Action act;
    // In view once every fade is over, the lowest first; after an Escape, an Enter or the act
    // once more that the screen in front takes (empty: the same).
    const char* after;
    const char* afterEscape = "";
    const char* afterEnter = "";
    const char* afterAgain = "";
    // Holds in some frame of the change (without input), when given.
    bool (*during)() = nullptr;
    // Checks, once the change without input is over, what a player meets next.
    void (*then)(Session&) = nullptr;
};

bool startsWith(const Row& row, const Action& start) {
    return !row.start.empty() && row.start.front().name == start.name;
}
bool isFirstStart(const Row& row) {
    return startsWith(row, FIRST_START) || startsWith(row, FIRST_LOADED);
}
// The path begins with how the program starts.
bool startsOwnWay(const Row& row) {
    return isFirstStart(row) || startsWith(row, TO_LOADED) || startsWith(row, WITH_LOGOS);
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

std::string expected(const Row& row, const char* taken) {
    return *taken ? taken : row.after;
}

// Whether what is in view is one of the expected ways ("a|b": the input may come before or after a
// moment that changes what it does, as the end of a level).
bool oneOf(const std::string& names, const std::string& expected) {
    std::istringstream ways(expected);
    std::string way;
    while (std::getline(ways, way, '|'))
        if (names == way)
            return true;
    return false;
}

// A new player's first level, the crate's tip up.
const Path NEWCOMER = FIRST + Path{NAME_BOX, NAME, NEW_PLAYER_OK, MENU_PLAY};

// A new player's first level played by mouse up to a move that makes the first special piece and
// wins the level: the special piece's tip would open as the level ends. The board's draws differ
// from seed to seed, and falls and runs that follow a move may end the level first: the first of
// the seeds whose play comes there is taken (about one in six does).
Path newcomerUpToTheSpecialThatWins() {
    Path path = NEWCOMER + Path{TIP_OK, play("play up to the special piece that wins", playToTheSpecialThatWins)};
    path.front().seeds = 40;
    return path;
}
const Action THE_SPECIAL_THAT_WINS = move("the move that makes the special piece and wins", specialThatWins);
// The tutorial's tips on the special pieces (the seed bomb, the lightnings).
const int SPECIAL_TIPS[] = {21, 22, 23, 24};
bool specialTipUp() {
    const cCommonHelpTip* tip = shown<cCommonHelpTip>();
    return tip && std::count(std::begin(SPECIAL_TIPS), std::end(SPECIAL_TIPS), tip->getTipId());
}
// Over the results the level's end brought, nothing under them held the press of the move; they
// answer the first click on their Continue; the special piece's tip they took away is not marked
// shown, so it comes again.
void resultsAnswerAndTheTipComesAgain(Session& session) {
    EXPECT_FALSE(cellSelected()) << "a cell of the board is selected under the results";
    EXPECT_TRUE(pressedButtons().empty()) << "a button is held down under the results";
    for (int id : SPECIAL_TIPS)
        EXPECT_FALSE(cTutorialManager::getInstance()->isTipShown(id)) << "tip " << id << " is marked shown";
    cSprite* next = ready(session, RESULTS_CONTINUE);
    ASSERT_NE(next, nullptr) << "in view: " << inView();
    const cVector2 at = next->getPosition();
    session.ui.moveTo(at.x, at.y);
    session.ui.step();
    session.ui.press();
    session.ui.step();
    session.ui.release();
    session.ui.step();
    EXPECT_TRUE(settle(session)) << "in view: " << inView();
    EXPECT_EQ(inView().rfind("map", 0), 0u) << "the results did not answer the first click; in view: " << inView();
}

// clang-format off
const Row ROWS[] = {
    // The start: the logos, the loading.
    {"LogoClickToTheNextLogo",   LOGOS,                                       ANYWHERE,      "logo", "loading", "loading", "loading"},
    {"LastLogoToLoading",        LOGOS + Path{ANYWHERE},                      ANYWHERE,      "loading"},
    {"LoadingKeyToMenu",         LOADED,                                      key("Space", Platform::KEY_SPACE), "menu", "exit", "", "menu"},
    {"FirstLoadingKeyToNewPlayer", FIRST_TO_LOADED,                           key("Space", Platform::KEY_SPACE), "new-player"},
    {"LoadingEscapeToMenu",      LOADED,                                      ESCAPE,        "menu", "exit", "", "exit"},
    // The front end.
    {"MenuToOptions",            MENU,                                        MENU_OPTIONS,  "options"},
    {"OptionsOkToMenu",          MENU + Path{MENU_OPTIONS},                   OPTIONS_OK,    "menu"},
    {"MenuToAwards",             MENU,                                        MENU_AWARDS,   "awards", "menu"},
    {"AwardsBackToMenu",         MENU + Path{MENU_AWARDS},                    AWARDS_BACK,   "menu"},
    {"MenuToCredits",            MENU,                                        MENU_CREDITS,  "credits"},
    {"CreditsBackToMenu",        MENU + Path{MENU_CREDITS},                   CREDITS_BACK,  "menu"},
    {"MenuExitAsks",             MENU,                                        MENU_EXIT,     "exit"},
    {"MenuEscapeAsks",           MENU,                                        ESCAPE,        "exit"},
    {"ExitNoToMenu",             MENU + Path{MENU_EXIT},                      EXIT_NO,       "menu"},
    {"MenuToPlayers",            MENU,                                        MENU_PLAYER,   "players", "menu", "menu"},
    {"PlayersExitToMenu",        MENU + Path{MENU_PLAYER},                    PLAYERS_EXIT,  "menu"},
    {"PlayersDeleteAsks",        MENU + Path{MENU_PLAYER},                    PLAYERS_DELETE, "question", "players", "players"},
    {"DeleteNoToPlayers",        MENU + Path{MENU_PLAYER, PLAYERS_DELETE},    DELETE_NO,     "players", "menu", "menu"},
    {"DeleteEscapeToPlayers",    MENU + Path{MENU_PLAYER, PLAYERS_DELETE},    ESCAPE,        "players", "menu", "menu", "menu"},
    {"NewPlayerOkToMenu",        FIRST + Path{NAME_BOX, NAME},                NEW_PLAYER_OK, "menu"},
    {"NewPlayerEnterToMenu",     FIRST + Path{NAME_BOX, NAME},                key("Enter", Platform::KEY_ENTER), "menu"},
    {"PlayToTheLevel",           MENU,                                        MENU_PLAY,     "board"},
    {"PlayToTheSavedLevelsMap",  SAVED,                                       MENU_PLAY,     "map yes/no"},
    {"SavedLevelNoToMap",        SAVED + Path{MENU_PLAY},                     PROMPT_NO,     "map"},
    {"SavedLevelYesToTheLevel",  SAVED + Path{MENU_PLAY},                     PROMPT_YES,    "board"},
    // A level and its pause menu.
    {"EscapeToPause",            BOARD,                                       ESCAPE,        "board pause", "board", "board", "board"},
    {"MenuButtonToPause",        BOARD,                                       BOARD_MENU,    "board pause", "board", "board"},
    {"PauseResumeToLevel",       BOARD + Path{ESCAPE},                        PAUSE_RESUME,  "board"},
    {"PauseEscapeToLevel",       BOARD + Path{ESCAPE},                        ESCAPE,        "board"},
    {"PauseTutorialToLevel",     BOARD + Path{ESCAPE},                        PAUSE_TUTORIAL, "board"},
    {"PauseToOptions",           BOARD + Path{ESCAPE},                        PAUSE_OPTIONS, "board options"},
    {"PauseOptionsOkToPause",    BOARD + Path{ESCAPE, PAUSE_OPTIONS},         OPTIONS_OK,    "board pause"},
    {"PauseToAwards",            BOARD + Path{ESCAPE},                        PAUSE_AWARDS,  "board awards", "board pause"},
    {"PauseAwardsBackToPause",   BOARD + Path{ESCAPE, PAUSE_AWARDS},          AWARDS_BACK,   "board pause"},
    {"PauseReplayAsks",          BOARD + Path{ESCAPE},                        PAUSE_REPLAY,  "board yes/no", "board pause", "board"},
    {"ReplayNoToPause",          BOARD + Path{ESCAPE, PAUSE_REPLAY},          QUESTION_NO,   "board pause"},
    {"ReplayYesToTheLevel",      BOARD + Path{ESCAPE, PAUSE_REPLAY},          QUESTION_YES,  "board"},
    {"PauseMainMenuAsks",        BOARD + Path{ESCAPE},                        PAUSE_MAIN_MENU, "board yes/no", "board pause", "menu"},
    {"MainMenuYesToMenu",        BOARD + Path{ESCAPE, PAUSE_MAIN_MENU},       QUESTION_YES,  "menu"},
    {"PauseMapAsks",             BOARD + Path{ESCAPE},                        PAUSE_MAP,     "board yes/no", "board pause", "map"},
    {"MapYesToMap",              BOARD + Path{ESCAPE, PAUSE_MAP},             QUESTION_YES,  "map"},
    {"TipOverTheLevel",          BOARD,                                       A_TIP,         "board tip"},
    {"TipOkToLevel",             BOARD + Path{A_TIP},                         TIP_OK,        "board"},
    {"CrateTipOkToTheFirstLevel", NEWCOMER,                                   TIP_OK,        "board"},
    // Escape before the level has ended pauses it, after that nothing.
    {"FirstSpecialWinsTheFirstLevel", newcomerUpToTheSpecialThatWins(),     THE_SPECIAL_THAT_WINS, "board results", "board pause|board results", "", "", specialTipUp, resultsAnswerAndTheTipComesAgain},
    {"LevelWonToResults",        BOARD,                                       LEVEL_WON,     "board results"},
    {"ResultsContinueToMap",     BOARD + Path{LEVEL_WON},                     RESULTS_CONTINUE, "map"},
    {"ResultsReplayToTheLevel",  BOARD + Path{LEVEL_WON},                     RESULTS_REPLAY, "board"},
    // The map.
    {"MapToTheNextLevel",        MAP,                                         MAP_NEXT,      "board"},
    {"MapToMenu",                MAP,                                         MAP_MENU,      "menu"},
    {"ActionTipOverTheMap",      MAP,                                         AN_ACTION_TIP, "map action-tip"},
    {"ActionTipShowAllToMap",    MAP + Path{AN_ACTION_TIP},                   SHOW_ALL,      "map"},
    {"MapLookAsks",              MAP + Path{RICH, MAP_OFFER},                 MAP_LOOK,      "map build?", "map", "map"},
    {"BuildNoToMap",             MAP + Path{RICH, MAP_OFFER, MAP_LOOK},       BUILD_NO,      "map"},
    {"BuildYesToMap",            MAP + Path{RICH, MAP_OFFER, MAP_LOOK},       BUILD_YES,     "map"},
};
// clang-format on

class InputDuringTransitionsTest : public ::testing::TestWithParam<Row> {
protected:
    enum eInput { INPUT_ESCAPE, INPUT_ENTER, INPUT_AGAIN };

    // The act: a click (press and release, the release taken in the last frame run) or a key.
    // One frame; with probes, the first key or button event of it reaches only what may take it.
    static void frame(Session& session, Probes* probes) {
        if (!probes) {
            session.ui.step();
            return;
        }
        probes->cover();
        const std::set<const cWidget*> may = layersThatMayTakeAPress();
        // Named now: a layer may be deleted in the frame.
        const std::string mayNames = names(may);
        heard().clear();
        events().clear();
        session.ui.step();
        for (const Heard& taken : heard())
            if (!events().empty() && taken.event == events().front() && !may.count(taken.layer))
                ADD_FAILURE() << "the " << taken.name << " took input while " << mayNames << " could";
    }
    static std::string names(const std::set<const cWidget*>& layers) {
        std::string text;
        for (const cWidget* layer : layers)
            text += (text.empty() ? "" : ", ") + layerName(layer);
        return text.empty() ? "nothing" : text;
    }
    static void clickAt(Session& session, const cVector2& at, Probes* probes) {
        session.ui.moveTo(at.x, at.y);
        frame(session, probes);
        session.ui.press();
        frame(session, probes);
        session.ui.release();
        frame(session, probes);
    }
    static void perform(Session& session, const Action& action, cVector2& clickedAt, Probes* probes = nullptr) {
        clickedAt = cVector2(512, 384);
        if (action.move) {
            cVector2 from, to;
            ASSERT_TRUE(nextMove(session, action.move, from, to)) << "no move to make; in view: " << inView();
            drag(session, from, to, [&] { frame(session, probes); });
            clickedAt = to;
        } else if (action.call) {
            action.call();
            session.ui.step();
        } else if (action.text) {
            session.ui.type(action.text);
            session.ui.step();
        } else if (action.name == ANYWHERE.name) {
            clickAt(session, clickedAt, probes);
        } else if (action.target) {
            cSprite* target = ready(session, action);
            ASSERT_NE(target, nullptr) << action.name << " is not there to be clicked; in view: " << inView();
            clickedAt = target->getPosition();
            clickAt(session, clickedAt, probes);
        } else {
            session.ui.tapKey(action.key);
            frame(session, probes);
        }
    }
    static bool loadingDone() {
        const cLoadingScreen* loading = shown<cLoadingScreen>();
        return loading && loading->isFinished();
    }
    // The game up to the row's start, everything settled, with the engine generator seeded so (0:
    // the time); reached is false when a stretch of play never came to what it plays for.
    void start(Session& session, const Row& row, uint32_t seed, bool& reached) {
        reached = false;
        if (startsWith(row, FIRST_START)) {
            if (seed)
                RandomDraw::pinSeed(seed);
            session.create();
            for (int tries = 0; tries < 40 && !newPlayer(); ++tries) {
                session.ui.run(0.5f);
                session.ui.tapKey(Platform::KEY_SPACE);
            }
        } else if (startsWith(row, TO_LOADED) || startsWith(row, FIRST_LOADED)) {
            session.create();
            for (int frame = 0; frame < 2000 && !loadingDone(); ++frame)
                session.ui.step();
        } else if (startsWith(row, WITH_LOGOS)) {
            session.create();
        } else {
            ASSERT_NE(session.startToMenu(), nullptr);
            // No tip comes by itself: each would hold the screen at its own moment.
            for (int id = 0; id < cTutorialManager::TIP_COUNT; ++id)
                cTutorialManager::getInstance()->setTipShown(id);
        }
        ASSERT_TRUE(settle(session)) << "in view: " << inView();
        cVector2 at;
        for (size_t step = startsOwnWay(row) ? 1 : 0; step < row.start.size(); ++step) {
            if (row.start[step].play && !row.start[step].play(session))
                return;
            if (!row.start[step].play)
                perform(session, row.start[step], at);
            ASSERT_TRUE(settle(session)) << "after " << row.start[step].name << ", in view: " << inView();
        }
        reached = true;
    }
    // The input, as a player makes it: the key tapped within a frame, the second click of a double
    // click with the cursor still where the first one was (where nothing was clicked, in the middle
    // of the screen).
    static void deliver(Session& session, eInput input, const Action& act, const cVector2& clickedAt, Probes& probes) {
        if (input == INPUT_ESCAPE || input == INPUT_ENTER || (!act.target && act.key)) {
            session.ui.tapKey(input == INPUT_ESCAPE  ? Platform::KEY_ESCAPE
                              : input == INPUT_ENTER ? Platform::KEY_ENTER
                                                     : act.key);
            frame(session, &probes);
            return;
        }
        const std::set<const Engine::cButton*> before = pressedButtons();
        const std::set<const cWidget*> mayTake = layersThatMayTakeAPress();
        session.ui.moveTo(clickedAt.x, clickedAt.y);
        session.ui.press();
        frame(session, &probes);
        for (const Engine::cButton* pressed : pressedButtons()) {
            const cWidget* layer = Engine::InputFront::layerOf(pressed);
            if (!before.count(pressed) && layer) {
                EXPECT_TRUE(mayTake.count(layer)) << "a button of " << layerName(layer) << " took the press";
            }
        }
        EXPECT_TRUE(!cellSelected() || mayTake.count(board())) << "a cell of the board took the press";
        session.ui.release();
        frame(session, &probes);
        EXPECT_TRUE(!cellSelected() || mayTake.count(board())) << "a cell of the board took the release";
    }
    // What a press may reach now: the screen or dialog in view over every other (unless it leaves)
    // and the tips over it that leave it its input; nothing while the switch's cover is up.
    static std::set<const cWidget*> layersThatMayTakeAPress() {
        std::set<const cWidget*> may;
        if (Session::switching())
            return may;
        std::vector<cWidget*> layers = Engine::InputFront::layers();
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            const int kind = (*it)->getInputLayer();
            if (kind != Engine::INPUT_LAYER_OVERLAY && kind != Engine::INPUT_LAYER_SCREEN &&
                kind != Engine::INPUT_LAYER_DIALOG)
                continue;
            if (!leaving(*it))
                may.insert(*it);
            // A screen or dialog, even one that leaves, holds what lies under it.
            if (kind != Engine::INPUT_LAYER_OVERLAY)
                break;
        }
        return may;
    }
};

TEST_P(InputDuringTransitionsTest, KeysAndASecondClickDuringTheChangeReachOnlyTheScreenInFront) {
    const Row& row = GetParam();
    struct Unpin {
        ~Unpin() { RandomDraw::pinSeed(std::nullopt); }
    } unpin;
    // The frames of the change, counted without input: while what goes fades out or the cover is
    // up, or (when nothing goes) while what comes fades in.
    int frames = 0;
    // A row whose start tries seeds takes the first that comes to its act, for every run.
    const uint32_t seeds = row.start.empty() ? 0 : row.start.front().seeds;
    uint32_t seed = 0;
    for (bool reached = false; !reached;) {
        if (seeds) {
            ++seed;
            ASSERT_LE(seed, seeds) << "no seed brought the row to its act";
        }
        Session session(startsWith(row, WITH_LOGOS), !isFirstStart(row));
        session.startRecording();
        start(session, row, seed, reached);
        if (HasFatalFailure())
            return;
        if (!reached) {
            ASSERT_NE(seeds, 0u) << "the row's start never came to its act";
            continue;
        }
        Probes probes;
        cVector2 at;
        perform(session, row.act, at, &probes);
        const bool goes = changing();
        bool held = !row.during;
        while ((goes ? changing() : !settled()) && frames < 2000) {
            session.ui.step();
            held = held || row.during();
            ++frames;
        }
        ASSERT_TRUE(settle(session)) << "in view: " << inView();
        ASSERT_EQ(inView(), row.after) << "without input";
        EXPECT_TRUE(held) << "what the row is about never came during the change";
        if (row.then)
            row.then(session);
    }
    const char* inputNames[] = {"Escape", "Enter", "again"};
    const char* takenBy[] = {row.afterEscape, row.afterEnter, row.afterAgain};
    // At the start, in the middle and at the end of the change (the input's last event in its
    // last frame).
    const int moments[] = {0, frames / 2, std::max(0, frames - 2)};
    const char* momentNames[] = {"start", "middle", "end"};
    for (int input = 0; input < 3; ++input)
        for (int moment = 0; moment < 3; ++moment) {
            SCOPED_TRACE(std::string(inputNames[input]) + " at the " + momentNames[moment] + " of " +
                         std::to_string(frames) + " frames");
            if (moment > 0 && moments[moment] == moments[moment - 1])
                continue;
            Session session(startsWith(row, WITH_LOGOS), !isFirstStart(row));
            session.startRecording();
            bool reached = false;
            start(session, row, seed, reached);
            if (HasFatalFailure())
                return;
            ASSERT_TRUE(reached) << "seed " << seed << " no longer brings the row to its act";
            Probes probes;
            cVector2 at;
            perform(session, row.act, at, &probes);
            session.ui.steps(moments[moment]);
            deliver(session, eInput(input), row.act, at, probes);
            ASSERT_TRUE(settle(session)) << "in view: " << inView();
            EXPECT_FALSE(windowClosed());
            EXPECT_PRED2(oneOf, inView(), expected(row, takenBy[input]));
            EXPECT_TRUE(Engine::InputFront::takesInput(Engine::InputFront::front()));
            // A double click on a closing button changes nothing under it.
            if (input == INPUT_AGAIN && row.act.target && !*row.afterAgain) {
                EXPECT_FALSE(cellSelected()) << "the second click selected a cell under what it closed";
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Rows, InputDuringTransitionsTest, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// Every class that makes itself a screen, dialog or tip in the program's source, and every class
// derived from one, is named; every name but the unreached ones is in view after some row.
TEST(InputDuringTransitionsTable, NamesEveryScreenDialogAndTipAndReachesEachName) {
    namespace fs = std::filesystem;
    std::set<std::string> layers;
    std::map<std::string, std::set<std::string>> derived;
    const std::regex constructor(R"(^(c\w+)::\1\()");
    const std::regex declaration(R"(class (c\w+)\s*:\s*([^{]*)\{)");
    const std::regex base(R"(public (?:Engine::)?(c\w+))");
    for (const char* folder : {"engine", "game", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(MEADOW_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            const std::string source = text.str();
            for (auto it = std::sregex_iterator(source.begin(), source.end(), declaration);
                 it != std::sregex_iterator(); ++it) {
                const std::string bases = (*it)[2];
                for (auto b = std::sregex_iterator(bases.begin(), bases.end(), base); b != std::sregex_iterator(); ++b)
                    derived[(*b)[1]].insert((*it)[1]);
            }
            std::istringstream lines(source);
            std::string line, inside;
            std::smatch found;
            while (std::getline(lines, line)) {
                if (std::regex_search(line, found, constructor))
                    inside = found[1];
                if (line.find("setInputLayer(") != std::string::npos &&
                    line.find("void cWidget::") == std::string::npos && !inside.empty())
                    layers.insert(inside);
            }
        }
    ASSERT_GE(layers.size(), 10u) << "the source was not read";
    for (std::vector<std::string> more(layers.begin(), layers.end()); !more.empty();) {
        const std::string next = more.back();
        more.pop_back();
        for (const std::string& child : derived[next])
            if (layers.insert(child).second)
                more.push_back(child);
    }
    const auto plain = [](const std::string& type) {
        const size_t colon = type.rfind(':');
        return colon == std::string::npos ? type : type.substr(colon + 1);
    };
    for (const std::string& layer : layers) {
        const bool named =
            std::any_of(std::begin(NAMES), std::end(NAMES), [&](const Named& n) { return plain(n.type) == layer; });
        const bool base = std::find(std::begin(BASES), std::end(BASES), layer) != std::end(BASES);
        EXPECT_TRUE(named || base) << layer << " is a screen, dialog or tip the table does not name";
    }
    for (const Named& named : NAMES) {
        if (std::find_if(std::begin(UNREACHED), std::end(UNREACHED),
                         [&](const char* name) { return std::string(name) == named.name; }) != std::end(UNREACHED))
            continue;
        const bool reached = std::any_of(std::begin(ROWS), std::end(ROWS), [&](const Row& row) {
            for (const char* after : {row.after, row.afterEscape, row.afterEnter, row.afterAgain}) {
                std::string spaced(after);
                std::replace(spaced.begin(), spaced.end(), '|', ' ');
                std::istringstream names(spaced);
                std::string name;
                while (names >> name)
                    if (name == named.name)
                        return true;
            }
            return false;
        });
        EXPECT_TRUE(reached) << named.name << " (" << named.type << ") is in view after no row";
    }
}

} // namespace
