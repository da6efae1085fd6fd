// The S-RTC clock: its digits and port state, the $2800/$2801 port, and the
// 25-byte state kept behind the battery RAM. It never reads the host's
// clock; the digits hold what the game set.
#pragma once
#include <cstdint>

constexpr int SRTC_DIGITS = 13;

// Digit positions: seconds, minutes, hours and day (ones then tens each),
// the month (1-12), the year's ones, tens and hundreds above 1000 (9 = 19xx,
// 10 = 20xx), the weekday (0 = Sunday).
enum SrtcDigit {
    SRTC_SECOND_ONES = 0,
    SRTC_SECOND_TENS,
    SRTC_MINUTE_ONES,
    SRTC_MINUTE_TENS,
    SRTC_HOUR_ONES,
    SRTC_HOUR_TENS,
    SRTC_DAY_ONES,
    SRTC_DAY_TENS,
    SRTC_MONTH,
    SRTC_YEAR_ONES,
    SRTC_YEAR_TENS,
    SRTC_YEAR_HUNDREDS,
    SRTC_WEEKDAY,
};

enum SrtcMode : uint8_t {
    SRTC_MODE_READY = 0,    // reads deliver the digits
    SRTC_MODE_WRITING = 1,  // digits are being set
    SRTC_MODE_COMMAND = 2,  // a command digit follows
    SRTC_MODE_IDLE = 3,
};

struct SrtcState {
    uint8_t clock_unset;   // 1 after a reset, 0 once the game set the clock
    uint8_t clock_valid;   // 1 once the twelfth digit of a new time is written
    uint8_t digits[SRTC_DIGITS];
    int8_t index;          // next digit to read or write; -1 = none
    uint8_t mode;          // SrtcMode
    int64_t elapsed;       // seconds still to add, negative; the low 32 bits count
};

extern SrtcState srtc;

// Bytes of the state behind the battery RAM.
constexpr uint32_t SRTC_TAIL_BYTES = 25;

uint8_t srtc_read();
void srtc_write(uint8_t value);
// Clears the whole state to an unset clock.
void srtc_reset();
// Forgets the port position only.
void srtc_reset_port();
// Brings the digits forward by the pending elapsed seconds.
void srtc_update();
// The weekday digit for a day, month (1-12; others as a month past 12) and full year.
uint8_t srtc_weekday(uint32_t day, uint32_t month, uint32_t year);
// The state behind the battery RAM (at its size; at 0 without battery RAM),
// when the cartridge has the clock and the buffer has room for it.
void srtc_save_to_sram();
void srtc_load_from_sram();
