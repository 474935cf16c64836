// The angle of a vector and random floats.

#include "game/level/field/LevelFunctions.h"
#include "game/shell/RandomFloat.h"

#include <gtest/gtest.h>

#include <cmath>

// Angles follow atan2 with y first, running from −π to π; the zero vector and (−1, a tiny positive
// y) are both expected to give π.
TEST(LevelFunctionsTest, VectorAngleCoversTheCircleWithPiForTheZeroVector) {
    const float pi = float(M_PI);
    const struct {
        float x, y, angle;
    } cases[] = {{1, 0, 0},  {0, 1, pi / 2}, {0, -1, -pi / 2},      {-1, 0, pi},
                 {0, 0, pi}, {2, 2, pi / 4}, {-3, -3, -3 * pi / 4}, {-1, 1e-9f, pi}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.angle, getVectorAngle(c.x, c.y), 1e-5f) << c.x << ", " << c.y;
}

// Both bounds count as inside, checked over 200 draws.
TEST(LevelFunctionsTest, RandomFloatStaysBetweenItsBounds) {
    for (int i = 0; i < 200; ++i) {
        const float value = randomFloat(2, 5);
        EXPECT_LE(2, value);
        EXPECT_GE(5, value);
    }
}
