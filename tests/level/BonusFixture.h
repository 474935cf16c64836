/*
 * Adds bonus support to the vehicle board fixture. The fixture writes the bonus layouts and state
 * looks, builds the board from a model text extended with six bonus records, and plugs an
 * EffectLevelView into the controller. The view answers most level calls with nothing. It makes
 * real bonus effects on the board, records each crash with the field's rules step, and records
 * each deleted effect. buildBonusBoard must run after any custom writeBonusFiles call. Teardown
 * detaches the effect and the view before the base fixture tears down the board.
 */
#pragma once

// The vehicle board fixture with bought bonuses in the model (chickens 11 and 12, bears 31 and
// 32 of squares 3 and 2, the cat 41, the instant mix 71), a controller whose level view makes
// the real bonus effects and writes down every cell it is asked to crash, and bonus layouts of
// round numbers.

#include "tests/level/VehicleFixture.h"

#include "engine/core/WidgetSets.h"
#include "game/level/bonus/BonusEffect.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/model/LevelView.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestLevel {

// board is dereferenced by crashCell, getGameObjectView and createBonusEffect, so it must be set
// before the controller makes any of these calls.
class EffectLevelView : public ILevelView {
public:
    void setInputLocked(bool value) override { locked = value; }
    void refresh() override {}
    void updateSelection() override {}
    void showMatchedFigures(const tFigureList&, bool) override {}
    void animateExchange(IPieceView*, IPieceView*) override {}
    void animateSwapBack(IPieceView*, IPieceView*) override {}
    // crashes and crashSteps grow together, so the same index gives a crash's position, its effect
    // and the board clock step it came in.
    void crashCell(const Engine::cVector2& position, IBonusEffect* effect) override {
        crashes.emplace_back(position, effect);
        crashSteps.push_back(board->getFieldView()->getRulesSteps());
    }
    void startObjectMotions() override {}
    IPieceView* getGameObjectView(cMeadowObjectModel* piece) override { return board->getGameObjectView(piece); }
    void showHint(const Engine::cVector2&, const Engine::cVector2&) override {}
    void hideHint() override {}
    void updateVehicles() override {}
    // Always reports the field as idle, whatever the board is doing.
    bool isFieldBusy() override { return false; }
    void finishLevel() override {}
    void resumeMusic() override {}
    bool isShown() override { return true; }
    bool isEnabled() override { return true; }
    // Builds a real effect for the bonus type from the board and the board's model.
    IBonusEffect* createBonusEffect(int bonusType) override {
        return cBonusEffect::create(board, board->getModel(), bonusType);
    }
    // Widget effects go to deferred deletion, so pointers in deleted may be freed after the next
    // harness step. They are only good for comparison. Effects that are not widgets are recorded
    // but not freed here.
    void deleteBonusEffect(IBonusEffect* effect) override {
        if (auto* widget = dynamic_cast<Engine::cWidget*>(effect))
            Engine::deleteWidgetLater(widget);
        deleted.push_back(effect);
    }

    cMeadowView* board = nullptr;
    bool locked = false;
    std::vector<std::pair<Engine::cVector2, IBonusEffect*>> crashes;
    // The board clock's step in which each crash came.
    std::vector<uint64_t> crashSteps;
    std::vector<IBonusEffect*> deleted;
};

// Inserts the six bonus records right after the money record of the base model text; that exact
// money element must be present in modelXml(), or replace is given npos and throws.
inline std::string bonusModelXml() {
    std::string text = modelXml();
    const std::string money = "<R id=\"money\" type=\"1\"/>";
    text.replace(text.find(money), money.size(),
                 money + "<R id=\"chicken\" type=\"11\" price=\"5\" by_click=\"1\"/><R id=\"chicken2\" type=\"12\" "
                         "price=\"8\" by_click=\"1\"/><R id=\"bear\" type=\"31\" price=\"10\" special=\"3\" "
                         "by_click=\"1\"/><R id=\"bear2\" type=\"32\" price=\"12\" special=\"2\" by_click=\"1\"/>"
                         "<R id=\"cat\" type=\"41\" price=\"10\" by_click=\"1\"/><R id=\"mix\" type=\"71\" "
                         "price=\"4\" by_click=\"0\"/>");
    return text;
}

class BonusBoardTest : public VehicleBoardTest {
protected:
    // The effect is released, with true passed, and the view detached before the base teardown
    // destroys the board that both refer to.
    void TearDown() override {
        // An effect a test left with the controller is a live widget: it goes with this board,
        // not into the next test's frames.
        if (controller) {
            controller->releaseBonusEffect(true);
            controller->setLevelView(nullptr);
        }
        VehicleBoardTest::TearDown();
    }

    // The default chicken extra adds a work icon with a 0.5 s work time. A test that needs another
    // chicken layout calls this first with its own text, and the flag keeps buildBonusBoard from
    // overwriting it.
    void writeBonusFiles(const std::string& chickenExtra = "<WorkIcon Visible=\"1\" position=\"5,-5\" "
                                                           "size=\"20,20\" icon_work_time=\"0.5\" "
                                                           "Picture=\"art/icon.tga\"/>") {
        bonusFilesWritten = true;
        ui.writeFile("Meadow/View/bonuses/BearBonus.xml",
                     "<BearBonus Visible=\"1\" Enable=\"1\" bear_accel=\"800\" wait_time=\"1\" shake_delay=\"0.05\">"
                     "<IdleIcon Visible=\"1\" size=\"20,20\" Picture=\"art/icon.tga\"/>"
                     "<Bear position=\"0,-100\" size=\"100,100\" deep=\"40\"/>"
                     "<Splash><S size=\"60,60\" Picture=\"art/icon.tga\"/><S size=\"80,80\" "
                     "Picture=\"art/icon.tga\"/></Splash></BearBonus>");
        ui.writeFile("Meadow/View/bonuses/CatBonus.xml",
                     "<CatBonus Visible=\"1\" Enable=\"1\"><IdleIcon Visible=\"1\" size=\"20,20\" "
                     "Picture=\"art/icon.tga\"/><Cat Visible=\"1\" Enable=\"1\" deep=\"40\" speed=\"800\" "
                     "size_up=\"10,20\" size_up_left=\"11,21\" size_left=\"12,22\" size_left_down=\"13,23\" "
                     "size_down=\"14,24\"/></CatBonus>");
        ui.writeFile("Meadow/View/bonuses/ChickenBonus.xml",
                     "<ChickenBonus Visible=\"1\" Enable=\"1\"><IdleIcon Visible=\"1\" size=\"20,20\" "
                     "Picture=\"art/icon.tga\"/>" +
                         chickenExtra + "</ChickenBonus>");
    }

    // The order matters: vehicle files, bonus files if not yet written, then extra states appended
    // to the bonus look table. The files are written before the states are loaded, and both happen
    // before build.
    void buildBonusBoard(const std::vector<std::string>& rows, const std::string& states = "",
                         const std::string& description = bonusModelXml()) {
        writeVehicleFiles();
        if (!bonusFilesWritten)
            writeBonusFiles();
        ui.writeFile("Bonus/States.xml",
                     "<States><S id=\"falling_bear\" Picture=\"art/icon.tga\"/><S id=\"eating_bear\" "
                     "Picture=\"art/icon.tga\" frames_count=\"4\" anim_columns=\"4\" anim_length=\"0.5\"/>"
                     "<S id=\"cat_move_up\" Picture=\"art/p1.tga\"/><S id=\"cat_move_up_left\" Picture=\"art/p2.tga\"/>"
                     "<S id=\"cat_move_left\" Picture=\"art/p3.tga\"/><S id=\"cat_move_down_left\" "
                     "Picture=\"art/p4.tga\"/><S id=\"cat_move_down\" Picture=\"art/p201.tga\"/>" +
                         states + "</States>");
        writeFiles();
        this->states.load(ui.layout("Bonus/States.xml"));
        build(rows, false, true, description);
        // The board exists only after build, so the view gets it here, before the controller is
        // given the view.
        levelView.board = board.get();
        controller->setLevelView(&levelView);
    }

    EffectLevelView levelView;
    bool bonusFilesWritten = false;
};

} // namespace TestLevel
