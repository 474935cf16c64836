// Every way out of the program, each started as the program starts (its wiring, the application
// with its services, message loop and frame loop) on the shipped data, by a newcomer: the exit
// question's yes, the question answered no first, and the window closed (Alt+F4 or its close
// box) on the main menu, in a dialog, during a level and on the map, and while something that
// deletes itself once done is still under way: a number flying up from a move, the player
// list's delete question, a screen switch, a tip or a question fading out. Whatever the program
// made is gone once the application has ended: no widget is left alive. Under the sanitizer
// build each row runs as a process of its own (CTest), whose leak check at exit fails the row.

#include "app/GameWiring.h"
#include "engine/core/Application.h"
#include "engine/core/FrameManager.h"
#include "engine/core/ServiceFactory.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/NewUserDialog.h"
#include "engine/gui/SelectUserDialog.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/TextButton.h"
#include "engine/gui/YesNoDialog.h"
#include "engine/media/MediaServices.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/System.h"
#include "engine/platform/VirtualKeys.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowMessages.h"
#include "engine/platform/headless/ScriptedInputDevices.h"
#include "game/development/DevelopmentView.h"
#include "game/development/MapScreen.h"
#include "game/level/MeadowView.h"
#include "game/level/field/FlyingNumber.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/model/MeadowModel.h"
#include "game/shell/CommonHelpTip.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/FrontEnd.h"
#include "game/shell/GameMenuDlg.h"
#include "game/shell/GameStart.h"
#include "game/shell/MainMenu.h"
#include "game/shell/ScreenSwitcher.h"
#include "game/shell/YesNoFrame.h"
#include "tests/app/EndToEndPlayer.h"
#include "tests/support/DataFolders.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace Engine;

namespace {

// At 16 frames a second of the game's clock (the constants' "MaxFps"), far more than any row needs.
constexpr uint64_t FRAME_LIMIT = 4000;

bool usable(const cWidget* widget) {
    return widget && isWidgetAlive(widget) && widget->isVisible() && widget->isEnabled() &&
           InputFront::takesInput(widget);
}

bool switching() {
    for (IFrameWidget* widget : getLiveWidgets())
        if (dynamic_cast<cScreenSwitcher*>(widget))
            return true;
    return false;
}

template <class Widget> Widget* findUsable() {
    for (IFrameWidget* widget : getLiveWidgets())
        if (auto* found = dynamic_cast<Widget*>(widget); found && usable(found) && !found->isLeaving())
            return found;
    return nullptr;
}

bool newPlayerDialogShown() {
    return usable(getNewUserDialog()) && !switching();
}

bool menuShown() {
    cMainMenu* menu = getMainMenu();
    return menu && usable(menu) && usable(menu->getExitButton()) && !switching();
}

cDevelopmentView* mapView() {
    auto* map = dynamic_cast<cMapScreen*>(FrontEnd::getMap());
    return map ? map->getView() : nullptr;
}

cMeadowView* levelBoard() {
    cDevelopmentView* view = mapView();
    return view ? dynamic_cast<cMeadowView*>(view->getLevelScreen()) : nullptr;
}

// The board of a level shows; the first level's tips may still hold its input.
bool boardShown() {
    cMeadowView* board = levelBoard();
    return board && isWidgetAlive(board) && !board->isClosed() && board->isVisible() && board->getFieldView() &&
           !switching();
}

// The board takes moves and keys: no tip holds it, nothing on it moves.
bool boardPlayable() {
    cMeadowView* board = levelBoard();
    return boardShown() && usable(board) && !board->getFieldView()->isInputLocked() && !board->isFieldBusy();
}

template <class Widget, class Test> bool anyAlive(Test test) {
    for (IFrameWidget* widget : getLiveWidgets())
        if (auto* found = dynamic_cast<Widget*>(widget); found && test(found))
            return true;
    return false;
}

cCommonHelpTip* openTip() {
    for (IFrameWidget* widget : getLiveWidgets())
        if (auto* tip = dynamic_cast<cCommonHelpTip*>(widget);
            tip && usable(tip) && !tip->isClosing() && usable(tip->getOkButton()))
            return tip;
    return nullptr;
}

bool mapShown() {
    cDevelopmentView* view = mapView();
    return view && view->isVisible() && !view->getLevelScreen() && usable(view->getMainMenuButton()) && !switching();
}

std::string typeName(const IFrameWidget* widget) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(*widget).name();
    std::free(name);
    return text;
}

// A player's hands on the program's window and input devices: one action a frame, each taken
// when the frame hook runs, so that the next frame's input poll and message loop see it.
class Player {
public:
    using Action = std::function<bool()>; // true when done; false runs it again next frame
    struct Step {
        const char* what;
        std::function<bool()> ready;
        std::function<void(Player&)> act;
    };

    explicit Player(std::vector<Step> steps) : m_steps(std::move(steps)) {}

    void onFrame() {
        if (!m_actions.empty()) {
            if (m_actions.front()())
                m_actions.pop_front();
            return;
        }
        if (m_next >= m_steps.size())
            return;
        // A tutorial tip is read and closed with its OK, as a newcomer would.
        if (cCommonHelpTip* tip = openTip()) {
            click(tip->getOkButton());
            return;
        }
        Step& step = m_steps[m_next];
        if (!step.ready()) {
            // The logos and the loading screen each go on a click once they allow it.
            if (m_next == 0 && ++m_idleFrames % 16 == 0)
                click([] { return cVector2(512, 384); });
            return;
        }
        step.act(*this);
        ++m_next;
    }

    // Where the script stopped: the first step it has not reached.
    std::string stoppedAt() const { return m_next < m_steps.size() ? m_steps[m_next].what : "the end"; }
    bool done() const { return m_next >= m_steps.size() && m_actions.empty(); }

    // Rests the pointer on the widget (once it has stopped sliding in), presses and lets go.
    void click(const cWidget* widget) {
        auto last = std::make_shared<cVector2>(-1, -1);
        auto frames = std::make_shared<int>(0);
        m_actions.push_back([widget, last, frames] {
            if (!isWidgetAlive(widget))
                return true;
            const cVector2 at = static_cast<const cSprite*>(widget)->getPosition();
            const bool resting = at.x == last->x && at.y == last->y;
            *last = at;
            return resting || ++*frames > 40;
        });
        click([widget, last] { return *last; });
    }
    void click(std::function<cVector2()> at) {
        m_actions.push_back([this, at] {
            moveTo(at());
            return true;
        });
        m_actions.push_back([] {
            Platform::cScriptedInputDevices::current()->getMouse().press(0);
            return true;
        });
        m_actions.push_back([] {
            Platform::cScriptedInputDevices::current()->getMouse().release(0);
            return true;
        });
    }
    // Presses on one place, moves to the other over a few frames and lets go there.
    void drag(const cVector2& from, const cVector2& to) {
        m_actions.push_back([this, from] {
            moveTo(from);
            return true;
        });
        m_actions.push_back([] {
            Platform::cScriptedInputDevices::current()->getMouse().press(0);
            return true;
        });
        for (float part : {0.25f, 0.5f, 0.75f, 1.0f})
            m_actions.push_back([this, from, to, part] {
                moveTo(from + (to - from) * part);
                return true;
            });
        m_actions.push_back([] {
            Platform::cScriptedInputDevices::current()->getMouse().release(0);
            return true;
        });
    }
    void tapKey(int code) {
        m_actions.push_back([code] {
            Platform::cScriptedInputDevices::current()->getKeyboard().press(code);
            Platform::cScriptedInputDevices::current()->getKeyboard().release(code);
            return true;
        });
    }
    // What the window system sends: typed text, Alt+F4, the close box.
    void post(uint32_t message, uintptr_t wParam = 0) {
        m_actions.push_back([message, wParam] {
            getApplication()->getWindow()->postMessage({message, wParam, 0});
            return true;
        });
    }
    void type(const std::wstring& text) {
        for (wchar_t unit : text)
            post(Platform::WM_CHAR, uintptr_t(unit));
    }

private:
    void moveTo(const cVector2& at) {
        // The window shows the 1024x768 screen one to one at its client position.
        int left = 0, top = 0;
        getApplication()->getWindow()->getClientPosition(left, top);
        const int x = left + int(at.x), y = top + int(at.y);
        Platform::setHeadlessCursorPos(x, y);
        Platform::cScriptedInputDevices::current()->getMouse().move(x - m_cursorX, y - m_cursorY);
        m_cursorX = x;
        m_cursorY = y;
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_idleFrames = 0;
    std::deque<Action> m_actions;
    int m_cursorX = 0, m_cursorY = 0;
};

Player* g_player = nullptr;

void playerFrame() {
    if (g_player)
        g_player->onFrame();
}

// ---- the steps of the rows ----

using Steps = std::vector<Player::Step>;

// Posted in the frame that finds the moment, as what the row waits for may last a few frames only.
Player::Step closeWindowBy(uint32_t message, const char* what, std::function<bool()> ready) {
    const uintptr_t wParam = message == Platform::WM_SYSKEYDOWN ? uintptr_t(Platform::VK_F4) : 0;
    return {what, std::move(ready), [message, wParam](Player&) {
                getApplication()->getWindow()->postMessage({message, wParam, 0});
            }};
}

Player::Step altF4(std::function<bool()> ready) {
    return closeWindowBy(Platform::WM_SYSKEYDOWN, "Alt+F4", std::move(ready));
}

Player::Step closeBox(std::function<bool()> ready) {
    return closeWindowBy(Platform::WM_CLOSE, "the close box", std::move(ready));
}

Steps newPlayer() {
    return {{"the new-player dialog", newPlayerDialogShown, [](Player& player) {
                 cNewUserDialog* dialog = getNewUserDialog();
                 player.click(dialog->getNameEdit());
                 player.type(L"Anna");
                 player.click(dialog->getOkButton());
             }}};
}

Steps toMenu() {
    Steps steps = newPlayer();
    steps.push_back({"the main menu", menuShown, [](Player&) {}});
    return steps;
}

Player::Step clickExit() {
    return {"the menu's exit", menuShown, [](Player& player) { player.click(getMainMenu()->getExitButton()); }};
}

Player::Step answerExit(bool yes) {
    return {"the exit question", [] { return findUsable<cExitDialog>() != nullptr; },
            [yes](Player& player) {
                cExitDialog* dialog = findUsable<cExitDialog>();
                player.click(yes ? dialog->getYesButton() : dialog->getNoButton());
            }};
}

// The question answered no is deleted once it has faded out, not kept until the program ends.
Player::Step questionFreed() {
    return {"the answered question freed",
            [] {
                for (IFrameWidget* widget : getLiveWidgets())
                    if (dynamic_cast<cExitDialog*>(widget))
                        return false;
                return menuShown();
            },
            [](Player&) {}};
}

Player::Step clickStart() {
    return {"the menu's start", menuShown, [](Player& player) { player.click(getMainMenu()->getStartButton()); }};
}

Steps toLevel() {
    Steps steps = toMenu();
    steps.push_back(clickStart());
    steps.push_back({"the level", boardShown, [](Player&) {}});
    return steps;
}

// The move the greedy player picks (else the game's own hint), made with the mouse.
Player::Step makeMove() {
    return {"a move on the board", boardPlayable, [](Player& player) {
                cMeadowView* board = levelBoard();
                cMeadowModel* model = board->getModel();
                int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
                if (!EndToEnd::chooseAnyMove(*model, r1, c1, r2, c2))
                    return;
                const auto& views = board->getObjectViews();
                const auto from = views.find(model->getObject(r1, c1));
                const auto to = views.find(model->getObject(r2, c2));
                if (from != views.end() && to != views.end())
                    player.drag(from->second->getPosition(), to->second->getPosition());
            }};
}

bool numberFlying() {
    return anyAlive<cFlyingNumber>([](cFlyingNumber*) { return true; });
}

cSelectUserDialog* playerList() {
    cSelectUserDialog* list = cSelectUserDialog::getInstance();
    return usable(list) && usable(list->getDeleteButton()) && !switching() ? list : nullptr;
}

Steps toDeleteQuestion() {
    Steps steps = toMenu();
    steps.push_back({"the menu's change of player", menuShown,
                     [](Player& player) { player.click(getMainMenu()->getChangeUserButton()); }});
    steps.push_back({"the player list's delete", [] { return playerList() != nullptr; },
                     [](Player& player) { player.click(playerList()->getDeleteButton()); }});
    return steps;
}

bool deleteQuestionShown() {
    return findUsable<cYesNoDialog>() != nullptr;
}

// A tip's OK was clicked: it fades out, then deletes itself.
bool tipFadingOut() {
    return anyAlive<cCommonHelpTip>([](cCommonHelpTip* tip) { return !tip->getParent() && tip->isClosing(); });
}

// The game menu's question answered no: it fades out, then deletes itself.
bool questionFadingOut() {
    return anyAlive<cYesNoFrame>(
        [](cYesNoFrame* frame) { return !frame->getParent() && frame->getState() == cYesNoFrame::FADER_CLOSING; });
}

Steps toGameMenu() {
    Steps steps = toLevel();
    steps.push_back({"the board's Escape", boardPlayable, [](Player& player) { player.tapKey(Platform::KEY_ESCAPE); }});
    steps.push_back({"the game menu", [] { return findUsable<cGameMenuDlg>() != nullptr; }, [](Player&) {}});
    return steps;
}

Steps toMap() {
    Steps steps = toGameMenu();
    steps.push_back({"the game menu's map", [] { return findUsable<cGameMenuDlg>() != nullptr; },
                     [](Player& player) { player.click(findUsable<cGameMenuDlg>()->getMapButton()); }});
    steps.push_back({"the map question", [] { return findUsable<cYesNoFrame>() != nullptr; },
                     [](Player& player) { player.click(findUsable<cYesNoFrame>()->getYesButton()); }});
    steps.push_back({"the map", mapShown, [](Player&) {}});
    return steps;
}

Steps with(Steps steps, std::vector<Player::Step> more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

struct Way {
    const char* name;
    std::function<Steps()> steps;
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

const Way WAYS[] = {
    {"ExitYes",
     [] {
         return with(toMenu(), {clickExit(), answerExit(true)});
     }},
    {"ExitNoThenExitYes",
     [] {
         return with(toMenu(), {clickExit(), answerExit(false), questionFreed(), clickExit(), answerExit(true)});
     }},
    {"EscapeNoThenEscapeYes",
     [] {
         const Player::Step escape{"the menu's Escape", menuShown,
                                   [](Player& player) { player.tapKey(Platform::KEY_ESCAPE); }};
         return with(toMenu(), {escape, answerExit(false), questionFreed(), escape, answerExit(true)});
     }},
    {"ExitNoThenCloseBox",
     [] {
         return with(toMenu(), {clickExit(), answerExit(false), questionFreed(), closeBox(menuShown)});
     }},
    {"MenuAltF4", [] { return with(toMenu(), {altF4(menuShown)}); }},
    {"MenuCloseBox", [] { return with(toMenu(), {closeBox(menuShown)}); }},
    {"ExitQuestionAltF4",
     [] {
         return with(toMenu(), {clickExit(), altF4([] { return findUsable<cExitDialog>() != nullptr; })});
     }},
    {"NewPlayerDialogCloseBox", [] { return Steps{closeBox(newPlayerDialogShown)}; }},
    {"LevelAltF4", [] { return with(toLevel(), {altF4(boardShown)}); }},
    {"LevelCloseBox", [] { return with(toLevel(), {closeBox(boardShown)}); }},
    {"GameMenuAltF4", [] { return with(toGameMenu(), {altF4([] { return findUsable<cGameMenuDlg>() != nullptr; })}); }},
    {"MapAltF4", [] { return with(toMap(), {altF4(mapShown)}); }},
    {"FlyingNumberAltF4",
     [] {
         return with(toLevel(), {makeMove(), altF4(numberFlying)});
     }},
    {"DeleteQuestionAltF4", [] { return with(toDeleteQuestion(), {altF4(deleteQuestionShown)}); }},
    {"SwitchAltF4",
     [] {
         return with(toMenu(), {clickStart(), altF4(switching)});
     }},
    {"TipFadingAltF4",
     [] {
         return with(toMenu(), {clickStart(), altF4(tipFadingOut)});
     }},
    {"AnsweredQuestionAltF4",
     [] {
         return with(toGameMenu(),
                     {{"the game menu's main menu", [] { return findUsable<cGameMenuDlg>() != nullptr; },
                       [](Player& player) { player.click(findUsable<cGameMenuDlg>()->getMainMenuButton()); }},
                      {"the main menu question", [] { return findUsable<cYesNoFrame>() != nullptr; },
                       [](Player& player) { player.click(findUsable<cYesNoFrame>()->getNoButton()); }},
                      altF4(questionFadingOut)});
     }},
};

class ProgramExits : public ::testing::TestWithParam<Way> {};

TEST_P(ProgramExits, EndsWithEverythingItMadeFreed) {
    // The shipped data, without the logos and with the game's clock at 16 frames a second: a
    // clock of the test's own runs it without waiting.
    TestSupport::DataFolders folders;
    const std::filesystem::path shipped(MEADOW_DATA_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped))
        if (entry.is_regular_file())
            folders.writeData(std::filesystem::relative(entry.path(), shipped).generic_string(),
                              TestSupport::readFileBytes(entry.path().string()));
    folders.writeData("sys/constants.xml",
                      "<constants><game window_title=\"Meadow\" app_directory=\"Meadow\" show_version=\"0\" "
                      "Logo=\"0\" low_fps_value=\"5\" show_tips=\"1\" profiles=\"Profiles\"/>"
                      "<Time MaxFps=\"16\"/></constants>");
    const std::string dataFolder =
        std::filesystem::relative(folders.dataPath(""),
                                  std::filesystem::path(Platform::getExecutablePath()).parent_path())
            .string();
    TestSupport::FakeClock clock;

    // As the program's entry point does.
    cApplicationDesc desc;
    desc.onCreate = onCreateGame;
    desc.onDestroy = onDestroyGame;
    desc.dataFolder = dataFolder.c_str();
    registerMediaServices();
    wireGame();
    std::unique_ptr<cApplication> application(createApplication(&desc));
    Player player(GetParam().steps());
    g_player = &player;
    getFrameManager()->setFrameHook(playerFrame);
    application->setFrameLimit(FRAME_LIMIT);
    // The loop has ended the game (the destroy callback); the application only deletes its
    // services next, so a widget alive now is never freed.
    application->runMainLoop();
    g_player = nullptr;
    EXPECT_TRUE(player.done()) << "the player did not reach " << player.stoppedAt();
    EXPECT_LT(application->getFrameCount(), FRAME_LIMIT) << "the frame limit ended the program, not the way out";
    std::string roots;
    for (IFrameWidget* widget : getLiveWidgets())
        if (auto* root = dynamic_cast<cWidget*>(widget); !root || !root->getParent())
            roots += " " + typeName(widget);
    EXPECT_TRUE(getLiveWidgets().empty()) << getLiveWidgets().size() << " widgets left alive, under" << roots;
    // The next row starts from a clean table, whatever this one left, while the services stand.
    for (IFrameWidget* widget : tWidgetSet(getLiveWidgets()))
        if (isWidgetAlive(widget))
            if (auto* root = dynamic_cast<cWidget*>(widget); root && !root->getParent())
                delete root;
    application.reset();
    setServiceFactory(cServiceFactory());
    FrontEnd::clearHooks();
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramExits, ::testing::ValuesIn(WAYS),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

} // namespace
