// The S-RTC's port: reads of $2800 deliver 15, the thirteen digits, then 15
// again; writes of $2801 carry commands and the digits of a new time.
#include "coproc/srtc/srtc.h"
#include <cstring>

// Runs the clock's one-nibble port as a small state machine over the shared srtc state. A write
// picks the mode: 0xE arms a command, command 0 opens the entry of a new time, and 0xD goes back
// to reading. Reads walk srtc.index from -1 through the digits and back to -1. A running clock is
// brought up to date only at the start of a walk, so the digits of one walk belong to the same
// moment.
SrtcState srtc;

namespace {

bool clock_runs() { return srtc.clock_valid && !srtc.clock_unset; }

void write_time_digit(uint8_t digit) {
    // Positions past the digits belong to no digit: such writes are dropped.
    if (srtc.index < 0 || srtc.index >= SRTC_DIGITS) return;
    srtc.digits[srtc.index] = digit;
    srtc.index = static_cast<int8_t>(srtc.index + 1);
    // Digit 11 has just been stored, so the weekday is worked out here instead of being awaited as
    // a thirteenth digit.
    if (srtc.index == SRTC_WEEKDAY) {
        // The year's hundreds digit completes the time: the weekday follows from it.
        srtc.elapsed = 0;
        const uint32_t day = srtc.digits[SRTC_DAY_ONES] + 10u * srtc.digits[SRTC_DAY_TENS];
        // Digits 5, 9 and 9 (ones, tens, hundreds) give 1000 + 900 + 90 + 5 = 1995.
        const uint32_t year = 1000u + 100u * srtc.digits[SRTC_YEAR_HUNDREDS] + 10u * srtc.digits[SRTC_YEAR_TENS] +
                              srtc.digits[SRTC_YEAR_ONES];
        srtc.digits[SRTC_WEEKDAY] = srtc_weekday(day, srtc.digits[SRTC_MONTH], year);
        srtc.index = SRTC_DIGITS;
        srtc.clock_unset = 0;
        srtc.clock_valid = 1;
    }
}

void run_command(uint8_t command) {
    if (command == 0) {
        // With clock_valid at 0 neither a read nor a save advances the digits, so a half-entered
        // time stays as written.
        srtc.clock_valid = 0;
        srtc.index = 0;
        srtc.mode = SRTC_MODE_WRITING;
    } else if (command == 4) {
        srtc.clock_valid = 0;
        std::memset(srtc.digits, 0, sizeof srtc.digits);
        srtc.index = -1;
        srtc.mode = SRTC_MODE_IDLE;
    } else {
        srtc.mode = SRTC_MODE_IDLE;
    }
}

}  // namespace

uint8_t srtc_read() {
    if (srtc.mode != SRTC_MODE_READY) return 0;
    if (srtc.index < 0) {
        if (clock_runs()) srtc_update();
        srtc.index = 0;
        return 15;
    }
    if (srtc.index < SRTC_DIGITS) {
        const uint8_t digit = srtc.digits[srtc.index];
        srtc.index = static_cast<int8_t>(srtc.index + 1);
        return digit;
    }
    srtc.index = -1;
    return 15;
}

void srtc_write(uint8_t value) {
    const uint8_t d = value & 0x0F;
    switch (d) {
    case 0xD:
        srtc.mode = SRTC_MODE_READY;
        srtc.index = -1;
        break;
    case 0xE:
        srtc.mode = SRTC_MODE_COMMAND;
        break;
    case 0xF:
        break;
    default:
        // 0xD to 0xF are handled above, so a digit here is at most 12.
        if (srtc.mode == SRTC_MODE_WRITING) write_time_digit(d);
        else if (srtc.mode == SRTC_MODE_COMMAND) run_command(d);
        break;
    }
}

void srtc_reset() {
    std::memset(&srtc, 0, sizeof srtc);
    srtc.clock_unset = 1;
    srtc.clock_valid = 0;
    srtc.index = -1;
    srtc.mode = SRTC_MODE_READY;
    srtc.elapsed = 0;
}

void srtc_reset_port() {
    srtc.index = -1;
    srtc.mode = SRTC_MODE_READY;
}
