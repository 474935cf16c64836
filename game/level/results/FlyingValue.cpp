/*
 * Shows a value by fading a label in at its destination. launch puts it there at its own
 * multiplier, fully transparent, and starts a show_time timer. It also plays a copy of the hidden
 * layout effect and a sound numbered from the index. process then raises the opacity each frame
 * until the timer ends, and reset leaves the label opaque and not shown.
 */
#include "game/level/results/FlyingValue.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/PyroEffect.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"

#include <cmath>

using namespace Engine;

cFlyingValue::cFlyingValue(cWidget* parent) : cLabel(parent), m_effect(new cPyroEffect(this, std::string())) {
    m_effect->hide();
}

cFlyingValue::cFlyingValue(const cFlyingValue& other)
    : cLabel(other), m_source(other.m_source), m_destination(other.m_destination),
      m_sourceMultiplier(other.m_sourceMultiplier), m_ownMultiplier(other.m_ownMultiplier), m_speed(other.m_speed),
      m_acceleration(other.m_acceleration),
      m_effect(other.m_effect->getEffect() ? new cPyroEffect(*other.m_effect) : new cPyroEffect(this, std::string())),
      m_zoneRadius(other.m_zoneRadius), m_showTime(other.m_showTime) {
    // A copy of an effect without a file would look for the file "".
    m_effect->setParent(this);
    m_effect->hide();
}

cFlyingValue::~cFlyingValue() = default;

void cFlyingValue::loadXML(const IXmlNode* node) {
    cLabel::loadXML(node);
    cLayoutReader::readFloat(node, L"src_mult", m_sourceMultiplier);
    // Remembers the multiplier the label keys set, so launch and reset can restore it.
    m_ownMultiplier = getMultiplier();
    cLayoutReader::readFloat(node, L"speed", m_speed);
    cLayoutReader::readFloat(node, L"acceleration", m_acceleration);
    IXmlNode* element = nullptr;
    if (node->findNode("PyroEffect", element)) {
        m_effect->loadXML(element);
        // The layout places the effect from the label, which moves it along.
        m_effect->setPosition(getPosition() + m_effect->getPosition());
        m_effect->hide();
    }
    cLayoutReader::readFloat(node, L"value_zone_radius", m_zoneRadius);
    cLayoutReader::readFloat(node, L"show_time", m_showTime);
}

void cFlyingValue::launch() {
    m_shown = true;
    setPosition(m_destination);
    setMultiplier(m_ownMultiplier);
    setAlpha(0);
    m_timer = m_showTime;
    const cVector2 way = m_destination - m_source;
    // Source (0,0) and destination (30,40) give a distance of 50.
    m_distance = std::sqrt(way.x * way.x + way.y * way.y);
    // A copy plays, so that the next launch still has the effect to copy.
    if (m_effect->getEffect()) {
        auto* burst = new cPyroEffect(*m_effect);
        burst->setParent(this);
        burst->play(true, 0, nullptr);
        burst->show();
    }
    // Without a fade-in the value is there at once.
    if (m_showTime <= 0)
        setAlpha(1);
    // Index 2 plays "line3".
    if (IGameSounds* sounds = GameServices::getGameSounds())
        sounds->play("line" + std::to_string(m_index + 1));
}

void cFlyingValue::reset() {
    m_shown = false;
    setMultiplier(m_ownMultiplier);
    setPosition(m_destination);
    setAlpha(1);
    m_timer = 0;
}

void cFlyingValue::process() {
    cLabel::process();
    if (m_timer <= 0)
        return;
    m_timer -= frameDelta();
    // On the last frame reset also clears m_shown, so a finished value reads as not shown.
    if (m_timer <= 0) {
        m_timer = 0;
        setAlpha(1);
        reset();
        return;
    }
    // The opacity is the elapsed share: a show_time of 0.5 with 0.2 left gives 0.6. The timer is
    // positive only when launch took it from a positive show_time, so the divisor is positive.
    setAlpha(1.0f - m_timer / m_showTime);
}
