#pragma once

// The board model's random choice over n candidates, on the engine's 15-bit generator:
// f = next / 32768 as a float, index = truncate(f × n). The rules draw from the generator's
// sequence of their own (Engine::randomNextForRules), the looks from the engine's.

#include <cstdint>
#include <functional>
#include <optional>

namespace RandomDraw {

// An index in 0..count-1, or -1 (none) when there is nothing to choose from. Every choice the
// rules make goes through here: the refill, the slides, the mixing, the pieces a big run takes
// around it.
int32_t index(int32_t count);
// The same choice for a look (a phrase, where a character walks): from the engine's sequence,
// which the frames draw from too, so that it never moves the rules' draws.
int32_t lookIndex(int32_t count);
// Seeds the engine generator (both sequences) with the current time in seconds (or the pinned
// seed) and throws the first value of each away.
void seedWithTime();
// A seed that replaces the time from now on, so that a scripted session can be replayed; none
// goes back to the time.
void pinSeed(std::optional<uint32_t> seed);

// For a test that plays one board on the board screen and on the quiet board and compares them
// (the board screen's columns fill in another order): from a pin on, index() draws from a
// generator of its own (the same kind, seeded with the value); none goes back to the rules'
// sequence.
void pinDraws(std::optional<uint32_t> seed);
// The type of every new piece from now on chosen by the column it appears in instead of drawn
// (the test's function counts them per column); none goes back to the draw.
using tPinnedPieces = std::function<int32_t(int32_t column)>;
void pinNewPieces(tPinnedPieces types);
// The pinned type of a new piece in the column; none while nothing is pinned.
std::optional<int32_t> pinnedNewPiece(int32_t column);

} // namespace RandomDraw
