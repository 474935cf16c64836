/*
 * Runs the mix bonus, which needs no target. canApply waits until no visible piece is busy; apply
 * mixes the model's pieces, plays the sound and starts the board's mixing animation, and only when
 * the controller holds this very effect releases it and counts one more bonus used.
 */
#include "game/level/bonus/InstantBonusEffect.h"

#include "game/level/field/BoardScreenLink.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowModel.h"
#include "game/model/MeadowObjectModel.h"

cInstantBonusEffect::cInstantBonusEffect(IBoardScreen* board, cMeadowModel* model, int bonusType)
    : cBonusEffect(board, model, bonusType) {
    // Immediate: the base setTargetCell rejects every target.
    m_immediate = true;
}

bool cInstantBonusEffect::canApply() {
    for (cMeadowObjectModel* piece : m_grid->getObjectList(true))
        if (piece->getState() != cMeadowObjectModel::HIDDEN_STATE && piece->isBusy())
            return false;
    return true;
}

void cInstantBonusEffect::apply() {
    m_model->mixObjects();
    if (IGameSounds* sounds = GameServices::getGameSounds())
        sounds->play("mix_effect");
    if (m_board)
        m_board->startMixingAnimation();
    // The board's own mix (no moves left) is no bought bonus: the controller holds another
    // effect or none then.
    cMeadowController* controller = cMeadowController::getInstance();
    if (controller && controller->getBonusEffect() == this) {
        controller->releaseBonusEffect(true);
        // Only a bought mix adds to the count of used bonuses.
        controller->setBonusesUsed(controller->getBonusesUsed() + 1);
    }
}
