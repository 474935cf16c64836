/*
 * Drives a whole game run in the test harness the way a player would, for end-to-end tests.
 * GameRun copies the data folder into the harness (leaving out paths by prefix and swapping in
 * replaced contents), points the game at a user folder, starts and wires the game, and takes it
 * all down again in its destructor. ScriptedPlayer moves frame by frame through the harness,
 * clicking and dragging like a mouse. It closes help tips and the awards board as they appear, and
 * waits on predicates that say which screen currently takes input. On top of these sit steps such
 * as reaching the front end, creating a player, playing moves chosen by the greedy player, buying
 * upgrades and quitting, while describe and describeBoard turn the live state into text for
 * failure messages.
 */
#include "tests/app/EndToEndPlayer.h"

#include "app/GameWiring.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/NewUserDialog.h"
#include "engine/gui/TextButton.h"
#include "engine/media/SoundDecoder.h"
#include "engine/platform/Window.h"
#include "game/development/ConfirmVariantDlg.h"
#include "game/development/DevelopmentView.h"
#include "game/development/MapScreen.h"
#include "game/development/UpgradeButton.h"
#include "game/development/UpgradeButtonsPanel.h"
#include "game/level/MeadowView.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/level/field/NoMovesPanel.h"
#include "game/level/results/AchievementsView.h"
#include "game/model/CellModel.h"
#include "game/model/GreedyPlayer.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowModel.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/VehiclesFeature.h"
#include "game/shell/AwardTipDlg.h"
#include "game/shell/CommonHelpTip.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/FrontEnd.h"
#include "game/shell/GameMenuDlg.h"
#include "game/shell/GameStart.h"
#include "game/shell/MainMenu.h"
#include "game/shell/ScreenSwitcher.h"
#include "game/shell/TutorialManager.h"
#include "game/shell/TweenSprite.h"
#include "game/shell/YesNoFrame.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

using Engine::cVector2;

namespace EndToEnd {

namespace {

// On show, enabled, and its screen takes input (nothing lies over it or fades out over it).
bool usable(const Engine::cWidget* widget) {
    // The null check and the liveness check come first, so no member is ever called on a widget
    // that is missing or already deleted.
    return widget && Engine::isWidgetAlive(widget) && widget->isVisible() && widget->isEnabled() &&
           Engine::InputFront::takesInput(widget);
}

} // namespace

// While any screen switcher is alive, no screen counts as shown, so waits go on until the switch
// is over.
bool switching() {
    for (Engine::IFrameWidget* widget : Engine::getLiveWidgets())
        if (dynamic_cast<cScreenSwitcher*>(widget))
            return true;
    return false;
}

// The greedy player is asked first; only when it finds nothing does the model's own search supply
// a move, whose vectors hold the row in x and the column in y. A negative x in either means no
// move, even when the search reports success.
bool chooseAnyMove(cMeadowModel& model, int32_t& row1, int32_t& column1, int32_t& row2, int32_t& column2) {
    if (cGreedyPlayer::chooseMove(model, row1, column1, row2, column2))
        return true;
    cVector2 first(-1, -1), second(-1, -1);
    if (!model.findPossibleMove(first, second) || first.x < 0 || second.x < 0)
        return false;
    row1 = int32_t(first.x);
    column1 = int32_t(first.y);
    row2 = int32_t(second.x);
    column2 = int32_t(second.y);
    return true;
}

double heardMismatch(TestSupport::UiHarness& ui, const std::string& path, bool firstPull) {
    // The path is relative to the data folder, e.g. "sounds/x.ogg".
    Engine::cFile file(std::string(MEADOW_DATA_DIR) + "/" + path, Engine::GENERIC_READ, Engine::OPEN_EXISTING);
    const Engine::cSoundBuffer sound = Engine::cSoundDecoder::decode(file);
    const std::vector<int16_t>& pcm = sound.getFrames();
    // The pulls one after another, as a sound card would have played them.
    std::vector<int16_t> heard;
    // Each start is a sample offset where a pulled block began, and each is tried as the point
    // where the sound starts; with firstPull only the first block's offset (0) is tried.
    std::vector<size_t> starts;
    for (const std::vector<int16_t>& block : ui.heard()) {
        if (!firstPull || starts.empty())
            starts.push_back(heard.size());
        heard.insert(heard.end(), block.begin(), block.end());
    }
    // The sound in pieces of about 50 ms; the quiet ones (its tail) say little.
    const size_t piece = 4096;
    // Energy is the sum of squared samples per piece; the last piece may be shorter than the rest.
    std::vector<double> energy;
    for (size_t at = 0; at < pcm.size(); at += piece) {
        double sum = 0;
        for (size_t i = at; i < std::min(pcm.size(), at + piece); ++i)
            sum += double(pcm[i]) * pcm[i];
        energy.push_back(sum);
    }
    // Pieces under 5% of the loudest are skipped below; with a loudest of 1e10, a piece of 4e8 is
    // skipped because it is under 5e8.
    const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
    // 1e9 is also what comes back when no start has even one whole piece heard after it.
    double best = 1e9;
    for (size_t start : starts) {
        // A sound still playing when the pulls end is judged on its pieces heard so far.
        const size_t heardPieces = std::min(energy.size(), (heard.size() - start) / piece);
        if (heardPieces == 0)
            continue;
        double worst = 0;
        // Once this start is already worse than the best start so far, its remaining pieces are
        // not checked.
        for (size_t k = 0; k < heardPieces && worst < best; ++k) {
            if (energy[k] < loudest * 0.05)
                continue;
            double both = 0;
            for (size_t i = k * piece; i < std::min(pcm.size(), (k + 1) * piece); ++i)
                both += double(heard[start + i]) * pcm[i];
            worst = std::max(worst, std::fabs(both / energy[k] - 1.0));
        }
        best = std::min(best, worst);
    }
    // The result is the smallest worst-piece error over all starts: 0 means heard exactly as
    // decoded, 0.5 means some loud piece was off by half.
    return best;
}

// ---- GameRun ----

GameRun::GameRun(const std::string& userFolder, bool soundSystem, const std::vector<std::string>& leftOut,
                 float frameTime, const std::map<std::string, std::string>& replaced)
    : m_ui(std::make_unique<TestSupport::UiHarness>(frameTime)) {
    // The sound system is chosen before any file is written or the harness started.
    if (soundSystem)
        m_ui->useSoundSystem();
    const std::filesystem::path data(MEADOW_DATA_DIR);
    // Paths are relative to the data folder with forward slashes and are matched case-sensitively,
    // so the prefix "sounds/" leaves out "sounds/a.ogg" but not "Sounds/a.ogg". A name found in
    // replaced is written with those bytes instead of the file's.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        const std::string name = std::filesystem::relative(entry.path(), data).generic_string();
        if (entry.is_regular_file() && std::none_of(leftOut.begin(), leftOut.end(), [&](const std::string& prefix) {
                return name.compare(0, prefix.size(), prefix) == 0;
            }))
            m_ui->writeFile(name, replaced.count(name) ? replaced.at(name)
                                                       : TestSupport::readFileBytes(entry.path().string()));
    }
    // The harness names a user folder of its own; this run's is the one that outlives it.
    setenv("MEADOW_USER_DIR", userFolder.c_str(), 1);
    // The data files and the user folder are in place before the harness starts, then the game is
    // wired and created, in that order.
    m_ui->start();
    wireGame();
    onCreateGame(nullptr);
}

// Teardown runs the game's destroy path first, then deletes leftover root widgets, clears the
// front end's hooks, and drops the harness last.
GameRun::~GameRun() {
    // What the message loop does after the window closed, then the widgets the program's end
    // leaves to the application's sweep.
    onDestroyGame(nullptr);
    // An action group owns the tween runner it made as a root widget: the owners go first, and
    // the roots still alive after them.
    for (bool runners : {false, true}) {
        // Roots are live widgets with no parent; the first pass collects those that are not tween
        // sprites, the second only tween sprites.
        std::vector<Engine::cWidget*> roots;
        for (Engine::IFrameWidget* widget : Engine::getLiveWidgets())
            if (auto* root = dynamic_cast<Engine::cWidget*>(widget);
                root && !root->getParent() && runners == (dynamic_cast<cTweenSprite*>(root) != nullptr))
                roots.push_back(root);
        // Deleting one root can delete others in the same list, so each one is checked as alive
        // again before it is deleted.
        for (Engine::cWidget* root : roots)
            if (Engine::isWidgetAlive(root))
                delete root;
    }
    FrontEnd::clearHooks();
    m_ui.reset();
}

// True only when an application exists, it has a window, and that window is destroyed.
bool GameRun::windowClosed() const {
    Engine::cApplicationBase* application = Engine::getApplication();
    return application && application->getWindow() && application->getWindow()->isDestroyed();
}

// ---- ScriptedPlayer: frames and the mouse ----

bool ScriptedPlayer::closeTip() {
    // The click on a tip's OK button does not look for tips itself.
    static bool closing = false;
    // click() calls closeTip() itself, so while a tip's button is being clicked, this flag makes
    // the inner call return false.
    if (closing)
        return false;
    // At most one tip is closed per call: the first usable tip that is not already closing and
    // whose OK button takes input.
    for (Engine::IFrameWidget* widget : Engine::getLiveWidgets()) {
        auto* tip = dynamic_cast<cCommonHelpTip*>(widget);
        if (tip && usable(tip) && !tip->isClosing() && usable(tip->getOkButton())) {
            closing = true;
            click(tip->getOkButton());
            closing = false;
            ++m_tipsClosed;
            return true;
        }
    }
    // A click on the award that slides in over the board opens the awards board: read, closed.
    cAwardTipDlg* awards = cAwardTipDlg::getInstance();
    // An awards board that is already fading out is left alone, so its return button is never
    // clicked twice.
    if (awards && usable(awards) && awards->getState() != Engine::cFader::FADER_HIDING &&
        usable(awards->getReturnButton())) {
        closing = true;
        click(awards->getReturnButton());
        closing = false;
        ++m_awardsClosed;
        return true;
    }
    return false;
}

// After a tip or the awards board is closed, two more frames let it go away before the caller
// looks again.
void ScriptedPlayer::step() {
    m_ui.step();
    if (closeTip())
        m_ui.steps(2);
}

// Time is counted in frame time, not wall-clock time: with 1 second and frames of 1/60 s, the loop
// runs about 60 steps. The condition is tested before every frame and once more at the end, and a
// closed window ends the wait with false.
bool ScriptedPlayer::runUntil(const std::function<bool()>& condition, float seconds) {
    for (float t = 0; t < seconds; t += m_ui.frameTime()) {
        if (condition())
            return true;
        if (m_run.windowClosed())
            return false;
        step();
    }
    return condition();
}

void ScriptedPlayer::click(const Engine::cSprite* widget) {
    // Dialogs slide their buttons in: the click goes where the button has come to rest.
    cVector2 at = widget->getPosition();
    // The loop waits until the position stays the same across two frames, for at most 40 frames,
    // and then clicks the last position seen. If the widget dies in the meantime, there is no
    // click at all.
    for (int frame = 0; frame < 40; ++frame) {
        m_ui.step();
        if (!Engine::isWidgetAlive(widget))
            return;
        if (widget->getPosition().x == at.x && widget->getPosition().y == at.y)
            break;
        at = widget->getPosition();
    }
    click(at);
}

// Moving, pressing and releasing each take a frame of their own, so the game sees hover, press and
// release as separate events.
void ScriptedPlayer::click(const cVector2& at) {
    m_ui.moveTo(at.x, at.y);
    m_ui.step();
    // A tip that has just come up holds the screen: it is read first, as a player would.
    if (closeTip()) {
        m_ui.steps(2);
        m_ui.moveTo(at.x, at.y);
        m_ui.step();
    }
    m_ui.press();
    m_ui.step();
    m_ui.release();
    m_ui.step();
}

// The drag is one move from the first point to the second inside a single pressed frame.
void ScriptedPlayer::drag(const cVector2& from, const cVector2& to) {
    m_ui.moveTo(from.x, from.y);
    m_ui.step();
    m_ui.press();
    m_ui.step();
    m_ui.moveTo(to.x, to.y);
    m_ui.step();
    m_ui.release();
    m_ui.step();
}

// ---- The front end ----

bool ScriptedPlayer::newPlayerDialogShown() const {
    Engine::cNewUserDialog* dialog = Engine::getNewUserDialog();
    return dialog && usable(dialog) && !switching();
}

bool ScriptedPlayer::menuShown() const {
    cMainMenu* menu = getMainMenu();
    return menu && usable(menu) && usable(menu->getStartButton()) && !switching();
}

// Each round waits one second of frame time for the new-player dialog or the menu, then clicks at
// (512, 384); this makes about as many rounds as there are seconds.
bool ScriptedPlayer::reachFrontEnd(float seconds) {
    // The logos and the loading screen each go on a click once they allow it.
    for (float t = 0; t < seconds; t += 1.0f) {
        if (runUntil([&] { return newPlayerDialogShown() || menuShown(); }, 1.0f))
            return true;
        click(cVector2(512, 384));
    }
    return false;
}

bool ScriptedPlayer::createPlayer(const std::wstring& name) {
    if (!runUntil([&] { return newPlayerDialogShown(); }))
        return false;
    Engine::cNewUserDialog* dialog = Engine::getNewUserDialog();
    // The name field is clicked first to give it focus before the name is typed.
    click(dialog->getNameEdit());
    m_ui.type(name);
    m_ui.step();
    click(dialog->getOkButton());
    return runUntil([&] { return menuShown(); });
}

// ---- The map ----

cMapScreen* ScriptedPlayer::map() const {
    return dynamic_cast<cMapScreen*>(FrontEnd::getMap());
}

cDevelopmentView* ScriptedPlayer::mapView() const {
    return map() ? map()->getView() : nullptr;
}

bool ScriptedPlayer::mapShown() const {
    cDevelopmentView* view = mapView();
    // The map counts as shown only with a model loaded and no level screen open over it.
    return view && view->isVisible() && view->getModel() && !view->getLevelScreen() &&
           usable(view->getMainMenuButton()) && !switching();
}

bool ScriptedPlayer::savedLevelOffered() const {
    cDevelopmentView* view = mapView();
    return view && view->getSavedLevelPrompt() && usable(view->getSavedLevelPrompt()->getYesButton()) && !switching();
}

bool ScriptedPlayer::startFromMenu() {
    if (!runUntil([&] { return menuShown(); }))
        return false;
    click(getMainMenu()->getStartButton());
    // Start can lead to a ready board, a prompt about a saved level, or the map, so any of the
    // three ends the wait.
    return runUntil([&] { return boardReady() || savedLevelOffered() || mapShown(); }, 30.0f);
}

bool ScriptedPlayer::answerSavedLevel(bool resume) {
    if (!runUntil([&] { return savedLevelOffered(); }))
        return false;
    cYesNoFrame* prompt = mapView()->getSavedLevelPrompt();
    click(resume ? prompt->getYesButton() : prompt->getNoButton());
    // Yes resumes the saved level and should give a board; no should bring back the map.
    return runUntil([&] { return resume ? boardReady() : mapShown(); }, 30.0f);
}

// ---- The board ----

cMeadowView* ScriptedPlayer::board() const {
    cDevelopmentView* view = mapView();
    auto* board = view ? dynamic_cast<cMeadowView*>(view->getLevelScreen()) : nullptr;
    // A level screen that is closed or already deleted counts as no board.
    return board && !board->isClosed() && Engine::isWidgetAlive(board) ? board : nullptr;
}

bool ScriptedPlayer::boardReady() const {
    return boardTakesMoves(board());
}

// The board takes moves only when the view is shown, enabled and not switching, the field and
// controller are neither locked nor busy, no mix is running, and every piece is idle or hidden.
bool boardTakesMoves(cMeadowView* view) {
    if (!view || !view->isVisible() || !view->isEnabled() || switching() || !view->getFieldView())
        return false;
    cMeadowFieldView* field = view->getFieldView();
    cMeadowController* controller = view->getController();
    if (field->isInputLocked() || field->isBusy() || !controller || controller->isInputLocked() || view->isMixRunning())
        return false;
    // Under the no-moves panel the board is about to mix itself.
    for (Engine::IFrameWidget* widget : Engine::getLiveWidgets())
        if (dynamic_cast<cNoMovesPanel*>(widget))
            return false;
    cMeadowModel* model = view->getModel();
    for (int32_t row = 0; row < model->getRows(); ++row)
        for (int32_t column = 0; column < model->getColumns(); ++column)
            if (cMeadowObjectModel* piece = model->getObject(row, column))
                if (piece->getState() != cMeadowObjectModel::IDLE &&
                    piece->getState() != cMeadowObjectModel::HIDDEN_STATE)
                    return false;
    return true;
}

bool ScriptedPlayer::boardSettled() const {
    if (!boardReady())
        return false;
    // A cell a match left frozen still waits for its refill.
    cMeadowModel* model = board()->getModel();
    for (int32_t row = 0; row < model->getRows(); ++row)
        for (int32_t column = 0; column < model->getColumns(); ++column)
            if (cCellModel* cell = model->getCell(row, column); cell && cell->isFrozen())
                return false;
    return true;
}

bool ScriptedPlayer::waitForRest(float seconds) {
    // A swap takes a frame or two to start moving: the board must stay at rest a while, and
    // longer than the controller's beat, at which it takes the matches the last pieces to land
    // made. A player who moves before that meets another board, as fast as the frames come.
    cMeadowView* view = board();
    // Without a board or a model, the beat is 0, so four quiet checks are enough.
    const float beat = view && view->getModel() ? view->getModel()->m_updateTime : 0.0f;
    int32_t quiet = 0;
    return runUntil(
               [&] {
                   // quiet counts consecutive settled checks and drops to 0 on any unsettled one.
                   // With frames of 1/60 s and a beat of 0.1 s, (quiet − 1)/60 > 0.1 needs quiet ≥
                   // 8.
                   quiet = boardSettled() ? quiet + 1 : 0;
                   return (quiet >= 4 && float(quiet - 1) * m_ui.frameTime() > beat) || resultsShown();
               },
               seconds) &&
           boardReady();
}

bool ScriptedPlayer::resultsShown() const {
    cMeadowView* view = board();
    return view && view->getResultsView() && usable(view->getResultsView()) &&
           usable(view->getResultsView()->getContinueButton());
}

bool ScriptedPlayer::makeMove() {
    if (!waitForRest(30.0f))
        return false;
    // The extra idle frames play a hesitating player; the board must come to rest again after
    // them.
    if (m_idleFrames > 0) {
        for (int32_t frame = 0; frame < m_idleFrames; ++frame)
            step();
        if (!waitForRest(30.0f))
            return false;
    }
    cMeadowView* view = board();
    cMeadowModel* model = view->getModel();
    int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!chooseAnyMove(*model, r1, c1, r2, c2))
        return false;
    const auto& views = view->getObjectViews();
    const auto first = views.find(model->getObject(r1, c1));
    const auto second = views.find(model->getObject(r2, c2));
    // The views are keyed by the model's pieces; a piece with no view ends the move as failed.
    if (first == views.end() || second == views.end())
        return false;
    // The same piece twice is a bonus piece the player sets off by clicking it twice.
    if (first == second) {
        // Both clicks use the view's position, read afresh each time.
        click(first->second->getPosition());
        click(first->second->getPosition());
    } else {
        drag(first->second->getPosition(), second->second->getPosition());
    }
    // A swap the board took sets pieces moving.
    if (!runUntil([&] { return !boardReady() || resultsShown(); }, 1.0f))
        return false;
    // Only a move that set pieces moving or ended the level is counted.
    ++m_moves;
    return true;
}

// Up to moves attempts are made. A failed move waits for the board to mix itself or for the
// results; if neither comes, the run fails. Afterwards the results must come within 30 seconds.
bool ScriptedPlayer::playToResults(int32_t moves) {
    for (int32_t move = 0; move < moves; ++move) {
        if (resultsShown())
            return true;
        if (!makeMove()) {
            // No move now: the board mixes itself, or the level is ending.
            if (!runUntil([&] { return resultsShown() || boardReady(); }, 30.0f))
                return false;
        }
    }
    return runUntil([&] { return resultsShown(); }, 30.0f);
}

int32_t ScriptedPlayer::playMoves(int32_t moves) {
    int32_t made = 0;
    // Counting stops at the first move that fails or once results show, so the count can be below
    // moves.
    while (made < moves && !resultsShown() && makeMove())
        ++made;
    return made;
}

bool ScriptedPlayer::continueToMap() {
    // Results get up to 60 seconds, since the level may still be playing out its end.
    if (!runUntil([&] { return resultsShown(); }, 60.0f))
        return false;
    click(board()->getResultsView()->getContinueButton());
    return runUntil([&] { return mapShown(); }, 30.0f);
}

cUpgradeButton* ScriptedPlayer::affordableUpgrade() {
    if (!runUntil([&] { return mapShown(); }))
        return nullptr;
    cUpgradeButton* offer = nullptr;
    // The row is laid out as the map comes back.
    runUntil(
        [&] {
            // The first usable button that carries an upgrade is taken; the row may need a moment
            // to lay out after the map comes back.
            for (cUpgradeButton* button : mapView()->getUpgradePanel()->getButtons())
                if (usable(button) && button->getUpgrade()) {
                    offer = button;
                    return true;
                }
            return false;
        },
        1.0f);
    // Null when no button offered an upgrade within a second.
    return offer;
}

bool ScriptedPlayer::buyUpgrade() {
    cUpgradeButton* offer = affordableUpgrade();
    if (!offer)
        return false;
    cUpgradeButtonsPanel* panel = mapView()->getUpgradePanel();
    // Resource points of kind 1 (the ones describe labels as money) are read before the purchase;
    // the purchase counts as done only once they drop below this value.
    const int32_t before = mapView()->getModel()->getResourcePoints(1);
    click(offer);
    const auto asked = [&] { return panel->getConfirmDlg() && usable(panel->getConfirmDlg()->getYesButton()); };
    // A building with three looks spreads them first: the last look is taken.
    if (!runUntil(asked, 3.0f)) {
        cUpgradeButton* look = nullptr;
        // Every usable variant button is scanned, so look ends up as the last one.
        if (!runUntil(
                [&] {
                    for (cUpgradeButton* button : panel->getVariantButtons())
                        if (usable(button))
                            look = button;
                    return look != nullptr;
                },
                5.0f))
            return false;
        click(look);
        if (!runUntil(asked))
            return false;
    }
    click(panel->getConfirmDlg()->getYesButton());
    return runUntil([&] { return mapShown() && mapView()->getModel()->getResourcePoints(1) < before; });
}

bool ScriptedPlayer::playNextLevel() {
    // A tip coming up in the frame of the click holds the map: the player clicks again after it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!runUntil([&] { return mapShown() && usable(mapView()->getNextLevelButton()); }))
            return false;
        click(mapView()->getNextLevelButton());
        // Any sign that the click took (a ready board, a switch or a level screen) within 3
        // seconds commits to waiting for the board; otherwise the map is waited for again and
        // clicked again, up to three times.
        if (runUntil([&] { return boardReady() || switching() || mapView()->getLevelScreen(); }, 3.0f))
            return runUntil([&] { return boardReady(); }, 30.0f);
    }
    return false;
}

bool ScriptedPlayer::leaveLevelForMenu() {
    if (!runUntil([&] { return boardReady(); }, 30.0f))
        return false;
    click(board()->getGameMenuButton());
    // The pause dialog belongs to the map screen, not to the board.
    cGameMenuDlg* pause = map()->getGameMenu();
    if (!runUntil([&] { return usable(pause) && usable(pause->getMainMenuButton()); }))
        return false;
    click(pause->getMainMenuButton());
    if (!runUntil([&] { return pause->getQuestion() && usable(pause->getQuestion()->getYesButton()); }))
        return false;
    click(pause->getQuestion()->getYesButton());
    // Leaving counts as done only when the menu is shown and the map's model has been cleared.
    return runUntil([&] { return menuShown() && mapView() && !mapView()->getModel(); }, 30.0f);
}

bool ScriptedPlayer::leaveMapForMenu() {
    if (!runUntil([&] { return mapShown(); }))
        return false;
    click(mapView()->getMainMenuButton());
    return runUntil([&] { return menuShown() && !mapView()->getModel(); }, 30.0f);
}

bool ScriptedPlayer::quit() {
    if (!runUntil([&] { return menuShown(); }))
        return false;
    // The exit dialog is found among the live widgets, since only one whose yes button takes input
    // is accepted.
    click(getMainMenu()->getExitButton());
    cExitDialog* dialog = nullptr;
    if (!runUntil(
            [&] {
                for (Engine::IFrameWidget* widget : Engine::getLiveWidgets())
                    if (auto* exit = dynamic_cast<cExitDialog*>(widget); exit && usable(exit->getYesButton()))
                        dialog = exit;
                return dialog != nullptr;
            },
            10.0f))
        return false;
    click(dialog->getYesButton());
    // Quitting succeeds only if the window is already closed right after the click's frames.
    return m_run.windowClosed();
}

std::string describeBoard(cMeadowModel& model) {
    // Per cell: '.' no cell, 'L' locks, 'W' wood or iron, 'T' a trigger, 'h' hidden, then '*'
    // when the cell is not enabled; then the piece's type, 'P' + type for a prize, '-' for none,
    // and '~' when the piece is not at rest.
    std::string text;
    // Rows are printed from the highest index down, so row 0 is the last line.
    for (int32_t row = model.getRows() - 1; row >= 0; --row) {
        for (int32_t column = 0; column < model.getColumns(); ++column) {
            cCellModel* cell = model.getCell(row, column);
            cMeadowObjectModel* piece = model.getObject(row, column);
            // The first matching test wins: a cell of type 2 that has locks prints "L", not "W".
            std::string code = !cell || cell->getType() == 0   ? "."
                               : cell->getLocks() > 0          ? "L"
                               : cell->getType() > 1           ? "W"
                               : cell->getTriggerNumber() > 0  ? "T"
                               : cell->getAwaitedTrigger() > 0 ? "h"
                                                               : " ";
            code += cell && !cell->isEnabled() ? "*" : "";
            if (piece) {
                code += (piece->getPrizeFlag() ? "P" : "") + std::to_string(piece->getType());
                code += piece->getState() != cMeadowObjectModel::IDLE ? "~" : "";
            } else {
                code += "-";
            }
            // Each cell is padded to seven characters, with at least one space: " 3" gets five
            // spaces, and a longer code gets just one.
            text += code + std::string(size_t(std::max<int>(1, 7 - int(code.size()))), ' ');
        }
        text += "\n";
    }
    // Each vehicle line gives its state, then for each slot the loaded count plus the count in
    // flight, over the count needed, and the slot's piece type.
    for (const auto& vehicle : model.getVehiclesFeature()->getVehicles()) {
        text += "vehicle state " + std::to_string(vehicle->getState()) + ":";
        for (const cVehicleSlotRecord& slot : vehicle->getSlots())
            text += " " + std::to_string(slot.loaded) + "+" + std::to_string(slot.inFlight) + "/" +
                    std::to_string(slot.needed) + " of " + std::to_string(slot.objectType);
        text += "\n";
    }
    return text;
}

// Lists the names of every state that holds, joined by commas; the map details are added only
// while the map has a model, and the board's flags and layout only while a board is open.
std::string ScriptedPlayer::describe() const {
    std::string text;
    const auto add = [&](bool on, const char* name) {
        if (on)
            text += std::string(text.empty() ? "" : ", ") + name;
    };
    add(newPlayerDialogShown(), "new player");
    add(menuShown(), "menu");
    add(mapShown(), "map");
    add(savedLevelOffered(), "saved level offered");
    add(board() != nullptr, "board");
    add(boardReady(), "board ready");
    add(resultsShown(), "results");
    add(switching(), "switching");
    add(cAwardTipDlg::getInstance() && usable(cAwardTipDlg::getInstance()), "awards board");
    add(m_run.windowClosed(), "closed");
    if (cDevelopmentView* view = mapView(); view && view->getModel()) {
        cMeadowModel* model = view->getModel();
        add(view->isVisible(), "map visible");
        add(view->getLevelScreen() != nullptr, "map has a level screen");
        add(usable(view->getMainMenuButton()), "map's main-menu button usable");
        add(usable(view->getNextLevelButton()), "map's next-level button usable");
        if (cTutorialManager* tutorial = cTutorialManager::getInstance(); tutorial && tutorial->hasCurrentTip())
            text += ", tip " + std::to_string(tutorial->getCurrentTipId()) + " shown";
        add(view->getUpgradePanel() && view->getUpgradePanel()->getConfirmDlg() &&
                view->getUpgradePanel()->getConfirmDlg()->isVisible(),
            "upgrade question");
        text += ", level " + std::to_string(model->getCurrentLevel()) + ", next " +
                std::to_string(model->getNextLevelNumber()) + ", money " + std::to_string(model->getResourcePoints(1));
    }
    for (Engine::IFrameWidget* widget : Engine::getLiveWidgets())
        if (auto* tip = dynamic_cast<cCommonHelpTip*>(widget); tip && tip->isVisible())
            text += ", tip " + std::to_string(tip->getTipId());
    if (cMeadowView* view = board()) {
        cMeadowFieldView* field = view->getFieldView();
        cMeadowController* controller = view->getController();
        add(field && field->isInputLocked(), "field locked");
        add(field && field->isBusy(), "field busy");
        add(controller && controller->isInputLocked(), "controller locked");
        add(view->isMixRunning(), "mixing");
        add(controller && controller->isLevelFinished(), "level finished");
        add(controller && controller->isTriggerHold(), "trigger hold");
        add(view->getModel()->hasMatches(), "runs on the board");
        add(controller && controller->getBonusEffect(), "bonus effect");
        text += "\n" + describeBoard(*view->getModel());
    }
    // "nothing" tells a failure message that no known state was found.
    return text.empty() ? "nothing" : text;
}

} // namespace EndToEnd
