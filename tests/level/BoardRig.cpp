/*
 * Builds and tears down the board screen that the level tests draw and drive. BoardRig::buildBoard
 * makes an optional controller, then the board and its field, binds them to each other, and
 * creates the piece views; placePieces then moves each view to its cell. closeBoard detaches the
 * controller before destroying field, board and controller, in that order. ScreenRig::startShipped
 * writes the shipped content, starts the harness, then loads looks and model.
 */
#include "tests/level/BoardRig.h"

#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/model/GameServices.h"
#include "game/shell/VisualStates.h"

namespace TestLevel {

void loadShippedLooks(TestStates& looks, TestSupport::UiHarness& ui) {
    Engine::IXmlNode* table = nullptr;
    // On a missing "States" node the assertion returns from this function, so looks.load never
    // runs.
    ASSERT_TRUE(ui.layout("Meadow/View/DevelopmentView.xml")->findNode("States", table));
    looks.load(table);
}

cMeadowView* openBoardScreen(IVisualStates* owner, cMeadowModel* model, cMeadowController* controller,
                             bool withoutControls, bool playTest) {
    auto* board = new cMeadowView(owner, model, controller);
    board->setPlayTest(playTest);
    board->initLevel(withoutControls);
    controller->setLevelView(board);
    return board;
}

void BoardRig::buildBoard(bool withController, bool editor) {
    if (withController)
        controller = std::make_unique<cMeadowController>(model.get(), nullptr, editor);
    board = std::make_unique<cMeadowView>(&states, model.get(), controller.get(), editor);
    field = std::make_unique<cMeadowFieldView>(board.get(), model.get(), controller.get(), editor);
    // The field must be bound and initialised before the board creates its pieces.
    board->setFieldView(field.get());
    field->initField(board.get());
    board->createGameObjectsPrototypes();
    board->createGameObjects();
}

void BoardRig::placePieces(bool withInput) {
    for (auto& entry : board->getObjectViews()) {
        entry.second->setPosition(field->getCellPositionOfView(entry.second));
        entry.second->show();
        if (withInput)
            entry.second->attachInput();
    }
}

void BoardRig::linkBoard() {
    controller->setLevelView(board.get());
    controller->setInputLocked(false);
}

void BoardRig::closeBoard() {
    // Detaching first keeps the controller from holding a pointer to the board freed below.
    if (controller)
        controller->setLevelView(nullptr);
    field.reset();
    board.reset();
    controller.reset();
}

void ScreenRig::TearDown() {
    closeScreen();
    // What else the test left as a root of its own goes too.
    ui.deleteRootWidgets();
    controller.reset();
    // Undoes the setGameSounds(&sounds) from startShipped, since this fixture owns sounds.
    GameServices::setGameSounds(nullptr);
}

void ScreenRig::startShipped(TestStates& looks, std::initializer_list<const char*> folders) {
    writeShippedBoard(ui);
    for (const char* folder : folders)
        writeShippedTree(ui, folder);
    ui.start();
    loadShippedLooks(looks, ui);
    GameServices::setGameSounds(&sounds);
    model.makeShipped();
}

void ScreenRig::closeScreen() {
    // The screen deletes itself on close, so the raw pointer may already be gone; the step runs
    // that deferred deletion.
    if (Engine::isWidgetAlive(board)) {
        board->close();
        ui.step();
    }
}

} // namespace TestLevel
