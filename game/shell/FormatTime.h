#pragma once

// A duration as text, as the timed awards show their progress.

#include <cstdint>
#include <string>

// "MM:SS" under an hour, "H:MM:SS" from an hour on (a two-hour award must not read "00:00");
// the same in every time zone.
std::wstring formatTime(int32_t seconds);
