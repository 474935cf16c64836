/*
 * Builds the level board fixture from a model text and level rows. Level 0 is loaded in editor
 * mode, and the level types are fixed to 1-4. Every empty enabled cell is then filled with a piece
 * type from its place, (row + column) % 4 + 1, before the board is built.
 */
#include "tests/level/LevelFixture.h"

#include "game/model/MeadowModel.h"

namespace TestLevel {

void BoardTest::loadModel(const std::string& description, const std::vector<std::string>& rows) {
    model.make(description, levelsXml(rows));
    model->setEditorMode(true);
    model->loadLevel(0);
    model->setEditorMode(false);
    model->getLevelTypes() = {1, 2, 3, 4};
}

void BoardTest::build(const std::vector<std::string>& rows, bool editor, bool withController,
                      const std::string& description) {
    if (!ui.started())
        writeFiles();
    // Seeded before loading, so the random choices are the same on every run.
    Engine::randomSeed(7);
    loadModel(description, rows);
    // Every enabled cell gets a piece of type 1 to 4 by its place.
    for (int row = 0; row < model->getRows(); ++row)
        for (int column = 0; column < model->getColumns(); ++column)
            if (model->getCell(row, column)->isEnabled() && !model->getObject(row, column))
                model->createObjectAt(row, column)->setType(1 + (row + column) % 4);
    model->resetObjectStates();
    buildBoard(withController, editor);
}

} // namespace TestLevel
