#pragma once

// The damped swing the board's cells and pieces shake with: amplitude x sin(omega t + phase) x
// e^(-fading t), for the shake's time. The layout gives "shake_amp", "shake_period",
// "shake_phase", "shake_time" and "shake_fading".

#include "engine/core/Vector2.h"

namespace Engine {
class IXmlNode;
class cSprite;
} // namespace Engine

class cDampedShake {
public:
    // Keys the node leaves out keep their values; a period of 0 is refused.
    void loadXML(const Engine::IXmlNode* node);
    // The swing's offset t seconds in.
    float offsetAt(float t) const;
    // One frame of the sprite's swing about home along angleDegrees that first waits its delay
    // out; elapsed counts the swing's time. False once the swing is over and the sprite is home.
    bool stepAlong(Engine::cSprite& sprite, float dt, float angleDegrees, float& delay, float& elapsed,
                   const Engine::cVector2& home) const;
    float getDuration() const { return m_duration; }
    float getOmega() const { return m_omega; }

private:
    float m_duration = 0;
    float m_amp = 0;
    float m_omega = 0;
    float m_phase = 0;
    float m_fading = 0;
};
