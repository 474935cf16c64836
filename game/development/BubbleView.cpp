/*
 * A panel that shows its owner's speech bubble of up to three lines. loadXML reads the size,
 * offset and effect time and derives the half size and speeds, so it must run before setText,
 * which places the tail at a point and picks the corner the bubble opens towards. startShowing
 * then grows the bubble from zero size while moving and fading it in over the effect time. Each
 * process step checks whether the screen's shown tip overlaps the bubble and, if so, starts
 * hiding; when that fade ends the size drops to zero and the owner is sent back to work.
 */
#include "game/development/BubbleView.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/MultilineText.h"
#include "engine/media/GraphicsDevice.h"
#include "game/development/PersonageScreen.h"
#include "game/development/PersonageView.h"

#include <cmath>

using Engine::cVector2;

namespace {

// Left and top edges inside, right and bottom edges outside.
bool inside(const cVector2& p, const cVector2& centre, const cVector2& size) {
    // fabs, because a flipped bubble has a negative size: size (-4, 6) at centre (0, 0) covers x
    // from -2 to 2.
    const float halfW = std::fabs(size.x) * 0.5f, halfH = std::fabs(size.y) * 0.5f;
    return p.x >= centre.x - halfW && p.x < centre.x + halfW && p.y >= centre.y - halfH && p.y < centre.y + halfH;
}

// Zero counts as positive, so a zero target size still grows along +x or +y.
float sign(float target) {
    return target >= 0 ? 1.0f : -1.0f;
}

} // namespace

cBubbleView::cBubbleView(Engine::cWidget* parent, cPersonageView* owner)
    : cPanel(parent), m_text(new Engine::cMultilineText(this)), m_owner(owner) {
    // Without a graphics device the screen centre stays at its default.
    if (const Engine::IGraphicsDevice* graphics = Engine::getGraphicsDevice())
        m_screenCentre = cVector2(float(graphics->getScreenWidth()) / 2, float(graphics->getScreenHeight()) / 2);
}

cBubbleView::~cBubbleView() = default;

void cBubbleView::loadXML(const Engine::IXmlNode* node) {
    cPanel::loadXML(node);
    Engine::parseVector2(m_bubbleOffset, node->getAttribute(L"bubble_offset"));
    float time = m_effectTime;
    Engine::parseFloat(time, node->getAttribute(L"effect_time"));
    // A negative or non-finite time is ignored and the previous effect time is kept.
    if (std::isfinite(time) && time >= 0)
        m_effectTime = time;
    Engine::IXmlNode* text = nullptr;
    if (node->findNode("Text", text) && text)
        m_text->loadXML(text);
    // The text reads no depth of its own: keep its lines over the bubble's picture.
    m_text->setDepth(getDepth() + 1);
    m_layoutDepth = getDepth();
    m_size = getSize();
    // The half size and both speeds below are derived from the size, so a zero size is refused
    // here.
    if (m_size.x == 0 || m_size.y == 0)
        throw Engine::cStringA("cBubbleView::loadXML(): the bubble's size is 0");
    m_halfSize = m_size * 0.5f;
    // With an effect time of 0 the speeds are 0, and either effect finishes on its first step
    // because the time left is already 0 or less.
    m_alphaSpeed = m_effectTime > 0 ? 1.0f / m_effectTime : 0.0f;
    m_growSpeed = m_effectTime > 0 ? m_size / m_effectTime : cVector2();
    // Its effects run in its own step: it must take part in the process pass whatever its file says.
    enable();
}

void cBubbleView::setText(const cVector2& p, const std::wstring& line1, const std::wstring& line2,
                          const std::wstring& line3) {
    // An empty line adds no newline: "", "b", "c" gives "b\nc".
    std::wstring text = line1;
    if (!line1.empty())
        text += L"\n";
    text += line2;
    if (!line2.empty())
        text += L"\n";
    text += line3;
    // Laid out now: the text takes no part in the process pass, so it would never lay out its lines.
    m_text->setText(text, true);

    const cVector2 tail = p + m_bubbleOffset;
    // The bubble opens away from the screen centre: with centre (400, 300) and tail (600, 100),
    // left is true and up is false, so the target is the tail plus (-halfW, +halfH).
    const bool left = m_screenCentre.x < tail.x;
    const bool up = m_screenCentre.y < tail.y;
    const cVector2 d(left ? -m_halfSize.x : m_halfSize.x, up ? -m_halfSize.y : m_halfSize.y);
    m_target = tail + d;
    setPosition(tail);
    // The speed that covers the distance from the tail to the target in exactly the effect time.
    m_moveSpeed = m_effectTime > 0 ? (m_target - tail).length() / m_effectTime : 0.0f;
    // Its signs are what stepShowing grows towards, one effect-time's worth of growth per axis.
    m_targetSize = cVector2(left ? -m_size.x : m_size.x, up ? m_size.y : -m_size.y);
}

void cBubbleView::keepLayoutDepth() {
    // Restores the depth read in loadXML.
    setDepth(m_layoutDepth);
}

void cBubbleView::setBubbleAlpha(float alpha) {
    setAlpha(alpha);
    m_text->setAlpha(alpha);
    // The text is hidden outright at alpha 0, not only faded.
    Engine::setWidgetShown(m_text, alpha > 0);
}

void cBubbleView::startShowing() {
    setBubbleAlpha(0);
    // Showing always starts from a bubble of zero size and alpha.
    setSize(cVector2());
    m_effectTimeLeft = m_effectTime;
    m_hiding = false;
    m_showing = true;
    show();
}

void cBubbleView::startHiding() {
    // Restarts the timer and clears showing, so a half-grown bubble stops growing and only fades.
    m_effectTimeLeft = m_effectTime;
    m_showing = false;
    m_hiding = true;
}

void cBubbleView::onTipShown(const Engine::cSprite* tip) {
    if (!tip)
        return;
    const cVector2 c = tip->getPosition();
    const cVector2 half(std::fabs(tip->getSize().x) * 0.5f, std::fabs(tip->getSize().y) * 0.5f);
    // Only the tip's corners are tested: a tip that encloses the bubble with no corner inside it
    // does not hide it.
    const cVector2 corners[4] = {c + cVector2(-half.x, -half.y), c + cVector2(half.x, -half.y),
                                 c + cVector2(-half.x, half.y), c + cVector2(half.x, half.y)};
    for (const cVector2& corner : corners)
        if (inside(corner, getPosition(), getSize())) {
            startHiding();
            return;
        }
}

void cBubbleView::process() {
    cPanel::process();
    const float dt = Engine::frameDelta();
    if (m_owner && m_owner->getScreen())
        if (const Engine::cSprite* tip = m_owner->getScreen()->getShownTip())
            onTipShown(tip);
    // The tip check runs first, so a hide started in this frame already takes its first step here.
    if (m_showing)
        stepShowing(dt);
    if (m_hiding)
        stepHiding(dt);
}

void cBubbleView::stepShowing(float dt) {
    m_effectTimeLeft -= dt;
    // The last step snaps the alpha and size to their end values; the position is left where the
    // moves brought it.
    if (m_effectTimeLeft <= 0) {
        setBubbleAlpha(1);
        m_showing = false;
        setSize(m_targetSize);
        return;
    }
    setBubbleAlpha(std::min(1.0f, getAlpha() + m_alphaSpeed * dt));
    const cVector2 size = getSize();
    setSize(cVector2(size.x + sign(m_targetSize.x) * m_growSpeed.x * dt,
                     size.y + sign(m_targetSize.y) * m_growSpeed.y * dt));
    cVector2 toTarget = m_target - getPosition();
    toTarget.setLength(m_moveSpeed * dt);
    setPosition(getPosition() + toTarget);
}

void cBubbleView::stepHiding(float dt) {
    m_effectTimeLeft -= dt;
    if (m_effectTimeLeft <= 0) {
        setBubbleAlpha(0);
        m_hiding = false;
        setSize(cVector2());
        // Only a finished hide hands the owner back to its work.
        if (m_owner)
            m_owner->goToWork();
        return;
    }
    // A tip that keeps overlapping restarts the fade every frame: the alpha stops at 0.
    setBubbleAlpha(std::max(0.0f, getAlpha() - m_alphaSpeed * dt));
}
