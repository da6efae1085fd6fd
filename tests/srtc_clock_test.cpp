// The S-RTC: the read sequence, setting the time digit by digit, commands,
// the weekday rule and bringing the clock forward across days, months and
// years.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "coproc/srtc/srtc.h"

namespace {

// Each read moves the port on by one position, so the values depend on where earlier reads left
// it. A full sequence is 15 reads: a 15, the thirteen digits from seconds to weekday, and a
// closing 15.
std::vector<int> read_n(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(srtc_read());
    return out;
}

void write_all(std::initializer_list<int> values) {
    for (int v : values) srtc_write(static_cast<uint8_t>(v));
}

// Sets a clock directly: seconds, minutes, hours, day, month, year.
void set_clock(int second, int minute, int hour, int day, int month, int year) {
    srtc_reset();
    // The hundreds digit counts from the year 1000 and may exceed 9: 1995 gives 9 and 2000 gives
    // 10. The month likewise takes a single position, holding 1 to 12.
    const int hundreds = (year - 1000) / 100;
    const uint8_t digits[SRTC_DIGITS] = {uint8_t(second % 10), uint8_t(second / 10), uint8_t(minute % 10),
                                         uint8_t(minute / 10), uint8_t(hour % 10),   uint8_t(hour / 10),
                                         uint8_t(day % 10),    uint8_t(day / 10),    uint8_t(month),
                                         uint8_t(year % 10),   uint8_t(year / 10 % 10), uint8_t(hundreds),
                                         0};
    for (int i = 0; i < SRTC_DIGITS; ++i) srtc.digits[i] = digits[i];
    // Both flags are needed for a running clock; without them a pending elapsed count would not be
    // applied on a read. The weekday digit stays 0 until the clock code works it out.
    srtc.clock_unset = 0;
    srtc.clock_valid = 1;
}

struct Clock {
    int second, minute, hour, day, month, year, weekday;
};

// Reverses the digit layout of set_clock: hundreds 9, tens 9 and ones 5 give 1000 + 900 + 90 + 5 =
// 1995.
Clock clock_now() {
    const uint8_t* d = srtc.digits;
    return {d[0] + 10 * d[1], d[2] + 10 * d[3], d[4] + 10 * d[5], d[6] + 10 * d[7],
            d[8], 1000 + 100 * d[11] + 10 * d[10] + d[9], d[12]};
}

TEST(SrtcPort, ResetClockReadsFifteenZerosAndFifteenForever) {
    srtc_reset();
    std::vector<int> expected = {15};
    expected.insert(expected.end(), 13, 0);
    expected.push_back(15);
    // The closing 15 of one round is followed directly by the opening 15 of the next, so the
    // repeated rounds check that the position wraps.
    for (int round = 0; round < 3; ++round) EXPECT_EQ(read_n(15), expected) << round;
    EXPECT_EQ(srtc.clock_unset, 1);
}

TEST(SrtcPort, SettingTheTimeDigitByDigit) {
    // Twelve digits follow the command pair 0xE, 0x0, lowest place first. The last one completes
    // the date, upon which the weekday is computed and the index moves past its position too.
    srtc_reset();
    // 12:45:30 on 18 July 1995
    write_all({0xE, 0x0, 0, 3, 5, 4, 2, 1, 8, 1, 7, 5, 9, 9});
    EXPECT_EQ(srtc.clock_valid, 1);
    EXPECT_EQ(srtc.clock_unset, 0);
    EXPECT_EQ(srtc.index, SRTC_DIGITS);
    EXPECT_EQ(srtc.digits[SRTC_WEEKDAY], 2) << "a Tuesday";
    // Command 0xD goes back to reading from the start of the sequence; the digits just written
    // follow the opening 15, with the computed weekday last.
    srtc_write(0xD);
    EXPECT_EQ(read_n(15), (std::vector<int>{15, 0, 3, 5, 4, 2, 1, 8, 1, 7, 5, 9, 9, 2, 15}));
    // The high nibble of a write is ignored.
    srtc_write(0x3E);
    EXPECT_EQ(srtc.mode, SRTC_MODE_COMMAND);
}

TEST(SrtcPort, DigitsPastTheLastPositionAreIgnored) {
    srtc_reset();
    write_all({0xE, 0x0, 0, 3, 5, 4, 2, 1, 8, 1, 7, 5, 9, 9});
    const SrtcState before = srtc;
    write_all({7, 7, 7, 7, 7, 7});
    EXPECT_EQ(0, std::memcmp(srtc.digits, before.digits, sizeof before.digits));
    EXPECT_EQ(srtc.index, before.index);
    EXPECT_EQ(srtc.mode, before.mode);
    EXPECT_EQ(srtc.elapsed, before.elapsed);
    EXPECT_EQ(srtc.clock_valid, 1);
}

// Clearing also leaves the port idle, where reads give plain zeros without the 15 markers. Only
// after 0xD does the framed sequence return, now with thirteen zero digits.
TEST(SrtcPort, CommandFourClearsTheDigitsAndIdles) {
    set_clock(30, 45, 12, 18, 7, 1995);
    write_all({0xE, 0x4});
    EXPECT_EQ(srtc.clock_valid, 0);
    EXPECT_EQ(read_n(5), (std::vector<int>{0, 0, 0, 0, 0})) << "mode 3 reads 0";
    srtc_write(0xD);
    std::vector<int> expected = {15};
    expected.insert(expected.end(), 13, 0);
    expected.push_back(15);
    EXPECT_EQ(read_n(15), expected);
}

// An unknown command after 0xE ends in idle mode, and the 3 and 4 behind it are dropped. In ready
// mode the values 5, 6 and 0xF are dropped as well, since digits are stored only after 0xE, 0x0.
TEST(SrtcPort, OtherCommandsIdleAndDigitsOutsideWritingDoNothing) {
    set_clock(1, 2, 3, 4, 5, 1996);
    const SrtcState before = srtc;
    write_all({0xE, 0x7, 3, 4});
    EXPECT_EQ(srtc.mode, SRTC_MODE_IDLE);
    EXPECT_EQ(0, std::memcmp(srtc.digits, before.digits, sizeof before.digits));
    write_all({0xD, 5, 6, 0xF});
    EXPECT_EQ(srtc.mode, SRTC_MODE_READY);
    EXPECT_EQ(0, std::memcmp(srtc.digits, before.digits, sizeof before.digits));
    srtc_reset_port();
    EXPECT_EQ(srtc.index, -1);
    EXPECT_EQ(srtc.mode, SRTC_MODE_READY);
}

// Expected values follow the chip's rule, which counts every fourth year
// from 1900 as a leap year (so it is a day off for 1900 and after 28
// February 2100) and wraps before 1900.
TEST(SrtcWeekday, TheRuleAroundCenturiesAndLeapYears) {
    struct Case {
        uint32_t day, month, year, weekday;
    };
    // Weekdays count from Sunday as 0. From 28 February to 1 March 1900 the result goes from 2 to
    // 4, because the rule puts a 29 February between them.
    const Case cases[] = {
        {31, 12, 1899, 0}, {1, 1, 1900, 0},   {28, 2, 1900, 2},  {1, 3, 1900, 4},  {1, 1, 1901, 2},
        {31, 12, 1999, 5}, {1, 1, 2000, 6},   {29, 2, 2000, 2},  {1, 3, 2000, 3},  {18, 7, 1995, 2},
        {31, 12, 2099, 4}, {1, 1, 2100, 5},   {1, 3, 2100, 2},   {15, 1, 1996, 1}, {29, 2, 1996, 4},
        {15, 2, 1997, 6},  {1, 1, 2001, 1},
        // Month digits outside 1-12, 0 included, take the rule's last case.
        {5, 0, 2000, 3},   {5, 13, 2000, 3},  {5, 0, 2001, 5},   {5, 15, 1995, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(srtc_weekday(c.day, c.month, c.year), c.weekday) << c.day << "." << c.month << "." << c.year;
}

// Elapsed time is held as a negative number of seconds, and an update adds its size to the clock.
// For -90061, one second reaches midnight on 1 January 2000 and the remaining day, hour and minute
// give 01:01:00 on 2 January. INT32_MIN is 24855 days and 03:14:08, a size that has no positive
// 32-bit counterpart.
TEST(SrtcUpdate, ElapsedSecondsCarryThroughTheCalendar) {
    struct Case {
        const char* what;
        Clock from;
        int64_t elapsed;
        Clock to;
    };
    const Case cases[] = {
        {"a day", {10, 20, 5, 14, 6, 1995, 0}, -86400, {10, 20, 5, 15, 6, 1995, 4}},
        {"a month end", {0, 0, 12, 30, 4, 1996, 0}, -86400, {0, 0, 12, 1, 5, 1996, 3}},
        {"February of a leap year", {0, 0, 0, 28, 2, 1996, 0}, -86400, {0, 0, 0, 29, 2, 1996, 4}},
        {"February of another year", {0, 0, 0, 28, 2, 1997, 0}, -86400, {0, 0, 0, 1, 3, 1997, 6}},
        {"a year end", {59, 59, 23, 31, 12, 1999, 0}, -90061, {0, 1, 1, 2, 1, 2000, 0}},
        {"seconds into minutes and hours", {50, 59, 10, 1, 1, 2000, 0}, -15, {5, 0, 11, 1, 1, 2000, 6}},
        {"24855 days", {0, 0, 0, 1, 1, 2000, 0}, -int64_t(24855) * 86400, {0, 0, 0, 19, 1, 2068, 4}},
        {"the most negative count", {0, 0, 0, 1, 1, 2000, 0}, INT32_MIN, {8, 14, 3, 19, 1, 2068, 4}},
        {"month digit 0 counts as 31 days", {0, 0, 0, 31, 0, 2000, 0}, -86400, {0, 0, 0, 1, 1, 2000, 6}},
        {"a positive count adds nothing", {1, 2, 3, 4, 5, 1996, 0}, 1000, {1, 2, 3, 4, 5, 1996, 0}},
        {"only the low 32 bits count", {1, 2, 3, 4, 5, 1996, 0}, int64_t(1) << 32, {1, 2, 3, 4, 5, 1996, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_clock(c.from.second, c.from.minute, c.from.hour, c.from.day, c.from.month, c.from.year);
        srtc.digits[SRTC_WEEKDAY] = 0;
        srtc.elapsed = c.elapsed;
        srtc_update();
        const Clock t = clock_now();
        EXPECT_EQ(t.second, c.to.second);
        EXPECT_EQ(t.minute, c.to.minute);
        EXPECT_EQ(t.hour, c.to.hour);
        EXPECT_EQ(t.day, c.to.day);
        EXPECT_EQ(t.month, c.to.month);
        EXPECT_EQ(t.year, c.to.year);
        // The weekday is worked out again only when time is added, which the low 32 bits of the
        // count decide; the other rows carry no meaningful weekday.
        if (int32_t(uint32_t(c.elapsed)) < 0) {
            EXPECT_EQ(t.weekday, c.to.weekday);
        }
        // The count is used up even when it adds nothing, as in the rows with 1000 and 2^32.
        EXPECT_EQ(srtc.elapsed, 0);
    }
}

TEST(SrtcUpdate, ReadingARunningClockBringsItForward) {
    set_clock(59, 59, 23, 31, 12, 1999);
    srtc.elapsed = -1;
    EXPECT_EQ(srtc_read(), 15);
    // One second turns the date into Saturday 1 January 2000. The 10 is the hundreds digit and the
    // 6 the weekday; every digit already shows the new time, so the update came before the first
    // of them was read.
    EXPECT_EQ(read_n(13), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 10, 6}));
    // An unset clock is never moved.
    srtc_reset();
    // With the clock unset the count is neither applied nor cleared, so it stays at -100.
    srtc.elapsed = -100;
    srtc_read();
    EXPECT_EQ(srtc.digits[SRTC_SECOND_ONES], 0);
    EXPECT_EQ(srtc.elapsed, -100);
}

}  // namespace
