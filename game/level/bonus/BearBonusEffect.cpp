/*
 * Runs the bear bonus: a bear falls onto a square of cells around the target, eats there, then
 * walks off the bottom of the screen. setTargetCell builds the square and apply captures its
 * pieces, places the splashes and the bear, and enters FALLING. stepRules moves the bear on the
 * rules clock from FALLING to EATING to LEAVING, hitting the cells through onEffectFinished when
 * the meal ends. process then walks the bear down on frame time. finishWithLevel is called from
 * process, stepRules and onUpdate, so a finished level ends the bear from any of these paths;
 * finish hides the widget and schedules its deletion once.
 */
#include "game/level/bonus/BearBonusEffect.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/Panel.h"
#include "engine/media/GraphicsDevice.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/model/GameResource.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelRecords.h"

#include <cmath>

using namespace Engine;

namespace {

const char* const LAYOUT = "Meadow/View/bonuses/BearBonus.xml";
const unsigned LIT_RENDER_TYPE = 4;

void playSound(const char* id) {
    if (IGameSounds* sounds = GameServices::getGameSounds())
        sounds->play(id);
}

} // namespace

cBearBonusEffect::cBearBonusEffect(IBoardScreen* board, cMeadowModel* model, int bonusType)
    : cBonusEffect(board, model, bonusType) {
    m_bear = new cPanel(this);
    loadLayoutFile(*this, LAYOUT);
    showIdleIcon();
    setBearState("falling_bear");
    enableAbsolute();
}

cBearBonusEffect::~cBearBonusEffect() = default;

void cBearBonusEffect::loadXML(const IXmlNode* node) {
    cBonusEffect::loadXML(node);
    IXmlNode* child = nullptr;
    if (node->findNode("Bear", child)) {
        m_bear->loadXML(child);
        // Only the x of this layout position is replaced in apply, so the layout's y stays the
        // height the bear falls from.
        m_startPosition = m_bear->getPosition();
    }
    // A key missing from the layout leaves its value at 0.
    cLayoutReader::readFloat(node, L"bear_accel", m_acceleration);
    cLayoutReader::readFloat(node, L"wait_time", m_waitTime);
    cLayoutReader::readFloat(node, L"shake_delay", m_shakeDelay);
    if (node->findNode("Splash", child)) {
        // Each child of "Splash" becomes its own panel, hidden until apply places it on the target
        // cell.
        for (int index = 0; index < child->getNodeCount(); ++index) {
            IXmlNode* splash = nullptr;
            if (!child->getNodeAt(index, splash))
                continue;
            cPanel* panel = new cPanel(this);
            panel->loadXML(splash);
            panel->hide();
            m_splashes.push_back(panel);
        }
    }
}

void cBearBonusEffect::setBearState(const std::string& name) {
    const cVisual& look = m_board->getVisualState(name);
    // The look is compared first so that setting the same state again does not restart a running
    // animation.
    if (static_cast<const cVisual&>(*m_bear) != look) {
        static_cast<cVisual&>(*m_bear) = look;
        m_bear->invalidate();
        m_bear->setAnimPosition(0);
    }
}

bool cBearBonusEffect::setTargetCell(float row, float column) {
    if (!cBonusEffect::setTargetCell(row, column))
        return false;
    m_targetCells.clear();
    const cGameResource* bonus = m_records->getBonus(m_bonusType);
    const int size = bonus ? bonus->special : 0;
    // Half the square's side, truncated: for special = 3, half = 1 and a target (5, 7) gives the
    // square from (4, 6) with side 3, centred on the target. A missing record gives size 0.
    const int half = int(float(size) * 0.5f);
    m_targetCells = m_grid->getComplexCellsInSquare(int(row) - half, int(column) - half, size);
    return true;
}

bool cBearBonusEffect::canApply() {
    // A single valid piece still busy anywhere in the square blocks the bear.
    for (const cVector2& cell : m_targetCells) {
        cMeadowObjectModel* piece = m_grid->getObject(int(cell.x), int(cell.y));
        if (piece && piece->isValid() && piece->isBusy())
            return false;
    }
    return true;
}

void cBearBonusEffect::apply() {
    // Pieces under the square are marked captured before the fall; base apply is not called, so no
    // work icon is shown.
    captureTargets();
    cMeadowFieldView* field = m_board->getFieldView();
    if (field)
        field->setCellsRenderType(LIT_RENDER_TYPE);
    // Without a field view the splashes and the bear aim at the zero vector.
    const cVector2 cell = field ? field->getCellPosition(int(m_targetRow), int(m_targetColumn)) : cVector2();
    for (cPanel* splash : m_splashes) {
        splash->setPosition(cell);
        splash->setAnimPosition(0);
        splash->show();
    }
    // Only x follows the target, so the bear drops straight down onto the cell.
    m_startPosition.x = cell.x;
    m_bear->setPosition(m_startPosition);
    m_bear->show();
    m_targetPosition = cell;
    m_state = FALLING;
    playSound("bear_fall1");
    // The icons are not needed once the bear is on its way.
    deleteIcons();
}

bool cBearBonusEffect::stepTowardsTarget(float dt) {
    const cVector2 way = m_targetPosition - m_bear->getPosition();
    // Already on the target: reported as arrival at once, and the zero vector is never normalized.
    if (way.x == 0 && way.y == 0)
        return true;
    // Speed grows on every call and is reset to 0 on arrival and in finish, so each leg starts
    // from rest.
    m_speed += m_acceleration * dt;
    cVector2 direction = way;
    direction.normalize();
    const cVector2 step = direction * (m_speed * dt);
    m_bear->setPosition(m_bear->getPosition() + step);
    const cVector2 left = m_targetPosition - m_bear->getPosition();
    // Arrival when the step has reached or passed the target: the remaining vector no longer
    // points along the step. Example: target y 500, bear at 490, step +15 gives left -5 and a dot
    // product of -75, so arrival; the bear is not moved back onto the target.
    return left.x * step.x + left.y * step.y <= 0;
}

void cBearBonusEffect::arriveFalling() {
    playSound("bear_fall2");
    m_speed = 0;
    m_state = EATING;
    setBearState("eating_bear");
    // The meal lasts one run of the eating animation.
    m_timer = m_bear->getAnimLength();
    // Every piece in the square shakes, each with the layout's shake delay.
    for (const cVector2& cell : m_targetCells)
        if (cMeadowObjectModel* piece = m_grid->getObject(int(cell.x), int(cell.y)))
            if (cMeadowObjectView* view = m_board->getGameObjectView(piece))
                view->startDirectionalShake(90.0f, m_shakeDelay);
}

void cBearBonusEffect::process() {
    cBonusEffect::process();
    // The update hook may not reach the bear under a board that is not absolutely enabled.
    finishWithLevel();
    // The walk off the screen only shows: the frames step it.
    if (!m_finished && m_state == LEAVING && stepTowardsTarget(frameDelta()))
        finish();
}

void cBearBonusEffect::stepRules(float dt) {
    cBonusEffect::stepRules(dt);
    finishWithLevel();
    if (m_finished)
        return;
    // Falling and eating run on the rules clock, so the cells are hit on the same rules step
    // however the frames fall.
    if (m_state == FALLING) {
        if (stepTowardsTarget(dt))
            arriveFalling();
    } else if (m_state == EATING) {
        m_timer -= dt;
        // The meal ends only once the timer drops below zero; it is clamped to 0 for the getter.
        if (m_timer < 0) {
            m_timer = 0;
            // The cells are hit and the controller told before the bear starts leaving.
            onEffectFinished();
            m_state = LEAVING;
            const IGraphicsDevice* graphics = getGraphicsDevice();
            // With no graphics device a screen height of 768 is assumed.
            const float screenHeight = graphics ? float(unsigned(graphics->getScreenHeight())) : 768.0f;
            // The target lies below the bottom edge by the bear's height plus 10, so the whole
            // bear leaves the screen; x is kept.
            m_targetPosition.y = screenHeight + m_bear->getSize().y + 10.0f;
            // The walk shows the last frame of the eating animation.
            m_bear->setAnimFrame(int(m_bear->getFramesCount()) - 1);
        }
    }
}

void cBearBonusEffect::finish() {
    // Several paths can reach finish; the flag keeps the deletion from being scheduled twice.
    if (m_finished)
        return;
    m_finished = true;
    m_speed = 0;
    m_state = IDLE;
    hide();
    deleteWidgetLater(this);
}

void cBearBonusEffect::onUpdate() {
    cBonusEffect::onUpdate();
    finishWithLevel();
}

void cBearBonusEffect::finishWithLevel() {
    cMeadowController* controller = cMeadowController::getInstance();
    // Nothing to do when already finished, without a controller, or while the level goes on.
    if (m_finished || !controller || !controller->isLevelFinished())
        return;
    // The controller must not keep the effect that deletes itself now.
    if (controller->getBonusEffect() == this)
        controller->releaseBonusEffect(false);
    finish();
}

void cBearBonusEffect::onEffectFinished() {
    cMeadowController* controller = cMeadowController::getInstance();
    if (controller) {
        for (const cVector2& cell : m_targetCells)
            controller->applyBonusAtPosition(cell, nullptr);
        controller->onBonusEffectFinished(false);
    }
    for (cPanel* splash : m_splashes)
        splash->hide();
    if (cMeadowFieldView* field = m_board->getFieldView())
        field->updateCells(false);
}
