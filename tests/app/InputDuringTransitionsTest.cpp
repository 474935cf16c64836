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
#include "engine/gui/EditBox.h"
#include "engine/gui/Fader.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/NewUserDialog.h"
#include "engine/gui/SelectUserDialog.h"
#include "engine/gui/YesNoDialog.h"
#include "engine/platform/Window.h"
#include "game/development/ConfirmVariantDlg.h"
#include "game/development/UpgradeButton.h"
#include "game/development/UpgradeButtonsPanel.h"
#include "game/development/VariantsDlg.h"
#include "game/model/ModelParts.h"
#include "game/model/ModelRecords.h"
#include "game/shell/ActionTip.h"
#include "game/shell/AwardTipDlg.h"
#include "game/shell/Credits.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/GameMenuDlg.h"
#include "game/shell/Options.h"
#include "game/shell/YesNoFrame.h"
#include "tests/app/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Engine::cSprite;
using Engine::cVector2;
using Engine::cWidget;
using GameSession::Session;

namespace {

std::string layerName(const cWidget* layer) {
    if (dynamic_cast<const cMainMenu*>(layer))
        return "menu";
    if (dynamic_cast<const cOptions*>(layer))
        return "options";
    if (dynamic_cast<const cAwardTipDlg*>(layer))
        return "awards";
    if (dynamic_cast<const cCredits*>(layer))
        return "credits";
    if (dynamic_cast<const cExitDialog*>(layer))
        return "exit";
    if (dynamic_cast<const Engine::cSelectUserDialog*>(layer))
        return "players";
    if (dynamic_cast<const Engine::cNewUserDialog*>(layer))
        return "new-player";
    if (dynamic_cast<const Engine::cYesNoDialog*>(layer))
        return "question";
    if (dynamic_cast<const cScreenSwitcher*>(layer))
        return "switch";
    if (dynamic_cast<const cDevelopmentView*>(layer))
        return "map";
    if (dynamic_cast<const cMeadowView*>(layer))
        return "board";
    if (dynamic_cast<const cGameMenuDlg*>(layer))
        return "pause";
    if (dynamic_cast<const cAchievementsView*>(layer))
        return "results";
    if (dynamic_cast<const cConfirmVariantDlg*>(layer))
        return "build?";
    if (dynamic_cast<const cYesNoFrame*>(layer))
        return "yes/no";
    if (dynamic_cast<const cVariantsDlg*>(layer))
        return "looks";
    if (dynamic_cast<const cActionTip*>(layer))
        return "action-tip";
    if (dynamic_cast<const cCommonHelpTip*>(layer))
        return "tip";
    return "unnamed";
}

// Screens lie under the dialogs of a level and of the map, which lie under the dialogs over
// them: the order in which they show one over the other.
int rank(const std::string& name) {
    if (name == "menu" || name == "map" || name == "board")
        return 0;
    if (name == "pause" || name == "results" || name == "looks")
        return 1;
    return 2;
}

// The screens and dialogs in view, the lowest first.
std::string inView() {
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
    if (cMeadowView* level = Session::board(); level && level->isVisible() && names == "board")
        return level->getFieldView() && !level->getFieldView()->isInputLocked();
    if (cDevelopmentView* map = Session::mapView(); map && map->isVisible() && names == "map")
        return map->getMainMenuButton()->isEnabled();
    if (names == "board results")
        return Session::board()->getResultsView()->getContinueButton()->isEnabled();
    return true;
}

// ---- What the rows do ----

using Target = std::function<cSprite*()>;
struct Action {
    std::string name;
    Target target;                 // clicked, or null for a key
    int key = 0;                   // tapped when there is no target
    std::function<void()> call;    // a program call that brings a state no input brings quickly
    const wchar_t* text = nullptr; // typed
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
// Enough money for every offer of the map's row.
const Action RICH = call("money", [] {
    recordsOf(Session::mapView()->getModel())->addResourcePoints(1, 100000);
    Session::mapView()->getUpgradePanel()->updateButtons(true);
});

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
};

bool isFirstStart(const Row& row) {
    return !row.start.empty() && row.start.front().name == FIRST_START.name;
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

std::string expected(const Row& row, const char* taken) {
    return *taken ? taken : row.after;
}

// clang-format off
const Row ROWS[] = {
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
    {"NewPlayerOkToMenu",        FIRST + Path{NAME_BOX, NAME},                NEW_PLAYER_OK, "menu"},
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
    {"TipOkToLevel",             BOARD + Path{A_TIP},                         TIP_OK,        "board"},
    {"LevelWonToResults",        BOARD,                                       LEVEL_WON,     "board results"},
    {"ResultsContinueToMap",     BOARD + Path{LEVEL_WON},                     RESULTS_CONTINUE, "map"},
    {"ResultsReplayToTheLevel",  BOARD + Path{LEVEL_WON},                     RESULTS_REPLAY, "board"},
    // The map.
    {"MapToTheNextLevel",        MAP,                                         MAP_NEXT,      "board"},
    {"MapToMenu",                MAP,                                         MAP_MENU,      "menu"},
    {"MapLookAsks",              MAP + Path{RICH, MAP_OFFER},                 MAP_LOOK,      "map build?", "map", "map"},
    {"BuildNoToMap",             MAP + Path{RICH, MAP_OFFER, MAP_LOOK},       BUILD_NO,      "map"},
    {"BuildYesToMap",            MAP + Path{RICH, MAP_OFFER, MAP_LOOK},       BUILD_YES,     "map"},
};
// clang-format on

class InputDuringTransitionsTest : public ::testing::TestWithParam<Row> {
protected:
    enum eInput { INPUT_ESCAPE, INPUT_ENTER, INPUT_AGAIN };

    // Runs frames until every fade is over; false when that takes too long.
    static bool settle(Session& session, float seconds = 30.0f) {
        for (float t = 0; t < seconds; t += TestSupport::UiHarness::FRAME_TIME) {
            if (settled())
                return true;
            session.ui.step();
        }
        return settled();
    }
    // The button, once its screen takes input and it has come to rest.
    static cSprite* ready(Session& session, const Action& action) {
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
    // The act: a click (press and release, the release taken in the last frame run) or a key.
    static void perform(Session& session, const Action& action, cVector2& clickedAt) {
        clickedAt = cVector2(512, 384);
        if (action.call) {
            action.call();
            session.ui.step();
        } else if (action.text) {
            session.ui.type(action.text);
            session.ui.step();
        } else if (action.target) {
            cSprite* target = ready(session, action);
            ASSERT_NE(target, nullptr) << action.name << " is not there to be clicked; in view: " << inView();
            clickedAt = target->getPosition();
            session.click(clickedAt);
        } else {
            session.ui.tapKey(action.key);
            session.ui.step();
        }
    }
    // The game up to the row's start, everything settled.
    void start(Session& session, const Row& row) {
        const bool firstStart = isFirstStart(row);
        if (firstStart) {
            session.create();
            for (int tries = 0; tries < 40 && !newPlayer(); ++tries) {
                session.ui.run(0.5f);
                session.ui.tapKey(Platform::KEY_SPACE);
            }
        } else {
            ASSERT_NE(session.startToMenu(), nullptr);
            // No tip comes by itself: each would hold the screen at its own moment.
            for (int id = 0; id < cTutorialManager::TIP_COUNT; ++id)
                cTutorialManager::getInstance()->setTipShown(id);
        }
        ASSERT_TRUE(settle(session)) << "in view: " << inView();
        cVector2 at;
        for (size_t step = firstStart ? 1 : 0; step < row.start.size(); ++step) {
            perform(session, row.start[step], at);
            ASSERT_TRUE(settle(session)) << "after " << row.start[step].name << ", in view: " << inView();
        }
    }
    // The input, as a player makes it: the key tapped within a frame, the second click of a double
    // click with the cursor still where the first one was (where nothing was clicked, in the middle
    // of the screen).
    static void deliver(Session& session, eInput input, const Action& act, const cVector2& clickedAt) {
        if (input == INPUT_ESCAPE || input == INPUT_ENTER || (!act.target && act.key)) {
            session.ui.tapKey(input == INPUT_ESCAPE  ? Platform::KEY_ESCAPE
                              : input == INPUT_ENTER ? Platform::KEY_ENTER
                                                     : act.key);
            session.ui.step();
            return;
        }
        session.ui.moveTo(clickedAt.x, clickedAt.y);
        session.ui.press();
        session.ui.step();
        session.ui.release();
        session.ui.step();
    }
};

TEST_P(InputDuringTransitionsTest, KeysAndASecondClickDuringTheChangeReachOnlyTheScreenInFront) {
    const Row& row = GetParam();
    // The frames of the change, counted without input: while what goes fades out or the cover is
    // up, or (when nothing goes) while what comes fades in.
    int frames = 0;
    {
        Session session(false, !isFirstStart(row));
        session.startRecording();
        start(session, row);
        cVector2 at;
        perform(session, row.act, at);
        const bool goes = changing();
        while ((goes ? changing() : !settled()) && frames < 2000) {
            session.ui.step();
            ++frames;
        }
        ASSERT_TRUE(settle(session)) << "in view: " << inView();
        ASSERT_EQ(inView(), row.after) << "without input";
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
            Session session(false, !isFirstStart(row));
            session.startRecording();
            start(session, row);
            if (HasFatalFailure())
                return;
            cVector2 at;
            perform(session, row.act, at);
            session.ui.steps(moments[moment]);
            deliver(session, eInput(input), row.act, at);
            ASSERT_TRUE(settle(session)) << "in view: " << inView();
            EXPECT_FALSE(windowClosed());
            EXPECT_EQ(inView(), expected(row, takenBy[input]));
            EXPECT_TRUE(Engine::InputFront::takesInput(Engine::InputFront::front()));
        }
}

INSTANTIATE_TEST_SUITE_P(Rows, InputDuringTransitionsTest, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
