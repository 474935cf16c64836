/*
 * Sets bonus pieces off. testObject marks the piece BLASTED, collects the cells it reaches and
 * passes them to hitCells. hitCells calls testObject on the piece in each cell, so a chain of
 * bonus pieces goes off depth-first within one call. The BLASTED state is what ends that
 * recursion. A cell whose piece did not go off is signalled as blasted or struck by lightning, and
 * a sound plays once for each non-empty set of cells.
 */
#include "game/model/SpecialBonusesFeature.h"

#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/ModelGrid.h"
#include "game/model/Signal.h"

#include <vector>

namespace {

// Cells from the position outward in one direction, up to the first cell that is not enabled.
void collectLine(cModelGrid* model, int32_t row, int32_t column, int32_t dr, int32_t dc,
                 std::vector<cCellModel*>& cells) {
    // The walk stops at the board edge, and a missing or disabled cell ends the line, so cells
    // beyond a gap are never reached.
    for (int32_t r = row + dr, c = column + dc; r >= 0 && r < model->getRows() && c >= 0 && c < model->getColumns();
         r += dr, c += dc) {
        cCellModel* cell = model->getCell(r, c);
        if (!cell || !cell->isEnabled())
            return;
        cells.push_back(cell);
    }
}

void hitCells(cModelGrid* model, const std::vector<cCellModel*>& cells, bool blast) {
    for (cCellModel* cell : cells) {
        // Only a blast needs this test, since lightning lines hold enabled cells only.
        if (blast && !cell->isEnabled())
            continue;
        cMeadowObjectModel* piece = model->getObject(cell->getRow(), cell->getColumn());
        // A piece that already went off in this chain is not hit again: two bonus pieces side
        // by side would otherwise set each other off without end.
        if (piece && piece->getState() == cMeadowObjectModel::BLASTED)
            continue;
        // When the piece in the cell goes off, that cell itself gets no blast or lightning signal
        // from this hit.
        if (cSpecialBonusesFeature::testObject(model, piece))
            continue;
        if (blast)
            model->m_cellBlastedSignal(cell);
        else
            model->m_cellLightningSignal(cell);
    }
    if (!cells.empty())
        if (IGameSounds* sounds = GameServices::getGameSounds())
            sounds->play("simple_match");
}

} // namespace

bool cSpecialBonusesFeature::testObject(cModelGrid* model, cMeadowObjectModel* piece) {
    if (!piece || piece->getState() == cMeadowObjectModel::DESTROYING ||
        piece->getState() == cMeadowObjectModel::BLASTED || piece->getBonusTag() == 0)
        return false;
    const int32_t row = piece->getRow(), column = piece->getColumn();
    std::vector<cCellModel*> cells;
    switch (piece->getBonusTag()) {
    case cMeadowObjectModel::BLAST_BONUS:
        // The state is set before any neighbour is hit, so a chain that reaches back here skips
        // this piece.
        piece->setState(cMeadowObjectModel::BLASTED);
        model->m_blastBonusSignal(piece, false);
        model->collectNeighbourCells(Engine::cVector2(float(row), float(column)), cells);
        hitCells(model, cells, true);
        // The blast signal fires with false before the neighbours are hit and with true after
        // them.
        model->m_blastBonusSignal(piece, true);
        return true;
    case cMeadowObjectModel::ROW_LIGHTNING_BONUS:
    case cMeadowObjectModel::COLUMN_LIGHTNING_BONUS:
    case cMeadowObjectModel::CROSS_LIGHTNING_BONUS: {
        const int32_t tag = piece->getBonusTag();
        piece->setState(cMeadowObjectModel::BLASTED);
        model->m_lightningBonusSignal(piece, true);
        // Row lightning runs left and right, column lightning up and down, cross lightning all
        // four ways. A cross at (2,3) on an open 5×5 board hits 4 row cells and 4 column cells.
        if (tag != cMeadowObjectModel::COLUMN_LIGHTNING_BONUS) {
            collectLine(model, row, column, 0, -1, cells);
            collectLine(model, row, column, 0, 1, cells);
        }
        if (tag != cMeadowObjectModel::ROW_LIGHTNING_BONUS) {
            collectLine(model, row, column, -1, 0, cells);
            collectLine(model, row, column, 1, 0, cells);
        }
        hitCells(model, cells, false);
        return true;
    }
    // A piece with any other tag does not go off, and its state is left unchanged.
    default:
        return false;
    }
}
