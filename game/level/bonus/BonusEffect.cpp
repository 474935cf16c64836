/*
 * Holds what every bonus effect shares and picks the effect class by bonus type in create. While
 * the player aims, process keeps the idle icon at the cursor; setTargetCell records the target and
 * subclasses turn it into target cells. The base apply shows the work icon, starts the work time
 * and captures the takeable pieces on those cells; stepRules counts the time down and then calls
 * onEffectFinished, the hook where subclasses hand the cells to the controller. The base canApply
 * always refuses, so only subclasses can be applied.
 */
#include "game/level/bonus/BonusEffect.h"

#include "engine/core/FrameManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/Panel.h"
#include "game/level/bonus/BearBonusEffect.h"
#include "game/level/bonus/CatBonusEffect.h"
#include "game/level/bonus/ChickenBonusEffect.h"
#include "game/level/bonus/InstantBonusEffect.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelParts.h"
#include "game/model/ModelRecords.h"

using namespace Engine;

// Null-safe: a missing piece is not takeable.
bool isTakeablePiece(cMeadowObjectModel* piece) {
    return piece && piece->isValid() && !piece->isBusy() && !piece->getPrizeFlag() &&
           !cMeadowObjectModel::isPrizeType(piece->getType());
}

cBonusEffect::cBonusEffect(IBoardScreen* board, cMeadowModel* model, int bonusType)
    : cWidget(board ? board->getWidget() : nullptr), m_board(board), m_model(model), m_grid(gridOf(model)),
      m_records(recordsOf(model)), m_bonusType(bonusType) {
    // The effect is visible and enabled from the start.
    show();
    enable();
}

cBonusEffect::~cBonusEffect() = default;

cBonusEffect* cBonusEffect::create(IBoardScreen* board, cMeadowModel* model, int bonusType) {
    switch (bonusType) {
    case 11:
    case 12:
        return new cChickenBonusEffect(board, model, bonusType);
    case 31:
    case 32:
        return new cBearBonusEffect(board, model, bonusType);
    case 41:
        return new cCatBonusEffect(board, model, bonusType);
    case 71:
        return new cInstantBonusEffect(board, model, bonusType);
    default:
        // Any other type gives no effect, so callers must check for null.
        return nullptr;
    }
}

void cBonusEffect::loadXML(const IXmlNode* node) {
    cWidget::loadXML(node);
    IXmlNode* child = nullptr;
    if (node->findNode("IdleIcon", child)) {
        m_idleIcon = new cPanel(this);
        m_idleIcon->loadXML(child);
        m_idleIcon->hide();
    }
    if (node->findNode("WorkIcon", child)) {
        m_workIcon = new cPanel(this);
        m_workIcon->loadXML(child);
        m_workIcon->hide();
        // The work icon's layout position is kept as its offset from the cursor.
        m_workIconOffset = m_workIcon->getPosition();
        cLayoutReader::readFloat(child, L"icon_work_time", m_workTime);
    }
}

void cBonusEffect::process() {
    cWidget::process();
    // The idle icon follows the cursor only until the bonus starts working.
    if (m_idleIcon && !m_working) {
        if (const IFrameManager* frames = getFrameManager())
            m_idleIcon->setPosition(*frames->getCursorPosition());
    }
    // With a field view present this call is skipped, and stepRules runs only when something else
    // calls it.
    if (!m_board || !m_board->getFieldView())
        stepRules(frameDelta());
}

void cBonusEffect::stepRules(float dt) {
    if (m_working) {
        m_workTime -= dt;
        // Counts down from the layout's "icon_work_time": 1.5 at dt 0.5 ends on the third step.
        // Clearing m_working makes onEffectFinished fire once.
        if (m_workTime <= 0) {
            m_working = false;
            onEffectFinished();
        }
    }
}

bool cBonusEffect::setTargetCell(float row, float column) {
    // Immediate effects take no target at all.
    if (m_immediate)
        return false;
    // Setting the same target again reports no change, so subclasses keep their cells instead of
    // building them again.
    if (row == m_targetRow && column == m_targetColumn)
        return false;
    m_targetRow = row;
    m_targetColumn = column;
    // Truncation makes any row and column from -1.9 to -1.0 count as "no target"; the cells are
    // cleared and false returned.
    if (int(row) == -1 && int(column) == -1) {
        m_targetCells.clear();
        return false;
    }
    return true;
}

bool cBonusEffect::canApply() {
    return false;
}

void cBonusEffect::apply() {
    showWorkIcon();
    // Without a work icon nothing is counted down here, so onEffectFinished must be reached
    // another way.
    if (m_workIcon)
        m_working = true;
    captureTargets();
}

void cBonusEffect::onEffectFinished() {}

void cBonusEffect::showIdleIcon() {
    if (m_idleIcon)
        m_idleIcon->show();
}

void cBonusEffect::showWorkIcon() {
    if (m_idleIcon)
        m_idleIcon->hide();
    if (!m_workIcon)
        return;
    const IFrameManager* frames = getFrameManager();
    m_workIcon->setPosition((frames ? *frames->getCursorPosition() : cVector2()) + m_workIconOffset);
    m_workIcon->show();
}

void cBonusEffect::captureTargets() {
    for (const cVector2& cell : m_targetCells) {
        const int row = int(cell.x), column = int(cell.y);
        // Blocked cells are skipped even when they hold a piece.
        if (m_grid->isCellBlocked(row, column))
            continue;
        cMeadowObjectModel* piece = m_grid->getObject(row, column);
        if (isTakeablePiece(piece))
            piece->setCaptured();
    }
}

void cBonusEffect::deleteIcons() {
    // Going through the members' addresses clears both pointers, so later calls to showIdleIcon or
    // showWorkIcon do nothing.
    for (cPanel** icon : {&m_idleIcon, &m_workIcon}) {
        if (*icon)
            deleteWidgetLater(*icon);
        *icon = nullptr;
    }
}

// Exact float comparison of row and column.
bool cBonusEffect::isTargetCell(const cVector2& position) const {
    for (const cVector2& cell : m_targetCells)
        if (cell.x == position.x && cell.y == position.y)
            return true;
    return false;
}
