#pragma once

// The one random generator of the engine and the game: the classic 15-bit linear congruential
// generator, so a seed gives the same sequence on every machine.

#include <cstdint>

namespace Engine {

// Largest value randomNext() returns.
constexpr int RANDOM_MAX = 32767;

// Restarts the sequence, and the rules' sequence with the same seed; the game seeds with the
// time in seconds, tests with a fixed value. Before any seed the generator behaves as seeded with 1.
void randomSeed(uint32_t seed);
// The next value, 0 .. RANDOM_MAX.
int randomNext();
// The next value of the game rules' own sequence of the same generator: the looks draw from the
// other one as often as the frames come, so a seed deals the same boards on a slow machine as on
// a fast one.
int randomNextForRules();
// The same generator over a state of the caller's, which it advances.
int randomNext(uint32_t& state);

} // namespace Engine
