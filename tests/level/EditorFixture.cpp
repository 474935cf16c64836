#include "tests/level/EditorFixture.h"

#include "game/model/MeadowModel.h"

namespace TestEditor {

void EditorTest::TearDown() {
    // A closed editor went to the deferred deletion; the harness deletes it. A test that
    // steps a frame after closing it forgets it (the pointer is left dangling).
    if (editor && Engine::isWidgetAlive(editor) && !editor->isClosed())
        delete editor;
    editor = nullptr;
    controller.reset();
    model.reset();
}

void EditorTest::open(int level, bool settle) {
    if (!ui.started()) {
        writeShipped();
        ui.start();
        TestLevel::loadShippedLooks(owner.states, ui);
    }
    model.makeShipped();
    // After the model, which seeds the generator with the time as the game does.
    Engine::randomSeed(5);
    model->setEditorMode(true);
    model->loadLevel(level);
    controller = std::make_unique<cMeadowController>(model.get(), nullptr, true);
    try {
        editor = cMeadowEditorView::create(&owner, model.get(), controller.get());
    } catch (const std::string& text) {
        FAIL() << text;
    } catch (const char* text) {
        FAIL() << text;
    }
    ui.step();
    if (settle)
        ui.run(1.5f);
}

} // namespace TestEditor
