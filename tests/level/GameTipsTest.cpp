// The board's tips: the bonus tip's description and the vehicle tip's message with its one
// number (never reading the data as a format).

#include "engine/gui/MultilineText.h"
#include "engine/gui/Panel.h"
#include "game/level/bonus/BonusPanel.h"
#include "game/level/bonus/BonusTip.h"
#include "game/level/bonus/BonusView.h"
#include "game/level/vehicles/VehicleTip.h"
#include "game/model/GameResource.h"
#include "game/model/ModelRecords.h"
#include "game/model/VehicleModel.h"
#include "game/model/VehicleViewLink.h"
#include "tests/level/ShippedBoard.h"
#include "tests/model/ModelHold.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

// A minimal vehicle view that hands out its own vehicle model, built with 3.
class VehicleLink : public IVehicleView {
public:
    cVehicleModel* getVehicle() override { return &vehicle; }
    cVehicleModel vehicle{3};
};

// Each test gets the shipped board files, a started harness and the shipped model. The control
// panel is the parent for tips made here and is deleted at teardown.
class GameTipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestLevel::writeShippedBoard(ui);
        ui.start();
        model.makeShipped();
        control = new cPanel(nullptr);
    }
    void TearDown() override { delete control; }

    TestSupport::UiHarness ui;
    TestModel::ModelHold model;
    cPanel* control = nullptr;
};

} // namespace

// Making bonus 31 available gives the panel a button whose tip shows that record's description. A
// tip with no bonus keeps whatever text its layout gave it.
TEST_F(GameTipsTest, BonusTipShowsTheDescriptionOfItsButtonsBonusAndKeepsItsTextWithoutOne) {
    model.records()->getBonus(31)->available = 1;
    auto* panel = new cBonusPanel(nullptr, model.get(), nullptr);
    auto* tip = static_cast<cBonusTip*>(panel->getButtons().at(0)->getTip());
    tip->updateContent();
    EXPECT_EQ(model.records()->getBonus(31)->description, tip->getDescriptionText()->getText());
    EXPECT_FALSE(tip->getDescriptionText()->getText().empty());

    cBonusTip lonely(control);
    lonely.getDescriptionText()->setText(L"layout");
    lonely.updateContent();
    EXPECT_EQ(L"layout", lonely.getDescriptionText()->getText());
    delete panel;
}

// Only the first %d (a width is allowed, as %5d shows) takes the number. Every other specifier
// stays as literal text, and %% becomes %. For example, "100%% sure: %5d" gives "100% sure:
// 120". Overlong text and huge widths are cut at MESSAGE_LIMIT.
TEST_F(GameTipsTest, VehicleMessageTakesOneNumberAndNeverReadsTheDataAsAFormat) {
    const struct {
        const wchar_t* format;
        const wchar_t* expected;
    } cases[] = {
        {L"pays %d coins", L"pays 120 coins"},
        {L"%s and %n then %d", L"%s and %n then 120"},
        {L"%d and %d", L"120 and %d"},
        {L"100%% sure: %5d|%-4i|%03d", L"100% sure:   120|%-4i|%03d"},
        {L"%", L"%"},
        {L"%x %ls %d", L"%x %ls 120"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, cVehicleTip::formatMessage(c.format, 120)) << std::string(c.format, c.format + 2);
    EXPECT_EQ(L"-7", cVehicleTip::formatMessage(L"%d", -7));
    // A message longer than the buffer is cut, not overrun.
    EXPECT_EQ(cVehicleTip::MESSAGE_LIMIT, cVehicleTip::formatMessage(std::wstring(600, L'a') + L"%d", 1).size());
    EXPECT_GE(cVehicleTip::MESSAGE_LIMIT, cVehicleTip::formatMessage(L"%999999999d", 1).size());

    VehicleLink link;
    link.vehicle.setMoney(120);
    cVehicleTip tip(control);
    // The default message has one %d, which the vehicle's 120 coins fill once the tip has a
    // vehicle view.
    EXPECT_EQ(L"Fill this truck and it pays %d coins.", tip.getMessage());
    tip.setVehicleView(&link);
    tip.updateContent();
    EXPECT_EQ(L"Fill this truck and it pays 120 coins.", tip.getMessageText()->getText());
    // A message with no %d is shown exactly as set.
    tip.setMessage(L"%s%n%s%s%s");
    tip.updateContent();
    EXPECT_EQ(L"%s%n%s%s%s", tip.getMessageText()->getText());
}
