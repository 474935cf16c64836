/*
 * Runs the chicken bonus, which targets exactly one cell. canApply needs a takeable piece on a
 * cell that exists and is not frozen. apply goes through the base (work icon, capture) and plays
 * the sound; when the work time ends, or at once without a work icon, onEffectFinished applies the
 * bonus to the cell, twice for type 12, and reports the end to the controller.
 */
#include "game/level/bonus/ChickenBonusEffect.h"

#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "game/model/CellModel.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelGrid.h"

using namespace Engine;

namespace {

const char* const LAYOUT = "Meadow/View/bonuses/ChickenBonus.xml";

} // namespace

cChickenBonusEffect::cChickenBonusEffect(IBoardScreen* board, cMeadowModel* model, int bonusType)
    : cBonusEffect(board, model, bonusType) {
    loadLayoutFile(*this, LAYOUT);
    showIdleIcon();
}

void cChickenBonusEffect::loadXML(const IXmlNode* node) {
    cBonusEffect::loadXML(node);
}

bool cChickenBonusEffect::setTargetCell(float row, float column) {
    if (!cBonusEffect::setTargetCell(row, column))
        return false;
    // The target list always holds just the chosen cell.
    m_targetCells.assign(1, cVector2(row, column));
    return true;
}

bool cChickenBonusEffect::canApply() {
    if (m_targetCells.size() != 1)
        return false;
    const int row = int(m_targetCells[0].x), column = int(m_targetCells[0].y);
    cCellModel* cell = m_grid->getCell(row, column);
    // A missing cell model counts as not applicable.
    return isTakeablePiece(m_grid->getObject(row, column)) && cell && !cell->isFrozen();
}

void cChickenBonusEffect::apply() {
    cBonusEffect::apply();
    if (IGameSounds* sounds = GameServices::getGameSounds())
        sounds->play("chicken_effect");
    // Nothing would count a work time down: the input would stay locked.
    if (!m_workIcon)
        onEffectFinished();
}

void cChickenBonusEffect::onEffectFinished() {
    // Anything but one cell breaks the chicken's rule and is thrown as an error string.
    if (m_targetCells.size() != 1)
        throw cStringA("cChickenBonusEffect::onEffectFinished(): bonus area has wrong number of cell: " +
                       std::to_string(m_targetCells.size()));
    if (cMeadowController* controller = cMeadowController::getInstance()) {
        controller->applyBonusAtPosition(m_targetCells[0], this);
        // Type 12 applies the same cell a second time.
        if (m_bonusType == 12)
            controller->applyBonusAtPosition(m_targetCells[0], this);
        controller->onBonusEffectFinished(true);
    }
}
