/*
 * Builds and tears down the shared building fixture. start seeds the random source and writes the
 * small pictures the test buildings name. It then starts the harness, makes a shown and enabled
 * root panel that the fake screen hands out as its widget, and loads a minimal model with a
 * controller over it, which the screen also hands out. TearDown releases these in an order that
 * drops widgets first and the model last.
 */
#include "tests/development/BuildingFixture.h"

#include "game/model/MeadowController.h"

namespace TestBuildings {

// Defined here, where MeadowController.h is included, so the unique_ptr to cMeadowController is
// destroyed where its type is complete; the header only forward-declares it.
BuildingFixture::BuildingFixture() = default;
BuildingFixture::~BuildingFixture() = default;

void BuildingFixture::start() {
    // A fixed seed makes random choices, such as which animation a set picks, repeat from run to
    // run.
    Engine::randomSeed(1);
    for (const char* picture : {"p/skin.tga", "p/part.tga", "p/animal.tga", "p/work.tga", "p/icon.tga"})
        ui.writePicture(picture, 4, 4, 0xFF808080u);
    ui.start();
    root = std::make_unique<Engine::cPanel>(nullptr);
    root->show();
    root->enable();
    screen.widget = root.get();
    model.make(TestModel::minimalModelXml());
    controller = std::make_unique<cMeadowController>(model.get(), nullptr, false);
    screen.controller = controller.get();
}

// Owned widgets and the root go first, then the controller before the model it was made over.
void BuildingFixture::TearDown() {
    owned.clear();
    root.reset();
    controller.reset();
    model.reset();
}

} // namespace TestBuildings
