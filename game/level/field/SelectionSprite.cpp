/*
 * Places the selection frame over a piece's cell, using the board screen's "selection" look.
 */
#include "game/level/field/SelectionSprite.h"

#include "game/level/field/BoardScreenLink.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/model/MeadowObjectModel.h"

using namespace Engine;

void cSelectionSprite::bindToBoard(IBoardScreen* board) {
    m_board = board;
    m_fieldView = board ? board->getFieldView() : nullptr;
}

// bindToBoard must have been given a non-null board first; the look is copied and the sprite
// invalidated only when it differs from the current one.
void cSelectionSprite::showAt(cMeadowObjectModel* piece) {
    const cVisual& look = m_board->getVisualState("selection");
    if (static_cast<const cVisual&>(*this) != look) {
        cVisual::operator=(look);
        invalidate();
    }
    setPosition(m_fieldView->getCellPosition(int(piece->getPosition().x), int(piece->getPosition().y)));
    show();
}
