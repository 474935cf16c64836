#include "game/shell/FormatTime.h"

std::wstring formatTime(int32_t seconds) {
    // Arithmetic on the count itself: a calendar conversion shifts the minutes in zones with a
    // half-hour offset and drops the hours of longer durations.
    if (seconds < 0)
        seconds = 0;
    const int32_t hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    auto twoDigits = [](int32_t value) {
        return std::wstring(1, wchar_t(L'0' + value / 10)) + wchar_t(L'0' + value % 10);
    };
    std::wstring text = twoDigits(minutes) + L":" + twoDigits(rest);
    if (hours > 0) {
        const std::string digits = std::to_string(hours);
        text = std::wstring(digits.begin(), digits.end()) + L":" + text;
    }
    return text;
}
