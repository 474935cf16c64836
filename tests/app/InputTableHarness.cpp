#include "tests/app/InputTableHarness.h"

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
#include "game/shell/ActionQueue.h"
#include "game/shell/ActionTip.h"
#include "game/shell/AwardTipDlg.h"
#include "game/shell/Credits.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/GameMenuDlg.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/Options.h"
#include "game/shell/YesNoFrame.h"

#include "tests/app/EndToEndPlayer.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <typeinfo>

namespace InputTable {

namespace {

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

} // namespace

const std::vector<Named>& namedLayers() {
    static const std::vector<Named> named(std::begin(NAMES), std::end(NAMES));
    return named;
}

std::string layerName(const cWidget* layer) {
    for (const Named& named : NAMES)
        if (named.is(layer))
            return named.name;
    return "unnamed";
}

namespace {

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

} // namespace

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

std::string scene() {
    std::string text = inView();
    for (const cWidget* layer : layersInView()) {
        if (const auto* logo = dynamic_cast<const cLogoScreen*>(layer))
            text += ", logo picture " + std::to_string(logo->getLogoIndex());
        if (const auto* map = dynamic_cast<const cDevelopmentView*>(layer))
            text += map->isInterfaceHidden() ? ", map interface slid out" : "";
    }
    return text;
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

namespace {

// What the probes heard, and the events of the frame. A probe listens after every other listener
// of its layer: the program's act on the event, a dialog that closes, may change who takes its rest.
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

} // namespace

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

Probes::Probes() {
    m_all.addKey(Engine::INPUT_ANY, onEvent, nullptr);
}

void Probes::cover() {
    for (Engine::IFrameWidget* live : Engine::getLiveWidgets()) {
        auto* layer = dynamic_cast<cWidget*>(live);
        if (!layer || layer->getInputLayer() == Engine::INPUT_LAYER_NONE)
            continue;
        cProbe*& probe = m_probes[layer];
        if (!probe || !Engine::isWidgetAlive(probe) || probe->getParent() != layer)
            probe = new cProbe(layer);
    }
}

void Probes::onEvent(void*) {
    events().push_back(dispatched());
}

bool windowClosed() {
    Engine::cApplicationBase* application = Engine::getApplication();
    return application && application->getWindow() && application->getWindow()->isDestroyed();
}

// Every fade is over and the screens' own controls are ready: a level's board takes moves, the
// map's buttons and the results' buttons answer, the map's interface has done sliding.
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
        return map->getMainMenuButton()->isEnabled() && !map->getSlideQueue()->isRunning();
    if (names == "board results")
        return Session::board()->getResultsView()->getContinueButton()->isEnabled();
    return true;
}

// Runs frames until every fade is over; false when that takes too long.
bool settle(Session& session, float seconds) {
    for (float t = 0; t < seconds; t += TestSupport::UiHarness::FRAME_TIME) {
        if (settled())
            return true;
        session.ui.step();
    }
    return settled();
}
// The board takes a move: nothing moves on it, nothing lies over it.
bool boardAtRest() {
    return inView() == "board" && EndToEnd::boardTakesMoves(Session::board());
}

// ---- A player on the board ----

namespace {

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

} // namespace

// The swap that makes a special piece and ends the level at once.
bool specialThatWins(cMeadowModel& model, int32_t& row1, int32_t& column1, int32_t& row2, int32_t& column2) {
    for (const Swap& swap : swapsOnTheBoard(model))
        if (swap.special && swap.left == 0) {
            row1 = swap.row1, column1 = swap.column1, row2 = swap.row2, column2 = swap.column2;
            return true;
        }
    return false;
}

// Where the chosen move starts and ends on the screen, once the board has been at rest a few
// frames.
bool nextMove(Session& session, Choice choice, cVector2& from, cVector2& to) {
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

// The button, once its screen takes input and it has come to rest.
cSprite* ready(Session& session, const std::function<cSprite*()>& button) {
    cSprite* target = nullptr;
    cVector2 at(-1, -1);
    for (int frame = 0; frame < 200; ++frame) {
        target = button();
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

namespace {

std::string names(const std::set<const cWidget*>& layers) {
    std::string text;
    for (const cWidget* layer : layers)
        text += (text.empty() ? "" : ", ") + layerName(layer);
    return text.empty() ? "nothing" : text;
}

} // namespace

// One frame; with probes, the first key or button event of it reaches only what may take it.
void frame(Session& session, Probes* probes) {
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
void clickAt(Session& session, const cVector2& at, Probes* probes) {
    session.ui.moveTo(at.x, at.y);
    frame(session, probes);
    session.ui.press();
    frame(session, probes);
    session.ui.release();
    frame(session, probes);
}
// What a press may reach now: the screen or dialog in view over every other (unless it leaves)
// and the tips over it that leave it its input; nothing while the switch's cover is up.
std::set<const cWidget*> layersThatMayTakeAPress() {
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

} // namespace InputTable
