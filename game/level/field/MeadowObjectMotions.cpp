// The motions of a piece view: each start sets the motion up and writes the model state the
// board reads while the piece moves; each step advances it by the frame time.

#include "game/level/field/MeadowObjectView.h"

#include "game/level/field/MeadowFieldView.h"
#include "game/model/MeadowObjectModel.h"
#include "game/shell/RandomFloat.h"

#include <cmath>

using namespace Engine;

namespace {

const float PI = float(M_PI);
// Closer than this a piece stands on its target: a float path never lands on it exactly.
const float ARRIVED = 1e-3f;

float distance(const cVector2& a, const cVector2& b) {
    return (a - b).length();
}

} // namespace

// Moves the piece one straight step of the given length toward target and reports whether it
// arrived. On arrival it stands exactly on target, so callers may trust the result without
// snapping again. For example, going from (0,0) to (10,0) with steps of 4 gives (4,0), then (8,0),
// and the third step snaps to (10,0) and returns true.
bool cMeadowObjectView::moveTowards(const cVector2& target, float step) {
    const cVector2 position = getPosition();
    const cVector2 d = target - position;
    const float length = d.length();
    // A step that reaches or passes the target arrives; so does a distance too small to normalise.
    if (length <= step || length < ARRIVED) {
        setPosition(target);
        return true;
    }
    setPosition(position + d * (step / length));
    return false;
}

// Most starts call this first, so a motion begins from the cell's place rather than from a point
// offset by an idle or directional shake.
void cMeadowObjectView::cancelShakes() {
    if (m_shaking || m_directionalShake)
        setPosition(m_homePosition);
    m_shaking = false;
    m_directionalShake = false;
}

// Ends a motion that hands the piece back to the player: the model rests, and the mouse input
// removed when the motion began is attached again.
void cMeadowObjectView::comeToRest() {
    if (m_model)
        m_model->setAtRest();
    attachInput();
}

// ---- Exchange ----

void cMeadowObjectView::startExchange(bool horizontal, bool inFront) {
    // Swaps along half an ellipse centred on the midpoint, with a major semi-axis of half the
    // distance to m_targetPosition. The piece in front sweeps angles PI to 2*PI and is drawn
    // s_exchangeDeltaDeep deeper; the other sweeps 0 to PI and is drawn shallower. A pair started
    // with opposite inFront values therefore passes on opposite sides of the centre line.
    // m_baseDepth keeps the depth that endExchange restores.
    cancelShakes();
    detachInput();
    m_exchangeHorizontal = horizontal;
    const cVector2 p0 = getPosition();
    m_exchangeA = distance(m_targetPosition, p0) / 2;
    m_exchangeB = s_exchangeEllipseB;
    m_exchangeCentre = (p0 + m_targetPosition) * 0.5f;
    m_baseDepth = getDepth();
    if (inFront) {
        m_exchangeAngle = PI;
        m_exchangeEndAngle = 2 * PI;
        setDepth(getDepth() + s_exchangeDeltaDeep);
    } else {
        m_exchangeAngle = 0;
        m_exchangeEndAngle = PI;
        setDepth(getDepth() - s_exchangeDeltaDeep);
    }
}

bool cMeadowObjectView::stepExchange(float dt) {
    // The angle advances before it is used. Once it reaches the end angle the step returns true
    // without moving, and endExchange then puts the piece on its target.
    const float angle = m_exchangeAngle += s_exchangeWSpeed * dt;
    if (angle >= m_exchangeEndAngle)
        return true;
    const float a = m_exchangeA, b = m_exchangeB;
    const cVector2& c = m_exchangeCentre;
    // Horizontal swaps lay the major axis along x and vertical ones along y, with
    // s_exchangeEllipseB as the semi-axis across.
    if (m_exchangeHorizontal)
        setPosition(cVector2(c.x + a * std::cos(angle), c.y - b * std::sin(angle)));
    else
        setPosition(cVector2(c.x - b * std::sin(angle), c.y + a * std::cos(angle)));
    // sin(-angle) is positive on PI..2*PI and negative on 0..PI, so the front piece swells and the
    // back one shrinks. For example, with s_exchangeSizeDelta 0.2 the front piece is 1.2 times
    // m_baseSize at 3*PI/2, and the back one is 0.8 times at PI/2.
    setSize(m_baseSize * (1 + s_exchangeSizeDelta * std::sin(-angle)));
    return false;
}

// Restores the depth and size the exchange changed before onEndMoving brings the piece to rest.
void cMeadowObjectView::endExchange() {
    setDepth(m_baseDepth);
    setSize(m_baseSize);
    onEndMoving();
}

// Snaps to the target, then requires the model to still be EXCHANGING. Any other state, or no
// model, throws a string literal instead of bringing the piece to rest.
void cMeadowObjectView::onEndMoving() {
    setPosition(m_targetPosition);
    if (!m_model || m_model->getState() != cMeadowObjectModel::EXCHANGING)
        throw "cMeadowObjectView::onEndMoving(): someone already reset EXCHANGING state in model object.";
    comeToRest();
}

// ---- Match pulse ----

void cMeadowObjectView::startMatch() {
    // m_effectTime counts up from zero through the pulse whose constants loadXML derives.
    cancelShakes();
    m_effectTime = 0;
    detachInput();
    if (m_model)
        m_model->setState(cMeadowObjectModel::STATE_3);
}

// The size factor is m_incSizeParam - m_pulseK*(m_incSizeTime - t)^2. It is 1 at t=0, peaks at
// m_incSizeParam when t equals m_incSizeTime, and reaches 0 at m_pulseEnd. For example, 0.2 s and
// 1.5 give m_pulseK 12.5 and m_pulseEnd about 0.546 s.
bool cMeadowObjectView::stepMatch(float dt) {
    const float t = m_effectTime;
    if (t < m_pulseEnd) {
        const float rest = m_incSizeTime - t;
        setSize(m_baseSize * (m_incSizeParam - m_pulseK * rest * rest));
        m_effectTime += dt;
        return false;
    }
    // After the pulse the piece stays hidden for m_afterMatchDelay more seconds before the step
    // reports the end.
    hide();
    if (t >= m_pulseEnd + m_afterMatchDelay)
        return true;
    m_effectTime += dt;
    return false;
}

// ---- Appear and refill descent ----

void cMeadowObjectView::startAppear() {
    // The piece starts at zero size and grows by m_growRate, which loadXML sets so that it reaches
    // m_baseSize after match_effect_time.
    cancelShakes();
    m_effectTime = m_matchEffectTime;
    detachInput();
    setSize(cVector2(0, 0));
    show();
    if (m_model)
        m_model->setState(cMeadowObjectModel::STATE_6);
}

bool cMeadowObjectView::stepAppear(float dt) {
    const cVector2 size = getSize() + m_growRate * dt;
    m_effectTime -= dt;
    // Without a growth rate the piece would never reach its size: it appears at once.
    const bool still = m_growRate.x <= 0 && m_growRate.y <= 0;
    // Either axis reaching its base size ends the growth, and the snap to m_baseSize keeps an
    // overshooting last step from showing.
    if (still || size.x >= m_baseSize.x || size.y >= m_baseSize.y) {
        setSize(m_baseSize);
        comeToRest();
        return true;
    }
    setSize(size);
    return false;
}

void cMeadowObjectView::startDescend() {
    cancelShakes();
    detachInput();
    // The descent starts at m_fallingSpeed and gains speed every step.
    m_speed = m_fallingSpeed;
    show();
    if (m_model)
        m_model->setState(cMeadowObjectModel::STATE_8);
}

bool cMeadowObjectView::stepDescend(float dt) {
    const cVector2 d = m_targetPosition - getPosition();
    bool arrived = d.length() < ARRIVED;
    if (!arrived) {
        // A diagonal path is longer: the piece accelerates harder to keep up with its column.
        const float acceleration = m_fallingAcceleration * (d.x != 0 ? 1.414f : 1.0f);
        m_speed += acceleration * dt;
        arrived = moveTowards(m_targetPosition, dt * m_speed);
    }
    if (!arrived)
        return false;
    setPosition(m_targetPosition);
    // Only on arrival is the decoration hidden and the piece given back to the player.
    m_decoration->hide();
    comeToRest();
    return true;
}

// ---- Fall, slide and landing ----

void cMeadowObjectView::startFall(float height, bool slide) {
    // The start speed grows with the piece's y relative to the given height. With y 300 and height
    // 600 it is 1.5 times m_fallingSpeed, and a height of 0 keeps it at m_fallingSpeed. A slide
    // overrides this with m_fallingSpeedSide and skips the pre-fall delay.
    cancelShakes();
    detachInput();
    m_speed = m_fallingSpeed * (1 + (height != 0 ? getPosition().y / height : 0));
    if (m_model)
        m_model->setState(cMeadowObjectModel::STATE_18);
    if (slide) {
        m_fallDelay = 0;
        m_speed = m_fallingSpeedSide;
    } else {
        m_fallDelay = m_beforeMatchDelay;
    }
    // The falling piece is drawn 10 deeper. stepFall restores m_baseDepth, which is the depth
    // loadXML recorded, not the depth the piece had before the fall.
    setDepth(getDepth() + 10);
}

bool cMeadowObjectView::stepFall(float dt) {
    // The test is >= 0, so even a zero delay costs one step before the piece moves.
    if (m_fallDelay >= 0) {
        m_fallDelay -= dt;
        return false;
    }
    bool arrived = distance(m_targetPosition, getPosition()) < ARRIVED;
    if (!arrived) {
        m_speed += m_fallingAcceleration * dt;
        arrived = moveTowards(m_targetPosition, dt * m_speed);
    }
    if (!arrived)
        return false;
    // Unlike the descent, arriving here brings neither model rest nor input; of the fall and
    // landing pair, only stepLanding does that.
    setPosition(m_targetPosition);
    setDepth(m_baseDepth);
    m_decoration->hide();
    return true;
}

void cMeadowObjectView::startLanding() {
    if (m_model)
        m_model->setState(cMeadowObjectModel::STATE_19);
    // The bounce starts with a fifth of the speed the fall ended with, as a velocity along y that
    // m_bouncingSpeed decelerates. 2*v/m_bouncingSpeed is the time for that velocity to reverse
    // fully, which brings the piece back to its start. For example, a fall ending at 500 gives v
    // 100, and m_bouncingSpeed 1000 makes the bounce last 0.2 s. A zero m_bouncingSpeed means no
    // bounce.
    m_speed = m_speed / 5;
    m_bounceTimeLeft = m_bouncingSpeed > 0 ? 2 * m_speed / m_bouncingSpeed : 0;
}

bool cMeadowObjectView::stepLanding(float dt) {
    m_bounceTimeLeft -= dt;
    if (m_bounceTimeLeft <= 0) {
        // The snap removes whatever offset the frame-by-frame bounce leaves.
        setPosition(m_targetPosition);
        comeToRest();
        return true;
    }
    m_speed -= m_bouncingSpeed * dt;
    setPosition(getPosition() + cVector2(0.0f, m_speed * dt));
    return false;
}

// ---- Level start and end ----

void cMeadowObjectView::startNewLevelFall() {
    cancelShakes();
    detachInput();
    m_speed = m_newLevelSpeed;
    // Each piece waits a random 0..m_newLevelMaxDelay before it falls, so the board fills in a
    // scattered order.
    m_newLevelDelay = randomFloat(0, m_newLevelMaxDelay);
    setSize(m_baseSize);
    show();
    if (m_model)
        m_model->setState(cMeadowObjectModel::STATE_8);
}

bool cMeadowObjectView::stepNewLevelFall(float dt) {
    if (m_newLevelDelay > 0) {
        m_newLevelDelay -= dt;
        return false;
    }
    bool arrived = distance(m_targetPosition, getPosition()) < ARRIVED;
    if (!arrived) {
        m_speed += m_newLevelAccel * dt;
        arrived = moveTowards(m_targetPosition, dt * m_speed);
    }
    // On arrival this fall hides the decoration but neither rests the model nor attaches input.
    if (arrived)
        m_decoration->hide();
    return arrived;
}

void cMeadowObjectView::startEndLevelFall(float screenHeight, int rowCount) {
    cancelShakes();
    detachInput();
    if (m_model)
        m_model->setState(cMeadowObjectModel::STATE_8);
    const float row = m_model ? float(m_model->getRow()) : 0.0f;
    // Rows are spread over the board's height; a board without rows spreads nothing.
    const float spread = rowCount > 0 ? m_endLevelDt * row / float(rowCount) : 0.0f;
    // The delay adds a fixed part, a share of m_endLevelDt that grows with the row, and a jitter
    // of up to m_endLevelFluct either way. For example, m_endLevelDeltaTime 0.5, m_endLevelDt 1
    // and row 3 of 6 give 1.0 s plus jitter; without a model the row counts as 0.
    m_endLevelDelay = m_endLevelDeltaTime + spread + randomFloat(-m_endLevelFluct, m_endLevelFluct);
    m_speed = 0;
    // The target lies along y at screenHeight plus two piece heights, so the piece is fully past
    // the screen before it arrives. The fall starts from speed 0.
    m_targetPosition = cVector2(getPosition().x, screenHeight + 2 * m_baseSize.y);
}

bool cMeadowObjectView::stepEndLevelFall(float dt) {
    if (m_endLevelDelay > 0) {
        m_endLevelDelay -= dt;
        return false;
    }
    bool arrived = distance(m_targetPosition, getPosition()) < ARRIVED;
    if (!arrived) {
        m_speed += m_endLevelAccel * dt;
        arrived = moveTowards(m_targetPosition, dt * m_speed);
    }
    if (!arrived)
        return false;
    m_decoration->hide();
    if (m_model)
        m_model->setAtRest();
    return true;
}

// ---- Around figures of four and more ----

void cMeadowObjectView::captureWithDelay(float delay) {
    // The model stays captured until stepDelay has counted the delay down.
    cancelShakes();
    if (m_model)
        m_model->setCaptured();
    m_delay = delay;
}

bool cMeadowObjectView::stepDelay(float dt) {
    m_delay -= dt;
    // The step on which m_delay turns negative ends the wait, and the reset to 0 clears it for the
    // next use.
    if (m_delay >= 0)
        return false;
    if (m_model)
        m_model->setAtRest();
    m_delay = 0;
    return true;
}

void cMeadowObjectView::startBounce(float dirX, float dirY, float delay) {
    cancelShakes();
    if (m_model)
        m_model->setCaptured();
    m_delay = delay;
    // The bounce is measured from the cell's place when there is a board and a model, else from
    // where the piece stands. The direction is normalised, so only m_bouncingSpeed sets how fast
    // the piece moves.
    m_homePosition = m_fieldView && m_model ? m_fieldView->getCellPositionOfView(this) : getPosition();
    m_bounceTimeLeft = m_bouncingTime;
    m_bounceDirection = cVector2(dirX, dirY);
    m_bounceDirection.normalize();
}

bool cMeadowObjectView::stepBounce(float dt) {
    // The end is found at the start of a later step: the piece snaps home and the model rests, but
    // input is not attached here.
    if (m_bounceTimeLeft <= 0) {
        setPosition(m_homePosition);
        if (m_model)
            m_model->setAtRest();
        return true;
    }
    m_delay -= dt;
    if (m_delay >= 0)
        return false;
    m_bounceTimeLeft -= dt;
    // While more than half of m_bouncingTime remains, the piece moves outward along the direction,
    // then back at the same speed. It ends near home, and the snap above removes the rest.
    const float way = m_bounceTimeLeft >= m_bouncingTime / 2 ? 1.0f : -1.0f;
    setPosition(getPosition() + m_bounceDirection * (way * m_bouncingSpeed * dt));
    return false;
}

// ---- Destroy ----

void cMeadowObjectView::startDestroy() {
    cancelShakes();
    detachInput();
    // The piece turns transparent at once and shrinks by m_shrinkRate, which loadXML sets so the
    // size reaches zero after destroy_effect_time.
    m_destroyTime = m_destroyEffectTime;
    m_decoration->hide();
    setAlpha(0);
}

bool cMeadowObjectView::stepDestroy(float dt) {
    setSize(getSize() - m_shrinkRate * dt);
    m_destroyTime -= dt;
    if (m_destroyTime > 0)
        return false;
    // The view ends hidden but with full alpha and its base size restored.
    m_decoration->hide();
    hide();
    setAlpha(1);
    setSize(m_baseSize);
    return true;
}

// ---- Mixing bees ----

void cMeadowObjectView::showDecoration(const cVisual& look) {
    // The look is copied and the panel invalidated only when it differs, so repeated calls with
    // the same look cost no rebuild.
    if (static_cast<const cVisual&>(*m_decoration) != look) {
        m_decoration->cVisual::operator=(look);
        m_decoration->invalidate();
    }
    m_decoration->setPosition(m_targetPosition);
    m_decoration->show();
}

void cMeadowObjectView::startMixing(const cVisual& bee, float flightTime) {
    cancelShakes();
    m_beeFlightTime = flightTime;
    detachInput();
    // The piece shrinks to 0.8 of its size. The bee decoration is placed at the start, one depth
    // lower and doubled in size, and endMixing halves it back.
    setSize(m_baseSize * 0.8f);
    showDecoration(bee);
    m_decoration->setPosition(getPosition());
    m_decoration->setDepth(getDepth() - 1);
    m_decoration->setSize(m_decoration->getSize() * 2.0f);
    m_speed = m_beeSpeed;
    const cVector2 position = getPosition();
    // With no distance to cover, no angle or arc is chosen, and stepMixing finds the piece arrived
    // on its first step.
    if (m_targetPosition == position)
        return;
    const cVector2 d = m_targetPosition - position;
    float alpha = std::atan2(d.y, d.x);
    // The bee faces its way: a flight to the left mirrors the picture instead of turning it over.
    if (alpha > PI / 2 || alpha < -PI / 2) {
        m_decoration->setInverseX(true);
        alpha = alpha > 0 ? alpha - PI : alpha + PI;
    }
    m_decoration->setAngle(-alpha * 180.0f / PI);
    chooseBeeArc(position.x, position.y, m_targetPosition.x, m_targetPosition.y);
}

// Picks the circle for the next stretch of flight. At m_beeMinDist or closer, no circle is chosen,
// and the arc time of 0 makes stepMixing take straight steps.
void cMeadowObjectView::chooseBeeArc(float x0, float y0, float x1, float y1) {
    const cVector2 from(x0, y0), to(x1, y1);
    const float d = distance(to, from);
    if (d <= m_beeMinDist) {
        m_beeArcTime = 0;
        return;
    }
    // The arcs decide when the piece is back in play: on a board, never from the frames' draws.
    const auto draw = [this](float low, float high) {
        return m_fieldView ? m_fieldView->drawGatingLook(low, high) : randomFloat(low, high);
    };
    // The radius is drawn from 0..d/2, and the centre lies that far from the start toward the
    // target.
    m_beeRadius = draw(0, d / 2);
    cVector2 u = to - from;
    u.normalize();
    m_beeCentre = from + u * m_beeRadius;
    m_beeAngle = PI - std::atan2(u.y, u.x);
    const float v = draw(0.8f * m_beeSpeed, 1.2f * m_beeSpeed);
    // An arc lasts half a circumference at a speed within 20% of m_beeSpeed, and m_beeOmega turns
    // 2*PI over that time. For example, radius 50 at speed 100 gives about 1.571 s and 4 rad/s.
    m_beeArcTime = v > 0 ? (2 * PI * m_beeRadius / v) / 2 : 0;
    const float sign = draw(-1, 1);
    // The sign draw picks the turning direction; a draw of exactly 0 gives no turn.
    m_beeOmega = m_beeArcTime > 0 ? 2 * PI / m_beeArcTime * (sign > 0 ? 1.0f : sign < 0 ? -1.0f : 0.0f) : 0;
}

// Once m_beeFlightTime runs out, the piece flies straight at the target with growing speed. Before
// that it follows the current arc, and whenever an arc's time is used up it draws a new arc and
// takes one straight step.
bool cMeadowObjectView::stepMixing(float dt) {
    const cVector2 position = getPosition();
    const cVector2 d = m_targetPosition - position;
    m_beeFlightTime -= dt;
    if (d.length() < ARRIVED) {
        endMixing();
        return true;
    }
    if (m_beeFlightTime < 0) {
        m_speed += m_fallingAcceleration * dt;
        if (!moveTowards(m_targetPosition, dt * m_speed))
            return false;
        endMixing();
        return true;
    }
    const float length = dt * m_speed;
    const cVector2 s = d * (length / d.length());
    m_beeArcTime -= dt;
    if (m_beeArcTime <= 0) {
        chooseBeeArc(position.x, position.y, m_targetPosition.x, m_targetPosition.y);
        if (!moveTowards(m_targetPosition, length))
            return false;
    } else {
        m_beeAngle += m_beeOmega * dt;
        // The new position is the point on the circle plus one straight step toward the target. If
        // that point is farther from the target than the current position, the turn reverses for
        // later steps, though this step still goes there.
        const cVector2 next = m_beeCentre + cVector2(std::cos(m_beeAngle), std::sin(m_beeAngle)) * m_beeRadius + s;
        if (distance(next, m_targetPosition) > d.length())
            m_beeOmega = -m_beeOmega;
        setPosition(next);
        // Only an exact hit ends the flight from an arc step; otherwise the arrival test at the
        // top of a later step ends it.
        if (next != m_targetPosition)
            return false;
    }
    endMixing();
    return true;
}

// Clears the decoration's mirror and angle and halves its size back, then restores the piece's
// alpha and size, puts it on target and gives it back to the player.
void cMeadowObjectView::endMixing() {
    m_decoration->hide();
    m_decoration->setInverseX(false);
    m_decoration->setAngle(0);
    m_decoration->setDepth(getDepth() + 1);
    m_decoration->setSize(m_decoration->getSize() * 0.5f);
    setAlpha(1);
    setPosition(m_targetPosition);
    setSize(m_baseSize);
    comeToRest();
}

// ---- Shakes ----

void cMeadowObjectView::startDirectionalShake(float angleDegrees, float delay) {
    // Unlike the other starts, this neither cancels shakes nor detaches input. process steps it
    // through m_shake.stepAlong until that reports the end.
    m_homePosition = m_fieldView && m_model ? m_fieldView->getCellPositionOfView(this) : getPosition();
    m_directionalShake = true;
    m_shakeElapsed = 0;
    m_shakeAngle = angleDegrees;
    m_shakeDelay = delay;
}

// ---- Flight into a vehicle ----

void cMeadowObjectView::startMoveToVehicle(const cVector2& firstPoint) {
    // Sends the piece, one depth lower, on the sinusoidal move toward firstPoint. The position
    // after that start becomes m_homePosition for scaleAlongPath, and m_seed and m_period get
    // random jitter of 0..2*PI and plus or minus 10.
    cancelShakes();
    detachInput();
    setDepth(getDepth() - 1);
    startSinusMove(firstPoint);
    m_homePosition = getPosition();
    m_seed = randomFloat(0, 2 * PI);
    m_period += randomFloat(-10, 10);
}

// Projects the progress from m_homePosition onto the path to m_moveTarget, which gives 0 at the
// start and 1 at the end, and scales linearly toward endScale. For example, halfway with endScale
// 0.5 the size is 0.75 of m_baseSize. A zero-length path leaves the size alone.
void cMeadowObjectView::scaleAlongPath(float endScale) {
    const cVector2 path = m_moveTarget - m_homePosition;
    const float l2 = path.dot(path);
    if (l2 == 0)
        return;
    const float f = (getPosition() - m_homePosition).dot(path) / l2;
    setSize(m_baseSize * (1 - (1 - endScale) * f));
}
