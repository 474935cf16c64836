// The program's wiring walked through the frame loop on the whole shipped data folder: a player
// who has played before starts the game, the menu's start opens the map, and the map's main-menu
// button brings the menu back. The board screen is the program's own, a stand-in of the test's, or
// none. The map run as the level editor opens a level in the editor and comes back from it, and
// the editor's play test opens the level on the board screen.

#include "app/GameWiring.h"
#include "engine/core/FileSystem.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/Fader.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/KeyCodes.h"
#include "game/development/DevelopmentView.h"
#include "game/development/MapScreen.h"
#include "game/development/UpgradeButtonsPanel.h"
#include "game/level/MeadowView.h"
#include "game/level/editor/MeadowEditorView.h"
#include "game/level/field/MeadowCellView.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/results/AchievementsView.h"
#include "game/model/AwardManagerLink.h"
#include "game/model/CellModel.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowModel.h"
#include "game/model/ModelRecords.h"
#include "game/shell/CommonHelpTip.h"
#include "game/shell/FrontEnd.h"
#include "game/shell/GameMenuDlg.h"
#include "game/shell/GameStart.h"
#include "game/shell/GroupFader.h"
#include "game/shell/MainMenu.h"
#include "game/shell/ScreenSwitcher.h"
#include "game/shell/TutorialManager.h"
#include "tests/app/GameSession.h"
#include "tests/development/DevelopmentFixture.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using Engine::cVector2;
using GameSession::Session;

namespace {

class GameWiringTest : public ::testing::Test {
protected:
    // Anna has played before.
    void SetUp() override { session.startRecording(); }
    void TearDown() override {
        if (!editorMap)
            return;
        ui.run(1.5f);
        editorMap.reset();
        ui.steps(2);
        cDevelopmentView::setLevelScreenFactory(nullptr);
        TestSupport::UiHarness::deleteRootWidgets();
        profile.reset();
    }

    bool played(const std::string& entry) {
        for (const std::string& line : ui.sounds())
            if (line.find(entry) != std::string::npos)
                return true;
        return false;
    }
    // The program's start up to the menu: logos off, loading, a key.
    cMainMenu* startGame() { return session.startToMenu(); }
    static cMapScreen* map() { return Session::map(); }
    // The map's way back: the menu shows and takes input, the map has closed.
    void backToTheMenu(cMainMenu* menu) {
        cDevelopmentView* view = map()->getView();
        ui.sounds().clear();
        ui.hoverClick(view->getMainMenuButton()->getPosition());
        ASSERT_TRUE(ui.runUntil(
            [&] { return menu->isVisible() && menu->isEnabled() && !view->getModel() && !Session::switching(); }));
        EXPECT_FALSE(view->isVisible());
        EXPECT_TRUE(played("music meadow/sounds/main_menu_music"));
        EXPECT_NE(getFixedBackground(), nullptr);
        EXPECT_TRUE(getFixedBackground()->isVisible());
        EXPECT_EQ(menu->getNextScreen(), map()) << "the same map waits for the next start";
    }
    // The program's wiring without its start: the map run as the level editor, opened and shown
    // for a player of its own.
    void openEditorMap() {
        profile = std::make_unique<Engine::cProfileManager>(L"Tester");
        wireGame();
        editorMap = std::make_unique<cDevelopmentView>(nullptr, true);
        editorMap->open();
        editorMap->show();
        ui.run(1.0f);
    }

    // The fake boards a test gives the map outlive the game, whose end closes the open one.
    TestMap::FakeFactory& fakeBoards() {
        m_fakeBoards = std::make_unique<TestMap::FakeFactory>();
        return *m_fakeBoards;
    }

    std::unique_ptr<TestMap::FakeFactory> m_fakeBoards;
    Session session{false, true};
    TestSupport::UiHarness& ui = session.ui;
    std::unique_ptr<Engine::cProfileManager> profile;
    std::unique_ptr<cDevelopmentView> editorMap;
};

// Every slot where the model and the screens find the game's services is filled once the program
// has started, and the sounds slot reaches the game's sound table.
TEST_F(GameWiringTest, StartUpFillsEveryGameServiceSlot) {
    ASSERT_NE(startGame(), nullptr);
    const std::vector<std::pair<std::string, bool>> slots{
        {"game sounds", GameServices::getGameSounds() != nullptr},
        {"tutorial manager", GameServices::getTutorialManager() != nullptr},
        {"match statistics", GameServices::getMatchStatistics() != nullptr},
        {"main menu", GameServices::getMainMenu() != nullptr},
        {"award manager factory", bool(GameServices::getAwardManagerFactory())},
        {"award manager", GameServices::createAwardManager() != nullptr},
        {"level screen factory", cDevelopmentView::getLevelScreenFactory() != nullptr},
        {"map", FrontEnd::getMap() != nullptr},
    };
    for (const auto& slot : slots)
        EXPECT_TRUE(slot.second) << slot.first;
    EXPECT_FALSE(GameServices::isQuitting());

    ASSERT_NE(GameServices::getGameSounds(), nullptr);
    ui.sounds().clear();
    GameServices::getGameSounds()->play("simple_match");
    GameServices::getGameSounds()->playSingle("object_fall", 1.0f, 0.0f);
    GameServices::getGameSounds()->playSingle("object_fall", 1.0f, 0.0f);
    EXPECT_EQ(ui.sounds(), (std::vector<std::string>{"playOnce meadow/sounds/simple_match.ogg",
                                                     "playOnce meadow/sounds/object_fall.ogg"}));
}

TEST_F(GameWiringTest, StartPlaysALevelThenTheMapLeadsBackToTheMenu) {
    TestMap::FakeFactory& boards = fakeBoards();
    cMainMenu* menu = startGame();
    cDevelopmentView::setLevelScreenFactory(&boards);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(map(), nullptr) << "the program's map was made for the player";
    EXPECT_EQ(menu->getNextScreen(), map());
    cDevelopmentView* view = map()->getView();
    EXPECT_FALSE(view->isVisible());
    ASSERT_NE(map()->getGameMenu(), nullptr);
    EXPECT_EQ(map()->getGameMenu()->m_developmentView, map());

    // No saved level: the start goes through the map straight into the next level.
    ui.hoverClick(menu->getStartButton()->getPosition());
    ASSERT_TRUE(ui.runUntil([&] { return boards.last() && view->getLevelScreen(); }));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(boards.last()->log, (std::vector<std::string>{"play", "init", "refresh", "start"}));

    // The in-game menu opens over the board and resumes it.
    view->showGameMenu();
    ui.run(1.0f);
    EXPECT_TRUE(map()->getGameMenu()->isVisible());
    EXPECT_TRUE(map()->getGameMenu()->isEnabled());
    ui.tapKey(Platform::KEY_ESCAPE);
    ui.run(1.0f);
    EXPECT_FALSE(map()->getGameMenu()->isVisible());

    // The level ends: the map is shown with its buildings and its upgrade row.
    boards.last()->switchToOwner();
    ASSERT_TRUE(ui.runUntil([&] { return Session::mapShown() && !view->getLevelScreen(); }));
    EXPECT_EQ(view->getUnitViews().size(), 26u);
    EXPECT_TRUE(view->getUpgradePanel()->isVisible());
    EXPECT_TRUE(played("music meadow/sounds/game_music"));

    backToTheMenu(menu);

    // And round again: the map opens a second time behind the menu.
    ui.hoverClick(menu->getStartButton()->getPosition());
    ASSERT_TRUE(ui.runUntil([&] { return boards.screens.size() == 2 && view->getLevelScreen(); }));
}

TEST_F(GameWiringTest, TheInGameMenusMainMenuKeepsTheLevelAndTheNextStartOffersIt) {
    TestMap::FakeFactory& boards = fakeBoards();
    cMainMenu* menu = startGame();
    cDevelopmentView::setLevelScreenFactory(&boards);
    ASSERT_NE(menu, nullptr);
    cDevelopmentView* view = map()->getView();
    ui.hoverClick(menu->getStartButton()->getPosition());
    ASSERT_TRUE(ui.runUntil([&] { return boards.last() && view->getLevelScreen() && !Session::switching(); }));

    // Pause, main menu, yes: the map closes behind the menu and keeps the level with its board.
    view->showGameMenu();
    ui.run(1.0f);
    cGameMenuDlg* pause = map()->getGameMenu();
    ui.hoverClick(pause->getMainMenuButton()->getPosition());
    ui.run(1.0f);
    ASSERT_NE(pause->getQuestion(), nullptr);
    ui.tapKey(Platform::KEY_ENTER);
    ASSERT_TRUE(ui.runUntil(
        [&] { return menu->isVisible() && menu->isEnabled() && !view->getModel() && !Session::switching(); }));
    EXPECT_TRUE(boards.last()->closed);
    EXPECT_EQ(Engine::gIntProps["HasBinarySave"], 1);
    EXPECT_TRUE(Engine::getFileSystem()->exists(view->getSaveFilePath()));

    // The next start shows the map and asks about the level; yes resumes it on a board.
    ui.hoverClick(menu->getStartButton()->getPosition());
    ASSERT_TRUE(ui.runUntil([&] { return view->getSavedLevelPrompt() != nullptr && !Session::switching(); }));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(boards.screens.size(), 1u);
    ui.run(1.0f);
    ui.tapKey(Platform::KEY_ENTER);
    ASSERT_TRUE(ui.runUntil([&] { return boards.screens.size() == 2 && view->getLevelScreen(); }));
}

// The program's own board screen: the start opens the next level on it, the won level's results
// lead back to the map, and the map's next-level button opens the level after it.
TEST_F(GameWiringTest, TheProgramsBoardPlaysALevelAndTheMapsNextLevelButtonOpensTheNext) {
    cMainMenu* menu = startGame();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(cDevelopmentView::getLevelScreenFactory(), nullptr);
    cDevelopmentView* view = map()->getView();
    std::vector<int> tipsRead;
    const auto boardUp = [&] {
        // The player reads the tips a level opens with and closes them.
        cTutorialManager* tutorial = cTutorialManager::getInstance();
        if (tutorial && tutorial->hasCurrentTip()) {
            tipsRead.push_back(tutorial->getCurrentTipId());
            tutorial->closeCurrentTip();
        }
        auto* board = dynamic_cast<cMeadowView*>(view->getLevelScreen());
        return board && board->isVisible() && !Session::switching() && board->getFieldView() &&
               !board->getFieldView()->isInputLocked();
    };
    ui.hoverClick(menu->getStartButton()->getPosition());
    ASSERT_TRUE(ui.runUntil(boardUp, 20.0f)) << "the board screen shows the level and takes input";
    // The first level's wood cells.
    EXPECT_EQ(std::vector<int>{12}, tipsRead);
    auto* board = dynamic_cast<cMeadowView*>(view->getLevelScreen());
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(board->getBoardOwner(), static_cast<IBoardOwner*>(view));
    EXPECT_EQ(view->getController()->getLevelView(), board);
    const int32_t first = view->getModel()->getCurrentLevel();

    // Nothing left to clear: the controller ends the level and the results come.
    for (cCellModel* cell : view->getModel()->getComplexCells()) {
        cell->setLocks(0);
        cell->setType(1);
        cell->setTriggerNumber(0);
    }
    view->getModel()->getGoldPrizesLeft() = 0;
    ASSERT_TRUE(ui.runUntil([&] { return board->getResultsView()->getContinueButton()->isEnabled(); }, 60.0f));
    ui.hoverClick(board->getResultsView()->getContinueButton()->getPosition());
    ASSERT_TRUE(ui.runUntil([&] { return Session::mapShown() && !view->getLevelScreen(); }, 20.0f));
    EXPECT_FALSE(Engine::isWidgetAlive(board));
    EXPECT_FALSE(view->isLevelRunning());
    EXPECT_EQ(view->getModel()->getNextLevelNumber(), first + 1);

    ui.hoverClick(view->getNextLevelButton()->getPosition());
    ASSERT_TRUE(ui.runUntil(boardUp, 20.0f));
    EXPECT_EQ(view->getModel()->getCurrentLevel(), first + 1);
}

TEST_F(GameWiringTest, WithoutABoardScreenTheStartShowsTheMap) {
    cMainMenu* menu = startGame();
    cDevelopmentView::setLevelScreenFactory(nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(map(), nullptr);
    cDevelopmentView* view = map()->getView();
    ui.hoverClick(menu->getStartButton()->getPosition());
    ASSERT_TRUE(ui.runUntil(Session::mapShown));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(view->isLevelRunning());
    // The next-level button waits rather than fade the map out for a board that cannot come.
    ui.hoverClick(view->getNextLevelButton()->getPosition());
    ui.run(2.0f);
    EXPECT_FALSE(view->isLevelRunning());
    // Meanwhile the new player's next-level hint has come and holds the map until its OK.
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->getCurrentTipId(), 0);
    EXPECT_FALSE(Session::mapShown());
    ui.hoverClick(tutorial->getCurrentTip()->getOkButton()->getPosition());
    ASSERT_TRUE(ui.runUntil(Session::mapShown));
    EXPECT_TRUE(tutorial->isTipShown(0));
    // The tip fades out over the map: until it has gone, the map takes no click.
    ui.run(0.5f);

    backToTheMenu(menu);
    ui.hoverClick(menu->getStartButton()->getPosition());
    ASSERT_TRUE(ui.runUntil(Session::mapShown));
}

TEST_F(GameWiringTest, TheEditorsMapOpensALevelInTheEditorAndItsBackButtonReturns) {
    openEditorMap();
    ASSERT_FALSE(editorMap->getLevelButtons().empty());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ui.hoverClick(editorMap->getLevelButtons()[size_t(round)]->getPosition());
        auto* editor = dynamic_cast<cMeadowEditorView*>(editorMap->getLevelScreen());
        ASSERT_NE(editor, nullptr) << "the level button opens the editor";
        EXPECT_EQ(editor->getOwner(), static_cast<IEditorOwner*>(editorMap.get()));
        EXPECT_EQ(editor->getBoardOwner(), static_cast<IBoardOwner*>(editorMap.get()));
        EXPECT_EQ(editorMap->getRecords()->getCurrentLevel(), round);
        EXPECT_EQ(editorMap->getController()->getLevelView(), editor->getLevelView());
        ASSERT_TRUE(ui.runUntil([&] {
            return editor->isVisible() && editor->isEnabled() && editor->getState() == Engine::cFader::FADER_IDLE &&
                   editor->getGroupState() == cGroupFader::GROUP_IDLE;
        }));
        // The backdrop came in with the group fade the map started.
        EXPECT_FLOAT_EQ(editor->getEditorBack()->getAlpha(), 1.0f);
        EXPECT_FALSE(editorMap->getController()->isInputLocked());
        EXPECT_TRUE(editorMap->getRecords()->isEditorMode());
        EXPECT_FALSE(editor->getCellButtons().empty());
        // The map's looks reach the editor through its owner.
        EXPECT_NO_THROW(editor->getVisualState("selection"));
        // The map, drawn above the editor's layout, stands aside with its level buttons and bars.
        EXPECT_FALSE(editorMap->isVisible());
        EXPECT_FALSE(editorMap->getLevelButtons()[0]->isVisible());
        // The cells have arrived: shown at full size, not left at the start of their arrival.
        ASSERT_TRUE(ui.runUntil([&] {
            const cMeadowCellView* cell = editor->getFieldView()->findCellView(0, 0);
            return cell && cell->getSize().x > 32 && cell->getAlpha() > 0.99f;
        }));
        EXPECT_FALSE(editorMap->isVisible()) << "the switch back from the last level does not show the map again";

        Engine::cWidget* results = editor->getResultsView();
        // Out by the editor's back button, then by the game menu's way back to the map.
        if (round == 0)
            ui.hoverClick(editor->getBackButton()->getPosition());
        else
            editorMap->backToMap();
        // Until the switch back has uncovered the map: nothing under its cover takes a click.
        ASSERT_TRUE(ui.runUntil(
            [&] { return !Engine::isWidgetAlive(editor) && editorMap->isVisible() && !Session::switching(); }));
        EXPECT_FALSE(Engine::isWidgetAlive(results)) << "the board screen's results view goes with the editor";
        EXPECT_EQ(editorMap->getLevelScreen(), nullptr);
        EXPECT_EQ(editorMap->getController()->getLevelView(), nullptr);
        EXPECT_FALSE(editorMap->isLevelRunning());
        EXPECT_TRUE(editorMap->getLevelButtons()[0]->isEnabled());
        EXPECT_TRUE(editorMap->getLevelButtons()[0]->isVisible());
        EXPECT_NE(editorMap->getPimbrelModel(), nullptr);
    }
}

// The play test: the edited level opens on the real board screen; its edit button ends the
// level and the map comes back with its level buttons.
TEST_F(GameWiringTest, TheEditorsPlayTestOpensTheBoardScreenAndItsEditButtonReturnsToTheMap) {
    openEditorMap();
    ui.hoverClick(editorMap->getLevelButtons()[0]->getPosition());
    auto* editor = dynamic_cast<cMeadowEditorView*>(editorMap->getLevelScreen());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(ui.runUntil([&] { return editor->getState() == Engine::cFader::FADER_IDLE && editor->isEnabled(); }));

    ui.hoverClick(editor->getPlayButton()->getPosition());
    cMeadowView* board = nullptr;
    ASSERT_TRUE(ui.runUntil([&] {
        board = dynamic_cast<cMeadowView*>(editorMap->getLevelScreen());
        return board && board != editor && board->isVisible() && board->getFieldView() &&
               !board->getFieldView()->isInputLocked();
    }));
    EXPECT_FALSE(Engine::isWidgetAlive(editor));
    EXPECT_TRUE(board->getPlayTest());
    EXPECT_FALSE(editorMap->getRecords()->isEditorMode());
    EXPECT_EQ(editorMap->getController()->getLevelView(), board);
    ASSERT_TRUE(board->getEditButton()->isVisible());

    ui.hoverClick(board->getEditButton()->getPosition());
    ASSERT_TRUE(ui.runUntil(
        [&] { return !Engine::isWidgetAlive(board) && !editorMap->getLevelScreen() && editorMap->isVisible(); }));
    EXPECT_FALSE(editorMap->isLevelRunning());
    EXPECT_TRUE(editorMap->getLevelButtons()[0]->isEnabled());
}

} // namespace
