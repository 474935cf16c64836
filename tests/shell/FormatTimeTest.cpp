// Durations as text: minutes and seconds, hours in front from an hour on, in every time zone.

#include "game/shell/FormatTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

// Under an hour the text is zero-padded MM:SS; from 3600 on, the hours come in front unpadded, and
// a negative count gives 00:00.
TEST(FormatTimeTest, GivesMinutesAndSecondsAndHoursInFront) {
    const struct {
        int seconds;
        const wchar_t* text;
    } cases[] = {{0, L"00:00"},      {59, L"00:59"},     {61, L"01:01"},       {75, L"01:15"},
                 {300, L"05:00"},    {600, L"10:00"},    {3599, L"59:59"},     {3600, L"1:00:00"},
                 {3725, L"1:02:05"}, {7200, L"2:00:00"}, {36000, L"10:00:00"}, {-5, L"00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.text), formatTime(c.seconds)) << c.seconds;
}

TEST(FormatTimeTest, IsTheSameInAZoneWithAHalfHourOffset) {
    const char* old = std::getenv("TZ");
    // The old value is copied because setenv may invalidate the pointer that getenv returned;
    // afterwards it is restored or unset.
    const std::string saved = old ? old : "";
    // A half-hour offset would shift the minutes if the seconds were formatted as local clock
    // time.
    setenv("TZ", "IST-5:30", 1);
    tzset();
    EXPECT_EQ(L"01:01", formatTime(61));
    EXPECT_EQ(L"00:00", formatTime(0));
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
