/*
 * Builds the fixture's model from modelXml plus any extra units, makes a controller over it and
 * hands both to the fake screen; also sets the money and looks units up by id.
 */
#include "tests/development/UpgradeFixture.h"

#include "game/model/MeadowController.h"
#include "game/model/ModelRecords.h"
#include "game/model/UnitsFeature.h"

namespace TestUpgrades {

UpgradeFixture::UpgradeFixture() = default;
UpgradeFixture::~UpgradeFixture() = default;

void UpgradeFixture::startModel() {
    model.make(modelXml(extraUnits()));
    controller = std::make_unique<cMeadowController>(model.get(), nullptr, false);
    screen.records = model.records();
    screen.controller = controller.get();
}

void UpgradeFixture::setMoney(int32_t money) {
    // Adds the difference to resource 1's current points, so lowering works too: going from 100 to
    // 20 adds -80.
    model.records()->addResourcePoints(1, money - model.records()->getResourcePoints(1));
}

cMeadowUnit* UpgradeFixture::unit(int32_t id) const {
    return model.records()->getUnitsFeature()->getUnit(id);
}

} // namespace TestUpgrades
