/*
 * Runs the cat bonus. The effect leaves the board's widget tree and asks the board to hold it, and
 * builds a prototype cat that the layout configures. A target yields every takeable piece of the
 * pointed piece's type; apply captures them and finishes at once, copying the prototype into a
 * running cat for each cell still holding an unlocked piece and applying the bonus to every cell.
 * process steps the cats and deletes the effect after the last one, while the destructor deletes
 * any cats still in the list.
 */
#include "game/level/bonus/CatBonusEffect.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "game/level/bonus/RunningCat.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelGrid.h"

using namespace Engine;

namespace {

const char* const LAYOUT = "Meadow/View/bonuses/CatBonus.xml";

} // namespace

cCatBonusEffect::cCatBonusEffect(IBoardScreen* board, cMeadowModel* model, int bonusType)
    : cBonusEffect(board, model, bonusType) {
    // The effect becomes a root widget, so its lifetime is tied to the board's hold rather than to
    // widget parenting.
    setParent(nullptr);
    if (board)
        board->holdPassing(this);
    // The prototype must exist before the layout is read, because the "Cat" node configures it.
    m_catPrototype = new cRunningCat(this, board);
    loadLayoutFile(*this, LAYOUT);
    showIdleIcon();
}

cCatBonusEffect::~cCatBonusEffect() {
    // The running cats are root widgets of their own.
    for (cRunningCat* cat : m_runningCats)
        delete cat;
}

void cCatBonusEffect::loadXML(const IXmlNode* node) {
    cBonusEffect::loadXML(node);
    IXmlNode* child = nullptr;
    if (node->findNode("Cat", child))
        m_catPrototype->loadXML(child);
    // The prototype is hidden whether or not "Cat" was found; only its copies are shown.
    m_catPrototype->hide();
}

void cCatBonusEffect::collectTargets(float row, float column) {
    m_targetCells.clear();
    cMeadowObjectModel* pointed = m_grid->getObject(int(row), int(column));
    // An empty or untakeable cell leaves no target cells.
    if (!isTakeablePiece(pointed))
        return;
    // The pointed piece is included, as it matches its own type.
    for (cMeadowObjectModel* piece : m_grid->getObjectList(true))
        if (isTakeablePiece(piece) && piece->getType() == pointed->getType())
            m_targetCells.push_back(piece->getPosition());
}

bool cCatBonusEffect::setTargetCell(float row, float column) {
    if (!cBonusEffect::setTargetCell(row, column))
        return false;
    collectTargets(row, column);
    return true;
}

bool cCatBonusEffect::canApply() {
    if (int(m_targetRow) == -1 || int(m_targetColumn) == -1)
        return false;
    return isTakeablePiece(m_grid->getObject(int(m_targetRow), int(m_targetColumn)));
}

void cCatBonusEffect::apply() {
    // Collected again, so the cells reflect the grid at the moment of applying rather than at the
    // last target change.
    collectTargets(m_targetRow, m_targetColumn);
    deleteIcons();
    if (IGameSounds* sounds = GameServices::getGameSounds())
        sounds->play("cat_effect");
    captureTargets();
    // There is no work time: the cats start and the bonus lands at once.
    onEffectFinished();
}

void cCatBonusEffect::onEffectFinished() {
    cMeadowController* controller = cMeadowController::getInstance();
    cMeadowFieldView* field = m_board ? m_board->getFieldView() : nullptr;
    for (const cVector2& cell : m_targetCells) {
        const int row = int(cell.x), column = int(cell.y);
        // Cats spring only from cells still holding an unlocked piece; the bonus is applied to
        // every target cell regardless.
        if (m_grid->getObject(row, column) && !m_grid->isLockedCell(row, column)) {
            // Each cat is a copy of the prototype, launched from its cell's screen position.
            cRunningCat* cat = new cRunningCat(*m_catPrototype);
            cat->launch(field ? field->getCellPosition(row, column) : cVector2());
            cat->enable();
            m_runningCats.push_back(cat);
        }
        if (controller)
            controller->applyBonusAtPosition(cell, nullptr);
    }
    if (controller)
        controller->onBonusEffectFinished(false);
}

void cCatBonusEffect::process() {
    cBonusEffect::process();
    if (m_runningCats.empty())
        return;
    const float dt = frameDelta();
    for (auto it = m_runningCats.begin(); it != m_runningCats.end(); ++it) {
        // After an erase the iterator is invalid, so the loop returns at once: at most one cat
        // leaves per frame and the cats after it skip this frame.
        if ((*it)->step(dt)) {
            // Erased from the list as well, so the destructor does not delete it a second time.
            deleteWidgetLater(*it);
            m_runningCats.erase(it);
            if (m_runningCats.empty()) {
                // The last cat has gone: the effect hides and schedules its own deletion.
                hide();
                deleteWidgetLater(this);
            }
            return;
        }
    }
}
