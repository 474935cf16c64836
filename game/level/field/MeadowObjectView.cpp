/*
 * Builds a board piece's view and runs its per-frame behaviour. The constructors create a
 * decoration and a tinted overlay as child panels, and loadXML reads the speed, timing and pulse
 * tuning the motion code uses and derives rates from it. Each frame, process drives the hover
 * animation and steps an idle shake unless the field view clocks it. It also steps a directional
 * shake, attaches a fire effect to blast-tagged pieces and shows the overlay on bonus targets.
 * Input runs through attachInput and detachInput: a press, or a hover during a drag, reports the
 * piece to the field view's controller.
 */
#include "game/level/field/MeadowObjectView.h"

#include "engine/core/FrameManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/PyroEffect.h"
#include "engine/media/InputSystem.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowObjectModel.h"
#include "game/shell/PieceLooks.h"

#include <cmath>

using namespace Engine;

// These are static, so every view shares them, and each layout loadXML reads overwrites them.
float cMeadowObjectView::s_exchangeEllipseB = 0;
float cMeadowObjectView::s_exchangeSizeDelta = 0;
float cMeadowObjectView::s_exchangeDeltaDeep = 0.1f;
float cMeadowObjectView::s_exchangeWSpeed = 0;

namespace {

// The model bonus tag for which process attaches a bomb fire effect.
const int BLAST_BONUS = 201;
const cColor DEFAULT_OVERLAY(0.7411765f, 0.7411765f, 1.0f, 0.7411765f);

// These trampolines turn the engine's plain callbacks into member calls. hovered and unhovered
// cast the button to this view type, so they fit only buttons that are such views.
void leftButtonDown(void* user) {
    static_cast<cMeadowObjectView*>(user)->onLeftButtonDown();
}

void hovered(cButton* button) {
    static_cast<cMeadowObjectView*>(button)->onHover();
}

void unhovered(cButton* button) {
    static_cast<cMeadowObjectView*>(button)->onUnhover();
}

} // namespace

// Both child panels are created with the piece, and the overlay keeps the DEFAULT_OVERLAY tint
// until loadXML reads a colour.
cMeadowObjectView::cMeadowObjectView(cWidget* parent) : cSinusSprite(parent) {
    m_decoration = new cPanel(this);
    m_overlay = new cPanel(this);
    m_overlay->setColor(DEFAULT_OVERLAY);
}

// Copies the tuning and the field view, but not the model or any motion, shake or hover state.
cMeadowObjectView::cMeadowObjectView(const cMeadowObjectView& other)
    : cSinusSprite(other), m_matchEffectTime(other.m_matchEffectTime), m_effectTime(other.m_effectTime),
      m_growRate(other.m_growRate), m_fallingSpeed(other.m_fallingSpeed), m_fallingSpeedSide(other.m_fallingSpeedSide),
      m_fallingAcceleration(other.m_fallingAcceleration), m_newLevelSpeed(other.m_newLevelSpeed),
      m_newLevelAccel(other.m_newLevelAccel), m_baseSize(other.m_baseSize), m_baseDepth(other.m_baseDepth),
      m_destroyTime(other.m_destroyTime), m_destroyEffectTime(other.m_destroyEffectTime),
      m_shrinkRate(other.m_shrinkRate), m_beeSpeed(other.m_beeSpeed), m_shake(other.m_shake),
      m_startAnimationDelay(other.m_startAnimationDelay), m_endAnimationDelay(other.m_endAnimationDelay),
      m_newLevelMaxDelay(other.m_newLevelMaxDelay), m_endLevelDeltaTime(other.m_endLevelDeltaTime),
      m_endLevelDt(other.m_endLevelDt), m_endLevelFluct(other.m_endLevelFluct), m_endLevelAccel(other.m_endLevelAccel),
      m_bouncingSpeed(other.m_bouncingSpeed), m_bouncingTime(other.m_bouncingTime), m_incSizeTime(other.m_incSizeTime),
      m_incSizeParam(other.m_incSizeParam), m_pulseK(other.m_pulseK), m_pulseEnd(other.m_pulseEnd),
      m_afterMatchDelay(other.m_afterMatchDelay), m_beforeMatchDelay(other.m_beforeMatchDelay),
      m_beeMinDist(other.m_beeMinDist), m_fieldView(other.m_fieldView) {
    // The panels are cloned and re-parented, so the copy has its own children instead of sharing
    // the source's.
    m_decoration = new cPanel(*other.m_decoration);
    m_decoration->setParent(this);
    m_overlay = new cPanel(*other.m_overlay);
    m_overlay->setParent(this);
    // Overlapping pieces must not hide one another from the mouse.
    setDeepProcessing(false);
}

// The field view is told to drop this piece only if it was registered on the board clock and that
// widget is still alive.
cMeadowObjectView::~cMeadowObjectView() {
    removeFireEffect();
    if (m_shakeOnBoardClock && m_fieldView && isWidgetAlive(m_fieldView))
        m_fieldView->forgetShakingPiece(this);
}

// Deletion is deferred to the engine, and the pointer is cleared so process can attach a new
// effect later.
void cMeadowObjectView::removeFireEffect() {
    if (!m_fireEffect)
        return;
    m_fireEffect->hide();
    deleteWidgetLater(m_fireEffect);
    m_fireEffect = nullptr;
}

void cMeadowObjectView::loadXML(const IXmlNode* node) {
    cSinusSprite::loadXML(node);
    // Reading match_effect_time also fixes m_baseSize and m_baseDepth from the sprite as just
    // loaded, and sets m_growRate to m_baseSize over that time. For example, a 64 by 64 piece with
    // 0.25 s grows at 256 per second.
    if (cLayoutReader::readDivisor(node, L"match_effect_time", m_matchEffectTime)) {
        m_baseSize = getSize();
        m_growRate = m_baseSize * (1.0f / m_matchEffectTime);
        m_baseDepth = getDepth();
    }
    cLayoutReader::readFloat(node, L"falling_speed", m_fallingSpeed);
    cLayoutReader::readFloat(node, L"falling_speed_side", m_fallingSpeedSide);
    cLayoutReader::readFloat(node, L"falling_acceleration", m_fallingAcceleration);
    cLayoutReader::readFloat(node, L"bee_speed", m_beeSpeed);
    cLayoutReader::readFloat(node, L"new_level_speed", m_newLevelSpeed);
    cLayoutReader::readFloat(node, L"new_level_accel", m_newLevelAccel);
    // The shrink rate divides the m_baseSize taken above, so its key must be read after
    // match_effect_time.
    if (cLayoutReader::readDivisor(node, L"destroy_effect_time", m_destroyEffectTime))
        m_shrinkRate = m_baseSize * (1.0f / m_destroyEffectTime);
    cLayoutReader::readFloat(node, L"end_level_delta_time", m_endLevelDeltaTime);
    cLayoutReader::readFloat(node, L"end_level_dt", m_endLevelDt);
    cLayoutReader::readFloat(node, L"end_level_fluct", m_endLevelFluct);
    m_shake.loadXML(node);
    cLayoutReader::readFloat(node, L"start_animation_delay", m_startAnimationDelay);
    cLayoutReader::readFloat(node, L"end_animation_delay", m_endAnimationDelay);
    cLayoutReader::readFloat(node, L"end_level_accel", m_endLevelAccel);
    cLayoutReader::readFloat(node, L"bouncing_speed", m_bouncingSpeed);
    cLayoutReader::readFloat(node, L"bouncing_time", m_bouncingTime);
    cLayoutReader::readDivisor(node, L"inc_size_time", m_incSizeTime);
    // m_pulseK makes the pulse factor exactly 1 at time 0, and m_pulseEnd is when it falls to 0.
    // For example, 0.2 s and 1.5 give 12.5 and about 0.546 s. A param without a nonzero
    // inc_size_time throws.
    if (cLayoutReader::readDivisor(node, L"inc_size_param", m_incSizeParam, 1.0f)) {
        if (m_incSizeTime == 0)
            throw cStringA("Layout \"" + cLayoutReader::layoutName(node) +
                           "\": \"inc_size_param\" needs a nonzero \"inc_size_time\".");
        m_pulseK = (m_incSizeParam - 1.0f) / (m_incSizeTime * m_incSizeTime);
        m_pulseEnd = m_incSizeTime + std::sqrt(m_incSizeParam / m_pulseK);
    }
    cLayoutReader::readFloat(node, L"after_match_delay", m_afterMatchDelay);
    cLayoutReader::readFloat(node, L"before_match_delay", m_beforeMatchDelay);
    cLayoutReader::readFloat(node, L"bee_min_dist", m_beeMinDist);
    // These four keys land in the shared statics.
    cLayoutReader::readFloat(node, L"exchange_ellipse_b", s_exchangeEllipseB);
    cLayoutReader::readFloat(node, L"exchange_size_delta", s_exchangeSizeDelta);
    cLayoutReader::readFloat(node, L"exchange_delta_deep", s_exchangeDeltaDeep);
    cLayoutReader::readFloat(node, L"exchange_w_speed", s_exchangeWSpeed);
    IXmlNode* child = nullptr;
    if (node->findNode("Decoration", child))
        m_decoration->loadXML(child);
    cColor overlay = DEFAULT_OVERLAY;
    cLayoutReader::readColor(node, L"OverlayColor", overlay);

    // The decoration starts hidden. The overlay covers the piece exactly, a hair above it in
    // depth, and stays hidden until process finds a bonus target.
    m_decoration->hide();
    m_decoration->setPosition(getPosition());
    m_overlay->setSize(getSize());
    m_overlay->setPosition(getPosition());
    m_overlay->setDepth(getDepth() + 0.001f);
    m_overlay->setColor(overlay);
    m_overlay->setRenderType(9);
    m_overlay->hide();
}

// Each showing restarts the animation from its first frame.
void cMeadowObjectView::onShow() {
    cSinusSprite::onShow();
    setAnimPosition(0);
}

void cMeadowObjectView::onHide() {
    cSinusSprite::onHide();
}

// The fire effect follows the piece with the field view's offset for the current animation frame.
// The motions move the piece through this setPosition, so the effect tracks every move.
void cMeadowObjectView::setPosition(const cVector2& position) {
    cSprite::setPosition(position);
    if (m_fireEffect && m_fieldView)
        m_fireEffect->setPosition(position + m_fieldView->getBombFireOffset(size_t(getAnimFrame())));
}

void cMeadowObjectView::setVisible(bool visible) {
    if (visible)
        show();
    else
        hide();
}

void cMeadowObjectView::setObjectVisualState(int type, IXmlNode* objectsRoot) {
    cVisual look = getPieceVisualState(type, objectsRoot);
    // The look is copied and the sprite invalidated only when the type's look differs from the
    // current one.
    if (static_cast<const cVisual&>(*this) != look) {
        cVisual::operator=(look);
        invalidate();
    }
}

void cMeadowObjectView::attachInput() {
    // The left-button hook gets this view as its user data; detachInput removes it together with
    // both hover callbacks.
    m_inputHooks.addKey(INPUT_MOUSE_LEFT_DOWN, leftButtonDown, this);
    setHoverCallback(hovered);
    setUnhoverCallback(unhovered);
    m_inputAttached = true;
}

void cMeadowObjectView::detachInput() {
    m_inputHooks.removeAll();
    setHoverCallback(nullptr);
    setUnhoverCallback(nullptr);
    m_inputAttached = false;
    // Clearing the hover state stops a piece that starts a motion under the cursor from running
    // its hover countdown.
    m_hoverTimer = 0;
    m_hovered = false;
}

void cMeadowObjectView::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    // The animation restarts from frame 0. process plays it while the piece is highlighted, and
    // unhighlighting stops it.
    setAnimPosition(0);
    if (!highlighted)
        setPlayAnimation(false);
}

void cMeadowObjectView::startShake() {
    detachInput();
    if (m_model)
        m_model->setMoving();
    // The cell's place needs the model piece; a view without one shakes where it stands.
    m_homePosition = m_fieldView && m_model ? m_fieldView->getCellPositionOfView(this) : getPosition();
    m_shaking = true;
    m_shakeElapsed = 0;
    // With a field view the piece registers there, and m_shakeOnBoardClock tells process to leave
    // the stepping to the board; without one, process steps it itself.
    m_shakeOnBoardClock = m_fieldView != nullptr;
    if (m_fieldView)
        m_fieldView->addShakingPiece(this);
}

// Returns true while the shake goes on. A highlighted piece pauses, because its elapsed time does
// not advance.
bool cMeadowObjectView::stepIdleShake(float dt) {
    if (!m_shaking)
        return false;
    // A highlighted piece (a tip points at it) stands still.
    if (m_highlighted)
        return true;
    const float e = m_shakeElapsed += dt;
    if (e > m_shake.getDuration()) {
        m_shaking = false;
        // Someone else may own the piece by now (a fall the model began): leave it to them.
        if (!m_model || m_model->getState() == cMeadowObjectModel::MOVING) {
            setPosition(m_homePosition);
            if (m_model)
                m_model->setAtRest();
            attachInput();
        }
        return false;
    }
    // The shake offsets the piece from home only along x.
    setPosition(cVector2(m_homePosition.x + m_shake.offsetAt(e), m_homePosition.y));
    return true;
}

void cMeadowObjectView::onLeftButtonDown() {
    const IFrameManager* frames = getFrameManager();
    // The press counts only when the cursor is inside this piece; it then starts a drag and
    // reports the click to the controller.
    if (!frames || !m_fieldView || !m_fieldView->getController() || !isPointInside(*frames->getCursorPosition()))
        return;
    m_fieldView->getController()->setDragging(true);
    m_fieldView->getController()->objectClicked(this);
}

void cMeadowObjectView::onHover() {
    cMeadowController* controller = m_fieldView ? m_fieldView->getController() : nullptr;
    // Entering a piece during a drag ends the drag and reports this piece too, so dragging from
    // one piece onto another reports both.
    if (controller && controller->isDragging()) {
        controller->setDragging(false);
        controller->objectClicked(this);
    }
    m_hovered = true;
    m_hoverTimer = m_startAnimationDelay;
}

void cMeadowObjectView::onUnhover() {
    m_hovered = false;
    m_hoverTimer = m_endAnimationDelay;
}

void cMeadowObjectView::process() {
    cSinusSprite::process();
    const float dt = frameDelta();
    if (m_highlighted) {
        setPlayAnimation(true);
        return;
    }
    // While the piece is hovered, the frame is held at 0 until m_startAnimationDelay runs out. If
    // the cursor has been outside for three end delays past that without an unhover call, the
    // hover is dropped here.
    if (m_hovered) {
        m_hoverTimer -= dt;
        if (m_hoverTimer > 0) {
            setAnimPosition(0);
        } else {
            setPlayAnimation(true);
            const IFrameManager* frames = getFrameManager();
            if (m_hoverTimer < -3.0f * m_endAnimationDelay && frames && !isPointInside(*frames->getCursorPosition())) {
                m_hovered = false;
                m_hoverTimer = m_endAnimationDelay;
            }
        }
    } else if (m_hoverTimer > 0) {
        m_hoverTimer -= dt;
    } else if (getPlayAnimation() && getAnimPosition() < 3.0f * dt) {
        setAnimPosition(0);
        setPlayAnimation(false);
    }
    if (m_shaking && !m_shakeOnBoardClock)
        stepIdleShake(dt);
    if (m_directionalShake)
        m_directionalShake = m_shake.stepAlong(*this, dt, m_shakeAngle, m_shakeDelay, m_shakeElapsed, m_homePosition);
    // The effect is created only while none is attached, so each blast-tagged piece gets one.
    if (m_model && m_model->getBonusTag() == BLAST_BONUS && !m_fireEffect && m_fieldView) {
        m_fireEffect = m_fieldView->copyBombFireEffect();
        m_fireEffect->play();
        m_fireEffect->show();
        m_fireEffect->setPosition(getPosition() + m_fieldView->getBombFireOffset(size_t(getAnimFrame())));
    }
    // The overlay and render-type bit 4 go on together for a bonus target and off together
    // otherwise.
    if (isBonusTarget()) {
        if (!m_overlay->isVisible())
            m_overlay->show();
        setRenderType(getRenderType() | 4u);
    } else {
        if (m_overlay->isVisible())
            m_overlay->hide();
        setRenderType(getRenderType() & ~4u);
    }
}

bool cMeadowObjectView::isBonusTarget() {
    // A missing, invalid or busy model, or no field view or controller, means no target; otherwise
    // the board screen decides from the model's position.
    if (!m_model || !m_model->isValid() || m_model->isBusy() || !m_fieldView || !m_fieldView->getController())
        return false;
    const IBoardScreen* board = m_fieldView->getBoardView();
    return board && board->isBonusTarget(m_model->getPosition());
}
