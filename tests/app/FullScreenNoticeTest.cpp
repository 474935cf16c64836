// The notice that full screen was refused (Alt+Enter on a desktop without a window manager),
// through the whole program on the shipped data: on every screen and dialog it can come over, its
// text lies inside the window and clear of every plate, panel, button and text the screens and
// dialogs in view show.

#include "engine/core/Application.h"
#include "engine/gui/Label.h"
#include "engine/gui/NewUserDialog.h"
#include "engine/gui/PyroEffect.h"
#include "engine/gui/SelectUserDialog.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/VirtualKeys.h"
#include "engine/platform/WindowMessages.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "game/level/results/AchievementsView.h"
#include "game/shell/ActionTip.h"
#include "game/shell/AwardTipDlg.h"
#include "game/shell/Cloud.h"
#include "game/shell/Credits.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/GameMenuDlg.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/Options.h"
#include "game/shell/TutorialManager.h"
#include "tests/app/GameSession.h"
#include "tests/app/InputTableHarness.h"
#include "tests/support/LayoutBoxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using GameSession::Session;
using TestSupport::Box;

namespace {

struct Stop {
    const char* name;
    // How the program starts: with its logos, for a new player (else Anna has played before).
    bool logos;
    bool newPlayer;
    // Brings the started program to the screen or dialog; false when it does not come.
    std::function<bool(Session&)> reach;
};

void PrintTo(const Stop& stop, std::ostream* out) {
    *out << stop.name;
}

bool upAndSettled(Session& session, bool (*up)()) {
    return session.runUntil(up, 30.0f) && InputTable::settle(session);
}
bool menu(Session& session) {
    return session.startToMenu() && InputTable::settle(session);
}
// The menu, then one of its buttons and what it opens.
std::function<bool(Session&)> fromMenu(Engine::cTextButton* (cMainMenu::*button)() const, bool (*up)()) {
    return [button, up](Session& session) {
        if (!menu(session))
            return false;
        session.click((getMainMenu()->*button)()->getPosition());
        return upAndSettled(session, up);
    };
}
bool board(Session& session) {
    return menu(session) && session.openBoard() && InputTable::settle(session);
}
bool results(Session& session) {
    if (!board(session))
        return false;
    Session::board()->finishLevel();
    return upAndSettled(session, [] {
        cAchievementsView* view = Session::board()->getResultsView();
        return view && view->isVisible() && view->getContinueButton()->isEnabled();
    });
}

template <class T> bool inFront() {
    return InputTable::shown<T>() != nullptr;
}
Platform::cHeadlessWindow* window() {
    return dynamic_cast<Platform::cHeadlessWindow*>(Engine::getApplication()->getWindow());
}
// Refused, said, and the window put back where the harness's clicks land.
void altEnter(Session& session) {
    Engine::mainWindowProc(Platform::WM_SYSKEYDOWN, Platform::VK_RETURN, 0);
    session.ui.steps(2);
    window()->setClientPosition(0, 0);
}
bool map(Session& session) {
    if (!results(session))
        return false;
    session.click(Session::board()->getResultsView()->getContinueButton()->getPosition());
    return upAndSettled(session, Session::mapShown);
}

const Stop STOPS[] = {
    {"Logo", true, false,
     [](Session& session) {
         session.create();
         return session.runUntil(inFront<cLogoScreen>, 5.0f);
     }},
    {"Loading", false, false,
     [](Session& session) {
         session.create();
         return session.runUntil(inFront<cLoadingScreen>, 5.0f);
     }},
    {"NewPlayer", false, true,
     [](Session& session) {
         session.create();
         for (int tries = 0; tries < 40 && !inFront<Engine::cNewUserDialog>(); ++tries) {
             session.ui.run(0.5f);
             session.ui.tapKey(Platform::KEY_SPACE);
         }
         return upAndSettled(session, inFront<Engine::cNewUserDialog>);
     }},
    {"Menu", false, false, menu},
    {"Credits", false, false, fromMenu(&cMainMenu::getCreditsButton, inFront<cCredits>)},
    {"Awards", false, false, fromMenu(&cMainMenu::getAwardsButton, inFront<cAwardTipDlg>)},
    {"Exit", false, false, fromMenu(&cMainMenu::getExitButton, inFront<cExitDialog>)},
    {"Players", false, false, fromMenu(&cMainMenu::getChangeUserButton, inFront<Engine::cSelectUserDialog>)},
    {"Board", false, false, board},
    {"Pause", false, false,
     [](Session& session) {
         if (!board(session))
             return false;
         session.ui.tapKey(Platform::KEY_ESCAPE);
         return upAndSettled(session, inFront<cGameMenuDlg>);
     }},
    {"Results", false, false, results},
    {"Map", false, false, map},
    // The tutorial's tip on the map's show-all button, at the top right.
    {"MapTip", false, false,
     [](Session& session) {
         if (!map(session))
             return false;
         cTutorialManager::getInstance()->startTipTimer(25, 0.0f);
         Session::mapView()->showShowAllTip();
         return upAndSettled(session, inFront<cActionTip>);
     }},
    // Open options say it under their box; the notice said just before they opened stays on.
    {"Options", false, false,
     [](Session& session) {
         if (!menu(session))
             return false;
         altEnter(session);
         session.click(getMainMenu()->getOptionsButton()->getPosition());
         return upAndSettled(session, inFront<cOptions>);
     }},
};

// What a screen or dialog shows that the notice must leave clear: every visible picture, button
// and text under it, but the pictures that fill the whole window (its background) and the sky's
// drifting clouds.
void collectPlates(const Engine::cWidget* widget, const std::string& path,
                   std::vector<std::pair<std::string, Box>>& out) {
    for (Engine::cWidget* child : widget->getChildren()) {
        if (!child->isVisible())
            continue;
        const std::string name = path + "/" + typeid(*child).name();
        if (auto* label = dynamic_cast<Engine::cLabel*>(child)) {
            if (!label->getText().empty())
                out.emplace_back(name, TestSupport::textBox(*label));
        } else if (auto* sprite = dynamic_cast<Engine::cSprite*>(child);
                   sprite && !dynamic_cast<cCloud*>(child) && !dynamic_cast<Engine::cPyroEffect*>(child)) {
            const Box box = TestSupport::spriteBox(*sprite);
            const bool wholeWindow = box.right - box.left >= 1024 && box.bottom - box.top >= 768;
            if (!wholeWindow && box.right > box.left && box.bottom > box.top)
                out.emplace_back(name, box);
        }
        collectPlates(child, name, out);
    }
}

class FullScreenNoticeTest : public ::testing::TestWithParam<Stop> {};

TEST_P(FullScreenNoticeTest, LiesClearOfThePlatesInView) {
    const Stop& stop = GetParam();
    Session session(stop.logos, !stop.newPlayer);
    session.startRecording();
    ASSERT_NE(window(), nullptr);
    window()->setWindowManager(false);
    ASSERT_TRUE(stop.reach(session)) << "in view: " << InputTable::inView();
    altEnter(session);
    Engine::cLabel* notice = getFullScreenNotice();
    ASSERT_TRUE(notice && notice->isVisible());

    const Box said = TestSupport::textBox(*notice);
    EXPECT_TRUE(said.inside({0, 0, 1024, 768})) << said;
    std::vector<std::pair<std::string, Box>> plates;
    for (const Engine::cWidget* layer : InputTable::layersInView())
        collectPlates(layer, InputTable::layerName(layer), plates);
    for (const auto& [name, box] : plates)
        EXPECT_FALSE(said.overlaps(box)) << "the notice " << said << " lies over " << name << " " << box;
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenNoticeTest, ::testing::ValuesIn(STOPS),
                         [](const ::testing::TestParamInfo<Stop>& info) { return std::string(info.param.name); });

} // namespace
