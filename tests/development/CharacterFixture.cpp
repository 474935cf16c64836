/*
 * Builds a board model from the minimal test XML and a controller over it, so character tests can
 * set the records' current group.
 */
#include "tests/development/CharacterFixture.h"

#include "game/model/MeadowController.h"
#include "game/model/ModelRecords.h"

namespace TestCharacters {

GroupController::GroupController() {
    model.make(TestModel::minimalModelXml());
    controller = std::make_unique<cMeadowController>(model.get(), nullptr, false);
}

// Defaulted here, where cMeadowController is complete; the header only declares it, and the
// unique_ptr needs the full type to delete it.
GroupController::~GroupController() = default;

void GroupController::setGroup(int32_t group) {
    model.records()->setCurrentGroup(group);
}

} // namespace TestCharacters
