// The S-RTC's calendar: the weekday rule and bringing the digits forward by
// the elapsed seconds kept in the state, with carries through the months.
#include "coproc/srtc/srtc.h"

namespace {

constexpr uint8_t MONTH_OFFSETS[12] = {1, 4, 4, 0, 2, 5, 0, 3, 6, 1, 4, 6};
constexpr uint8_t MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Month digits outside 1-12 (0 included) have no row in the tables.
bool real_month(uint32_t month) { return month >= 1 && month <= 12; }

uint32_t days_in_month(uint32_t month, uint32_t year) {
    if (!real_month(month)) return 31;
    if (month == 2 && year % 4 == 0) return 29;
    return MONTH_DAYS[month - 1];
}

uint32_t pair(int ones) { return srtc.digits[ones] + 10u * srtc.digits[ones + 1]; }

void set_pair(int ones, uint32_t value) {
    srtc.digits[ones] = static_cast<uint8_t>(value % 10);
    srtc.digits[ones + 1] = static_cast<uint8_t>((value / 10) & 15);
}

}  // namespace

// Unsigned arithmetic throughout, as the chip's own rule: a year before 1900
// wraps f around 2^32.
uint8_t srtc_weekday(uint32_t day, uint32_t month, uint32_t year) {
    const uint32_t f = year - 1900u;
    const bool leap = f % 4 == 0;
    uint32_t w;
    if (real_month(month)) {
        w = day + MONTH_OFFSETS[month - 1] + f + f / 4 - 1;
        if (leap && month <= 2) w -= 1;
    } else {
        w = day + 1 + f + f / 4 - 1;
        if (leap) w -= 1;
    }
    return static_cast<uint8_t>(w % 7);
}

void srtc_update() {
    // The low 32 bits, as a signed count: -E of the most negative one needs 64 bits.
    const int64_t e = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(srtc.elapsed)));
    srtc.elapsed = 0;
    if (e >= 0) return;
    uint64_t add = static_cast<uint64_t>(-e);
    const uint64_t days = add / 86400;
    add %= 86400;

    uint64_t second = pair(SRTC_SECOND_ONES) + add % 60;
    uint64_t minute = pair(SRTC_MINUTE_ONES) + (add / 60) % 60;
    uint64_t hour = pair(SRTC_HOUR_ONES) + add / 3600;
    uint64_t day = pair(SRTC_DAY_ONES) + days;
    uint32_t month = srtc.digits[SRTC_MONTH];
    uint32_t year = 1000u + 100u * srtc.digits[SRTC_YEAR_HUNDREDS] + 10u * srtc.digits[SRTC_YEAR_TENS] +
                    srtc.digits[SRTC_YEAR_ONES];

    minute += second / 60;
    second %= 60;
    hour += minute / 60;
    minute %= 60;
    day += hour / 24;
    hour %= 24;
    // A day count of years is carried month by month.
    for (uint32_t length = days_in_month(month, year); day > length; length = days_in_month(month, year)) {
        day -= length;
        month += 1;
        if (month > 12) {
            month = 1;
            year += 1;
        }
    }

    set_pair(SRTC_SECOND_ONES, static_cast<uint32_t>(second));
    set_pair(SRTC_MINUTE_ONES, static_cast<uint32_t>(minute));
    set_pair(SRTC_HOUR_ONES, static_cast<uint32_t>(hour));
    set_pair(SRTC_DAY_ONES, static_cast<uint32_t>(day));
    srtc.digits[SRTC_MONTH] = static_cast<uint8_t>(month & 15);
    srtc.digits[SRTC_YEAR_ONES] = static_cast<uint8_t>(year % 10);
    srtc.digits[SRTC_YEAR_TENS] = static_cast<uint8_t>((year / 10) % 10);
    srtc.digits[SRTC_YEAR_HUNDREDS] = static_cast<uint8_t>(((year - 1000) / 100) & 15);
    srtc.digits[SRTC_WEEKDAY] = srtc_weekday(static_cast<uint32_t>(day), month, year);
}
