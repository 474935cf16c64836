/*
 * Holds two states of one generator, the general one and the rules' one, which randomSeed always
 * sets to the same seed.
 */
#include "engine/core/Random.h"

namespace Engine {

namespace {
uint32_t g_state = 1;
uint32_t g_rulesState = 1;
} // namespace

void randomSeed(uint32_t seed) {
    g_state = seed;
    g_rulesState = seed;
}

int randomNext() {
    return randomNext(g_state);
}

int randomNextForRules() {
    return randomNext(g_rulesState);
}

int randomNext(uint32_t& state) {
    state = state * 214013u + 2531011u;
    // Bits 16 to 30 of the new state, so the result is 0 .. 32767.
    return int((state >> 16) & 0x7FFF);
}

} // namespace Engine
