/*
 * Computes the damped sine swing from parameters read off a layout node, and moves a sprite about
 * its home point one frame at a time, after an optional delay.
 */
#include "game/level/field/DampedShake.h"

#include "engine/core/LayoutReader.h"
#include "engine/gui/Sprite.h"

#include <cmath>

using Engine::cLayoutReader;
using Engine::cVector2;

void cDampedShake::loadXML(const Engine::IXmlNode* node) {
    cLayoutReader::readFloat(node, L"shake_amp", m_amp);
    float period = 0;
    // The angular speed is 2π over the period, so a period of 0.5 s gives about 12.57 rad/s.
    if (cLayoutReader::readDivisor(node, L"shake_period", period))
        m_omega = float(2.0 * M_PI) / period;
    cLayoutReader::readFloat(node, L"shake_phase", m_phase);
    cLayoutReader::readFloat(node, L"shake_time", m_duration);
    cLayoutReader::readFloat(node, L"shake_fading", m_fading);
}

float cDampedShake::offsetAt(float t) const {
    return m_amp * std::sin(m_omega * t + m_phase) * std::exp(-m_fading * t);
}

bool cDampedShake::stepAlong(Engine::cSprite& sprite, float dt, float angleDegrees, float& delay, float& elapsed,
                             const cVector2& home) const {
    if (delay > 0) {
        delay -= dt;
        return true;
    }
    // A frame spent in the delay adds nothing to the swing, not even the part of the frame past
    // the delay's end.
    const float e = elapsed += dt;
    if (e > m_duration) {
        sprite.setPosition(home);
        return false;
    }
    cVector2 offset(offsetAt(e), 0.0f);
    // The offset is built along x and then turned by the negated angle, so angleDegrees sets the
    // direction of the swing.
    offset.rotate(-angleDegrees);
    sprite.setPosition(home + offset);
    return true;
}
