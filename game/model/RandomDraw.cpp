/*
 * Routes every random choice of the board model. index() draws from the rules' sequence, or, while
 * draws are pinned, from the generator state kept in g_pinnedDraws, and scales the value to the
 * count. lookIndex() always uses the engine's sequence. The pinned seed, draws and new piece types
 * live in file-scope state that only the pin functions change.
 */
#include "game/model/RandomDraw.h"

#include "engine/core/Random.h"

#include <ctime>
#include <utility>

namespace RandomDraw {

namespace {
std::optional<uint32_t> g_pinnedSeed;
// The state of the pinned draws' own generator, while pinned.
std::optional<uint32_t> g_pinnedDraws;
tPinnedPieces g_pinnedPieces;

int next() {
    if (!g_pinnedDraws)
        return Engine::randomNextForRules();
    return Engine::randomNext(*g_pinnedDraws);
}

int32_t choose(int value, int32_t count) {
    // Multiplying by 2^-15 is next/32768: value 16384 with count 3 gives f 0.5, then 1.5,
    // truncated to index 1.
    const float f = float(value) * 0.000030517578125f;
    return int32_t(f * float(count));
}
} // namespace

int32_t index(int32_t count) {
    return count <= 0 ? -1 : choose(next(), count);
}

int32_t lookIndex(int32_t count) {
    return count <= 0 ? -1 : choose(Engine::randomNext(), count);
}

void seedWithTime() {
    int64_t now = int64_t(std::time(nullptr));
    // Without a pin, a time not above zero leaves the generator unseeded, yet one value of each
    // sequence is still thrown away.
    if (g_pinnedSeed)
        Engine::randomSeed(*g_pinnedSeed);
    else if (now > 0)
        Engine::randomSeed(uint32_t(now));
    Engine::randomNext();
    Engine::randomNextForRules();
}

void pinSeed(std::optional<uint32_t> seed) {
    g_pinnedSeed = seed;
}

void pinDraws(std::optional<uint32_t> seed) {
    g_pinnedDraws = seed;
}

void pinNewPieces(tPinnedPieces types) {
    g_pinnedPieces = std::move(types);
}

std::optional<int32_t> pinnedNewPiece(int32_t column) {
    if (!g_pinnedPieces)
        return std::nullopt;
    return g_pinnedPieces(column);
}

} // namespace RandomDraw
