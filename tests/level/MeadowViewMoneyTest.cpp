// The board's money text follows the records' money through their signal, whichever place
// changes it: a matched figure, a gold prize passed down, a full vehicle, a bought upgrade. No
// frame runs between the change and the check, so no refresh of the board can stand in for it.

#include "engine/core/Random.h"
#include "engine/gui/Label.h"
#include "game/level/MeadowView.h"
#include "game/model/GameResource.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowFigure.h"
#include "game/model/MeadowModel.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/MeadowObjectPool.h"
#include "game/model/MeadowUnit.h"
#include "game/model/PassDownFeature.h"
#include "game/model/UnitsFeature.h"
#include "game/model/VehicleModel.h"
#include "game/model/VehiclesFeature.h"
#include "tests/level/BoardRig.h"
#include "tests/level/TestStates.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class MeadowViewMoneyTest : public TestLevel::ScreenRig {
protected:
    void SetUp() override {
        startShipped(looks);
        Engine::randomSeed(5);
        // A level without vehicles: those need the vehicle panel.
        for (int32_t level = 0; level < records()->getLevelCount(); ++level) {
            model->loadLevel(level);
            if (records()->getVehiclesFeature()->getLevelVehiclesCount() == 0)
                break;
        }
        controller = std::make_unique<cMeadowController>(model.get(), nullptr, false);
        board = TestLevel::openBoardScreen(&looks, model.get(), controller.get());
    }
    int32_t money() const { return records()->getResourcePoints(cGameResource::MONEY_TYPE); }

    // Three pieces of type 1 in a row, paid as a figure.
    void payFigure() {
        for (int32_t row = 0; row < grid()->getRows(); ++row)
            for (int32_t column = 0; column + 2 < grid()->getColumns(); ++column) {
                cMeadowObjectModel* pieces[] = {grid()->getObject(row, column), grid()->getObject(row, column + 1),
                                                grid()->getObject(row, column + 2)};
                if (!pieces[0] || !pieces[1] || !pieces[2])
                    continue;
                cMeadowFigure figure(grid(), true);
                figure.setType(1);
                for (cMeadowObjectModel* piece : pieces) {
                    piece->setType(1);
                    figure.addObject(piece);
                }
                std::vector<cMeadowFigure> figures{figure};
                model->payFigures(figures);
                return;
            }
        FAIL() << "no three pieces in a row";
    }
    // A vehicle that takes one piece of type 1 and pays 40, filled.
    void fillVehicle() {
        cVehiclesFeature* vehicles = records()->getVehiclesFeature();
        cVehicleModel* vehicle = vehicles->addVehicle();
        vehicle->addSlot(0, 1, 1);
        vehicle->setMoney(40);
        vehicle->setState(cVehicleModel::TAKING_PIECES);
        cMeadowObjectModel* piece = grid()->getObjectPool()->acquire();
        piece->setType(1);
        ASSERT_EQ(vehicles->sendObject(piece), vehicle);
        vehicles->loadObjectIntoVehicle(vehicle, piece);
    }
    void buyUpgrade() {
        cUnitsFeature* units = records()->getUnitsFeature();
        for (int32_t i = 0; i < units->getUnitCount(); ++i)
            if (units->getUnit(i)->hasNextUpgrade()) {
                units->upgradeUnit(units->getUnit(i), 0);
                return;
            }
        FAIL() << "no unit to upgrade";
    }

    TestLevel::TestStates looks;
};

} // namespace

TEST_F(MeadowViewMoneyTest, TheMoneyTextFollowsEveryPlaceThatChangesTheMoney) {
    records()->addResourcePoints(cGameResource::MONEY_TYPE, 1000);
    const struct {
        const char* place;
        std::function<void()> change;
    } rows[] = {
        {"a matched figure", [&] { payFigure(); }},
        {"a gold prize passed down",
         [&] { cPassDownFeature::payForObject(records(), cMeadowObjectModel::GOLD_PRIZE_OBJECT_TYPE); }},
        {"a full vehicle", [&] { fillVehicle(); }},
        {"a bought upgrade", [&] { buyUpgrade(); }},
    };
    for (const auto& row : rows) {
        const int32_t before = money();
        row.change();
        EXPECT_NE(money(), before) << row.place;
        EXPECT_EQ(board->getMoneyText()->getText(), std::to_wstring(money())) << row.place;
    }
}
