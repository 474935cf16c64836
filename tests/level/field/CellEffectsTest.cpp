// Cell parts, the blast wave and the lightning on a small board (cells 64 px apart around
// (500, 400)).

#include "tests/level/BonusFixture.h"

#include "engine/core/WidgetSets.h"
#include "engine/gui/Panel.h"
#include "engine/gui/PyroEffect.h"
#include "game/level/field/CellEffect.h"
#include "game/level/field/CellPart.h"
#include "game/level/field/WaveSprite.h"
#include "game/model/CellModel.h"
#include "game/model/MeadowObjectModel.h"

#include <cmath>
#include <memory>

using namespace Engine;
using TestLevel::BonusBoardTest;

// Builds a board with bonus pieces and adds the effect layouts. Each test calls buildEffects
// first, so the files, the board and the part states exist before any effect is made.
class CellEffectsTest : public BonusBoardTest {
protected:
    void writeEffectFiles(const std::string& part) {
        ui.writeFile("fx/part.xml", part);
        // With charge 300000, a piece d pixels from the blast is pushed 300000 / d² px, but only
        // where that is at least min_offset 2. At wave_speed 512 the wave needs 0.125 s per 64 px
        // cell, and each push swings over length 0.25 s.
        ui.writeFile("fx/wave.xml", "<BombCellsEffect deep=\"9\" alpha=\"0\" charge=\"300000\" length=\"0.25\" "
                                    "wave_speed=\"512\" min_offset=\"2\"/>");
        // The cells' sparks live a while, as the shipped ones do, and go by themselves.
        ui.writeFile("fx/lightning.xml",
                     "<LightningEffect time=\"0.5\"><EffectCore pyro_file=\"fx/burst.pfx\"/>"
                     "<EffectCell Enable=\"1\" pyro_file=\"fx/burst.pfx\" LiveTime=\"0.25\"/><AnimPic Visible=\"1\" "
                     "size=\"200,20\" Picture=\"art/icon.tga\"/></LightningEffect>");
        // These are the two part looks the tests ask for by id: cell type 2 maps to the wood
        // prefix and type 3 to the iron one, each with the index given.
        ui.writeFile("Parts/States.xml", "<States><S id=\"wood_part_2\" Picture=\"art/p2.tga\"/><S id=\"iron_part_1\" "
                                         "Picture=\"art/p3.tga\"/></States>");
    }
    // The states layout is read from the file writeEffectFiles has just written, so the writes
    // must come first. The default part layout sets no attributes.
    void buildEffects(const std::vector<std::string>& rows, const std::string& part = "<Part/>") {
        writeEffectFiles(part);
        buildBonusBoard(rows);
        states.load(ui.layout("Parts/States.xml"));
    }
    // A part under the cell view at (0, 0), offset from its centre.
    cCellPart* makePart(const cVector2& offset) {
        // The position is the cell's own plus the offset, so a zero offset puts the part exactly
        // on the cell centre.
        cCellPart* part = new cCellPart(cell(0, 0));
        part->loadXML(ui.layout("fx/part.xml"));
        part->setPosition(cell(0, 0)->getPosition() + offset);
        return part;
    }
};

// Worked numbers: fade rate 2 is 1 / (life_time 1 − start_alpha_time 0.5). The offset (3, 4) has
// length 5, so launch gives 80 × (0.6, 0.8) = (48, 64). After 0.25 s, x has moved 12 and the angle
// is 90 × 0.25 = 22.5. At 0.75 s alpha is 1 − 2 × 0.25 = 0.5, and at 1 s the part is gone.
TEST_F(CellEffectsTest, APartFliesOutwardTurnsFadesAndDeletesItself) {
    buildEffects({"2_1"}, "<Part size=\"10,10\" life_time=\"1\" start_alpha_time=\"0.5\" speed=\"80\" "
                          "angle_speed=\"90\"/>");
    cCellPart* part = makePart(cVector2(3, 4));
    EXPECT_FLOAT_EQ(2.0f, part->getFadeRate());
    // A copy keeps the loaded life time and speed.
    cCellPart copy(*part);
    EXPECT_EQ(1.0f, copy.getLifeTime());
    EXPECT_EQ(80.0f, copy.getSpeed());
    part->launch(false);
    EXPECT_FLOAT_EQ(48.0f, part->getVelocity().x);
    EXPECT_FLOAT_EQ(64.0f, part->getVelocity().y);
    const cVector2 start = part->getPosition();
    ui.step(0.25f);
    EXPECT_FLOAT_EQ(start.x + 12.0f, part->getPosition().x);
    EXPECT_FLOAT_EQ(22.5f, part->getAngle());
    EXPECT_EQ(1.0f, part->getAlpha());
    ui.step(0.25f);
    ui.step(0.25f);
    EXPECT_FLOAT_EQ(0.5f, part->getAlpha());
    ui.step(0.25f);
    EXPECT_FALSE(isWidgetAlive(part));
}

// With no offset there is no direction, so the velocity is zero rather than NaN. launch(true)
// holds the part for ext_effect_time 0.25 s. Since life_time equals start_alpha_time, alpha stays
// 1 until the part is deleted 0.75 s after launch.
TEST_F(CellEffectsTest, APartOnTheCellCentreStaysWithoutANanAndOneFadingAtItsEndNeverFades) {
    buildEffects({"2_1"}, "<Part size=\"10,10\" life_time=\"0.5\" start_alpha_time=\"0.5\" speed=\"80\" "
                          "orto_speed=\"30\" ext_effect_time=\"0.25\" ext_initial_offset=\"10\"/>");
    cCellPart* part = makePart(cVector2(0, 0));
    part->launch(true);
    EXPECT_TRUE(part->isDelayed());
    EXPECT_EQ(cVector2(0, 0), part->getVelocity());
    ui.step(0.25f);
    EXPECT_FALSE(part->isDelayed());
    ui.step(0.25f);
    EXPECT_FALSE(std::isnan(part->getPosition().x));
    EXPECT_EQ(cell(0, 0)->getPosition(), part->getPosition());
    EXPECT_EQ(1.0f, part->getAlpha());
    ui.step(0.25f);
    EXPECT_FALSE(isWidgetAlive(part));
}

// Type 1 is a simple cell, which has no part look, so setVisualState throws a std::string for it.
TEST_F(CellEffectsTest, PartsTakeTheLookOfTheirCellTypeAndASimpleCellDoesNotBreak) {
    buildEffects({"2_1"});
    cCellPart* part = makePart(cVector2(1, 0));
    part->setVisualState(2, 2, *board);
    EXPECT_EQ(board->getVisualState("wood_part_2").getPicture(), part->getPicture());
    part->setVisualState(3, 1, *board);
    EXPECT_EQ(board->getVisualState("iron_part_1").getPicture(), part->getPicture());
    EXPECT_THROW(part->setVisualState(1, 0, *board), std::string);
}

// Eight simple pieces stand in one row, first placed exactly on their cells so that any move seen
// later comes from the wave.
TEST_F(CellEffectsTest, TheWavePushesFartherPiecesLaterAndPutsEachBackExactlyOnItsCell) {
    buildEffects({"1_1_1_1_1_1_1_1"});
    cWaveSprite wave(field.get(), field.get());
    wave.loadXML(ui.layout("fx/wave.xml"));
    for (int column = 0; column < 8; ++column)
        board->getGameObjectView(grid()->getObject(0, column))->setPosition(field->getCellPosition(0, column));
    wave.start(0, 0, 1, 8);
    // 300000 / d² px: 2.03 at six cells (384 px) is pushed, 1.49 at seven cells is not; the
    // blast cell itself has no direction.
    ASSERT_EQ(6u, wave.getEntries().size());
    EXPECT_EQ(1, wave.getEntries().front().column);
    EXPECT_EQ(6, wave.getEntries().back().column);
    // The last delay is the time the wave takes to reach the farthest pushed piece: column 6 is
    // 384 px away, and 384 / 512 = 0.75 s.
    EXPECT_FLOAT_EQ(0.75f, wave.getLastDelay());
    // Pushed pieces take the wave's state, while column 7, whose push is too weak, stays idle.
    EXPECT_EQ(cWaveSprite::BLAST_WAVE, grid()->getObject(0, 1)->getState());
    EXPECT_EQ(int(cMeadowObjectModel::IDLE), grid()->getObject(0, 7)->getState());
    cMeadowObjectView* near = board->getGameObjectView(grid()->getObject(0, 1));
    const cVector2 home = field->getCellPosition(0, 1);
    // The push reaches one cell away after 0.125 s and is full midway through the swing.
    ui.step(0.125f);
    EXPECT_EQ(home, near->getPosition());
    ui.step(0.125f);
    // The full push one cell away is 300000 / 64² ≈ 73.24 px along x, reached 0.125 s after the
    // wave arrives, midway through the 0.25 s swing.
    EXPECT_NEAR(home.x + 300000.0f / (64.0f * 64.0f), near->getPosition().x, 1e-3f);
    // Started again from column 3 while the first wave runs, the last delay is expected to stay
    // 0.75, and the piece at column 1 is back home and idle two frames later.
    wave.start(0, 3, 1, 8);
    EXPECT_FLOAT_EQ(0.75f, wave.getLastDelay());
    ui.step(0.125f);
    ui.step(0.125f);
    EXPECT_EQ(home, near->getPosition());
    EXPECT_EQ(int(cMeadowObjectModel::IDLE), grid()->getObject(0, 1)->getState());
    // After a second of frames the wave has ended, and every piece, pushed or not, sits exactly on
    // its cell in the idle state.
    ui.run(1.0f);
    EXPECT_FALSE(wave.isActive());
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(field->getCellPosition(0, column),
                  board->getGameObjectView(grid()->getObject(0, column))->getPosition());
        EXPECT_EQ(int(cMeadowObjectModel::IDLE), grid()->getObject(0, column)->getState());
    }
    // A new wave from a middle cell has its own, shorter last delay.
    wave.start(0, 4, 1, 8);
    // From column 4 the farthest pushed piece is column 0, four cells or 256 px away, so 256 / 512
    // = 0.5 s; column 7 is only three cells off.
    EXPECT_FLOAT_EQ(0.5f, wave.getLastDelay());
}

// The swing is a single positive hump over 0..1: zero at both ends, 1 at 0.5, and still above zero
// near the end.
TEST_F(CellEffectsTest, TheSwingIsZeroAtBothEndsAndFullMidway) {
    EXPECT_EQ(0.0f, cWaveSprite::swing(0.0f));
    EXPECT_NEAR(0.0f, cWaveSprite::swing(1.0f), 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, cWaveSprite::swing(0.5f));
    EXPECT_GT(cWaveSprite::swing(0.9f), 0.0f);
}

// Row 0 is simple, simple, hole, simple, simple, and the lightning starts on column 0.
TEST_F(CellEffectsTest, ARowLightningStopsItsSparksAtADisabledCellAndRestoresEveryTouchedCell) {
    buildEffects({"1_1_0_1_1"});
    cCellEffect prototype(field.get(), model.get());
    prototype.loadXML(ui.layout("fx/lightning.xml"));
    // Half beam 100 is half the picture's width of 200; the prototype's cell spark is kept hidden.
    EXPECT_EQ(100.0f, prototype.getHalfBeam());
    EXPECT_FALSE(prototype.getCellSpark()->isVisible());
    // Made with new because the effect deletes itself once its time of 0.5 s is over, which
    // isWidgetAlive checks.
    cCellEffect* effect = new cCellEffect(prototype);
    effect->start(cell(0, 0), cMeadowObjectModel::ROW_LIGHTNING_BONUS);
    // From the board's left edge only to the right: column 1 lit, column 2 is a hole, the
    // cells behind it touched only.
    ASSERT_EQ(1u, effect->getLitCells().size());
    EXPECT_EQ(cell(0, 1), effect->getLitCells()[0]);
    EXPECT_EQ(5u, effect->getTouchedCells().size());
    EXPECT_EQ(cCellEffect::LIT_RENDER_TYPE, cell(0, 1)->getRenderType());
    EXPECT_EQ(cCellEffect::TOUCHED_RENDER_TYPE, cell(0, 3)->getRenderType());
    // The starting cell takes the lit render type too, though it is not in the lit list.
    EXPECT_EQ(cCellEffect::LIT_RENDER_TYPE, cell(0, 0)->getRenderType());
    const cVector2 at = cell(0, 0)->getPosition();
    // Beam A reaches right of the cell by the half beam and beam B left, mirrored in x.
    EXPECT_EQ(cVector2(at.x + 100, at.y), effect->getBeamA()->getPosition());
    EXPECT_EQ(cVector2(at.x - 100, at.y), effect->getBeamB()->getPosition());
    EXPECT_TRUE(effect->getBeamB()->getInverseX());
    ui.step(0.25f);
    EXPECT_TRUE(effect->isActive());
    ui.step(0.25f);
    EXPECT_FALSE(isWidgetAlive(effect));
    // Every touched cell goes back to render type 0 once the effect has gone.
    for (int column : {0, 1, 3, 4})
        EXPECT_EQ(0u, cell(0, column)->getRenderType()) << column;
}

// On a 3 × 3 board from the centre cell, a column effect and a row effect each light two cells;
// the column one lists the cell above first and turns its beam to −90 degrees.
TEST_F(CellEffectsTest, ACrossLightningIsAColumnAndARowEffectAndALevelClosedMeanwhileIsLeftAlone) {
    buildEffects({"1_1_1", "1_1_1", "1_1_1"});
    cCellEffect prototype(field.get(), model.get());
    prototype.loadXML(ui.layout("fx/lightning.xml"));
    cCellEffect* column = new cCellEffect(prototype);
    cCellEffect* row = new cCellEffect(prototype);
    column->start(cell(1, 1), cMeadowObjectModel::COLUMN_LIGHTNING_BONUS);
    row->start(cell(1, 1), cMeadowObjectModel::ROW_LIGHTNING_BONUS);
    EXPECT_EQ(2u, column->getLitCells().size());
    EXPECT_EQ(cell(0, 1), column->getLitCells()[0]);
    EXPECT_EQ(-90.0f, column->getBeamA()->getAngle());
    EXPECT_EQ(2u, row->getLitCells().size());
    // The board goes with its cell views before the lightning ends (the board screen first: it
    // asks its field every frame).
    board.reset();
    field.reset();
    // With the board and field gone, the effects must end without throwing and still delete
    // themselves.
    EXPECT_NO_THROW(ui.run(1.0f));
    EXPECT_FALSE(isWidgetAlive(column));
    EXPECT_FALSE(isWidgetAlive(row));
}
