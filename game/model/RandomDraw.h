#pragma once

// The board model's random choice over n candidates, on the engine's 15-bit generator:
// f = next / 32768 as a float, index = truncate(f × n).

#include <cstdint>
#include <functional>
#include <optional>

namespace RandomDraw {

// An index in 0..count-1, or -1 (none) when there is nothing to choose from. Every choice the
// rules make goes through here: the refill, the slides, the mixing, the pieces a big run takes
// around it.
int32_t index(int32_t count);
// Seeds the engine generator with the current time in seconds (or the pinned seed) and throws
// the first value away.
void seedWithTime();
// A seed that replaces the time from now on, so that a scripted session can be replayed; none
// goes back to the time.
void pinSeed(std::optional<uint32_t> seed);

// For a test that plays one board on the board screen and on the quiet board and compares them:
// the board screen draws for its looks from the same generator between the rules' draws, and
// its columns fill in another order. From a pin on, index() draws from a generator of its own
// (the same kind, seeded with the value), which the looks do not touch; none goes back to the
// engine's.
void pinDraws(std::optional<uint32_t> seed);
// The type of every new piece from now on chosen by the column it appears in instead of drawn
// (the test's function counts them per column); none goes back to the draw.
using tPinnedPieces = std::function<int32_t(int32_t column)>;
void pinNewPieces(tPinnedPieces types);
// The pinned type of a new piece in the column; none while nothing is pinned.
std::optional<int32_t> pinnedNewPiece(int32_t column);

} // namespace RandomDraw
