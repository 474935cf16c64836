/*
 * Normalises the vector, takes acos of x, clamped to acos's domain, and gives the result y's sign.
 */
#include "game/level/field/LevelFunctions.h"

#include "engine/core/Random.h"

#include <cmath>

float getVectorAngle(float x, float y) {
    const float k = 1.0f / std::sqrt(x * x + y * y);
    const float u = x * k, v = y * k;
    float a;
    if (u <= -1.0f || std::isnan(u))
        a = float(M_PI);
    else if (u >= 1.0f)
        a = 0.0f;
    else
        a = std::acos(u);
    return v < 0 ? -a : a;
}
