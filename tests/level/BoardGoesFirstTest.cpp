// What the board sets going that deletes itself once done (a flying number, a lightning's beam
// and sparks, the no-moves panel, the cat with its running cats) goes with the board when the
// board goes first, as when the program is closed mid-level: nothing of it stays alive.

#include "tests/level/BonusFixture.h"

#include "engine/core/WidgetSets.h"
#include "engine/gui/PyroEffect.h"
#include "game/level/bonus/CatBonusEffect.h"
#include "game/level/bonus/RunningCat.h"
#include "game/level/field/CellEffect.h"
#include "game/level/field/FlyingNumber.h"
#include "game/level/field/NoMovesPanel.h"
#include "game/level/vehicles/VehiclePanel.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/Signal.h"
#include "game/model/VehicleModel.h"

#include <memory>
#include <ostream>
#include <string>

using namespace Engine;
using TestLevel::countLive;

namespace {

class BoardGoesFirstTest;

// Each case has a test name, a fixture member that starts something on the board, and a function
// that counts how many of those objects are still alive.
struct Passing {
    const char* name;
    void (BoardGoesFirstTest::*start)();
    int (*alive)();
};

// This gives the case's name to gtest, so failure messages show it.
void PrintTo(const Passing& passing, std::ostream* out) {
    *out << passing.name;
}

class BoardGoesFirstTest : public TestLevel::BonusBoardTest, public ::testing::WithParamInterface<Passing> {
public:
    void flyCoinNumber() { board->showFlyingNumber(cVector2(0, 0), 10); }

    void payForVehicle() {
        cVehicleModel* vehicle = addVehicle({1});
        // The panel is a local object that is destroyed when the function returns. The update,
        // made after the vehicle is full, must already have set the payment going.
        auto panel = std::make_unique<cVehiclePanel>(board.get(), model.get());
        vehicle->setState(cVehicleModel::FULL);
        panel->update();
    }

    // A piece that leaves the board below falls into the vehicles and pays.
    void payForPassedDownPiece() {
        cMeadowObjectModel* piece = grid()->getObject(0, 0);
        grid()->removeObjectFromGrid(piece);
        placePieces(false);
        // The signal is raised directly for a piece taken off the grid. The fixture then runs for
        // up to 5 seconds until a flying number exists.
        grid()->m_objectPassedDownSignal(piece);
        ui.runUntil([] { return countLive<cFlyingNumber>() > 0; }, 5.0f);
    }

    void strikeLightning() {
        cMeadowObjectModel* piece = grid()->getObject(1, 1);
        piece->setBonusTag(cMeadowObjectModel::CROSS_LIGHTNING_BONUS);
        field->onLightningBonus(piece, false);
    }

    void runOutOfMoves() { board->onNoMoves(); }

    void sendCat() {
        controller->createBonusEffect(41);
        controller->setBonusEffectPosition(0, 0);
        controller->setInputLocked(true);
        controller->updateBonusEffectPosition(cell(0, 0));
    }

protected:
    // These layouts are written for the tests. Pieces fall at 1000 and the field gets a lightning
    // effect with its own cell effect and picture. The no-moves panel takes three seconds of moves
    // and waits, far longer than the single step before the board closes.
    void writeExtraFiles() override {
        ui.writeFile("Meadow/View/MeadowView.xml",
                     TestLevel::meadowViewXml(TestLevel::pieceProto("falling_speed_side=\"1000\"")));
        std::string fieldView = TestLevel::fieldViewXml();
        fieldView.insert(fieldView.rfind("</FieldView>"),
                         "<LightningEffect time=\"0.5\"><EffectCore pyro_file=\"fx/burst.pfx\"/><EffectCell "
                         "Enable=\"1\" pyro_file=\"fx/burst.pfx\" LiveTime=\"1\"/><AnimPic Visible=\"1\" "
                         "size=\"200,20\" Picture=\"art/icon.tga\"/></LightningEffect>");
        ui.writeFile("Meadow/View/FieldView.xml", fieldView);
        ui.writeFile("Meadow/View/NoMovesPanel.xml", "<NoMovesPanel Visible=\"1\" src_pos=\"0,-100\" dst_pos=\"0,300\" "
                                                     "dst_pos2=\"0,900\" move_down_time=\"1\" wait_time=\"1\" "
                                                     "move_down_time2=\"1\"/>");
    }
};

const Passing PASSING[] = {
    {"CoinNumber", &BoardGoesFirstTest::flyCoinNumber, countLive<cFlyingNumber>},
    {"VehiclePay", &BoardGoesFirstTest::payForVehicle, countLive<cFlyingNumber>},
    {"PassedDownPiecePay", &BoardGoesFirstTest::payForPassedDownPiece, countLive<cFlyingNumber>},
    {"LightningBeamsAndSparks", &BoardGoesFirstTest::strikeLightning,
     [] { return countLive<cCellEffect>() + countLive<cPyroEffect>(); }},
    {"NoMovesPanel", &BoardGoesFirstTest::runOutOfMoves, countLive<cNoMovesPanel>},
    {"CatAndItsCats", &BoardGoesFirstTest::sendCat,
     [] { return countLive<cCatBonusEffect>() + countLive<cRunningCat>(); }},
};

TEST_P(BoardGoesFirstTest, TakesWhatItSetGoingAlong) {
    // Type 1 pays 20 for a piece passed down.
    std::string description = TestLevel::bonusModelXml();
    // The rule is inserted just before the closing tag of the description.
    description.insert(description.find("</O>"), "<Rule amount=\"1\" money=\"20\" bonus_points=\"0\"/>");
    buildBonusBoard({"1_2_1", "2_1_2", "1_2_1"}, "", description);
    (this->*GetParam().start)();
    ui.step();
    // One step has run, so whatever was started must still be alive when the board closes, or the
    // check afterwards would prove nothing.
    ASSERT_GT(GetParam().alive(), 0) << "under way when the board goes";
    closeBoard();
    // The flush repeats until nothing is pending, since deleting one queued widget may queue more.
    while (!getPendingDeletions().empty())
        flushDeferredDeletions();
    EXPECT_EQ(0, GetParam().alive());
}

INSTANTIATE_TEST_SUITE_P(Passing, BoardGoesFirstTest, ::testing::ValuesIn(PASSING),
                         [](const ::testing::TestParamInfo<Passing>& info) { return std::string(info.param.name); });

} // namespace
