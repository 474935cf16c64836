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
// On each row's start and on its end, Print Screen and Alt+Print Screen take the picture and
// nothing else.
//
// A new screen or dialog gets a name in InputTableHarness.cpp and its rows here; nothing else
// changes.

#include "engine/core/Application.h"
#include "engine/core/FileSystem.h"
#include "engine/core/String.h"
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
#include "tests/app/InputTableHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace InputTable;

// Bases of the named dialogs, never shown themselves.
const char* const BASES[] = {"cEffectDialog"};
// Named, but no row reaches them: the editor is the developer's start of the program, the switch a
// cover that is never in view once everything has settled, and the looks dialog is made with the
// map's offers but nothing opens it.
const char* const UNREACHED[] = {"editor", "switch", "looks"};

// ---- What the rows do ----

using Target = std::function<cSprite*()>;
struct Action {
    std::string name;
    Target target;                 // clicked, or null for a key
    int key = 0;                   // tapped when there is no target
    std::function<void()> call;    // a program call that brings a state no input brings quickly
    const wchar_t* text = nullptr; // typed
    // The move a player picks so (the row and column of both pieces; false: none), made by mouse.
    Choice move = nullptr;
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
Action move(const char* name, Choice choice) {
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
    cSprite* next = ready(session, RESULTS_CONTINUE.target);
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
            cSprite* target = ready(session, action.target);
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
    // Print Screen, alone and with Alt held (pressed a frame before it, let go a frame after), writes
    // the picture and changes nothing in view: no screen or dialog takes it as the key to go on.
    static void picturesOnly(Session& session, const char* moment) {
        std::string path;
        Engine::wideToUtf8(Engine::getFileSystem()->getUserFolder() + L"screenshot.jpg", path);
        for (const bool alt : {false, true}) {
            SCOPED_TRACE(std::string(alt ? "Alt+Print Screen" : "Print Screen") + " at the " + moment);
            std::filesystem::remove(path);
            // A screen that has only just come shows its first picture in its first frame.
            session.ui.step();
            const std::string before = scene();
            if (alt) {
                session.ui.keyDown(Platform::KEY_LEFT_ALT);
                session.ui.step();
            }
            session.ui.tapKey(Platform::KEY_PRINT_SCREEN);
            session.ui.step();
            if (alt)
                session.ui.keyUp(Platform::KEY_LEFT_ALT);
            session.ui.steps(4);
            EXPECT_TRUE(std::filesystem::exists(path)) << "no picture written";
            EXPECT_EQ(scene(), before);
            EXPECT_TRUE(settled()) << "in view: " << inView();
        }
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
        picturesOnly(session, "start");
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
        picturesOnly(session, "end");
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
        const bool named = std::any_of(namedLayers().begin(), namedLayers().end(),
                                       [&](const Named& n) { return plain(n.type) == layer; });
        const bool base = std::find(std::begin(BASES), std::end(BASES), layer) != std::end(BASES);
        EXPECT_TRUE(named || base) << layer << " is a screen, dialog or tip the table does not name";
    }
    for (const Named& named : namedLayers()) {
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
