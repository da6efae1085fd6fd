// The time tables in milliseconds and noise clocks in hertz, and
// sound_set_playback_rate, which turns them into per-output-sample steps.
#include "sound/rate_tables.h"
#include "sound/dsp_register_map.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"

// Turns a playback rate into fixed-point steps with 65536 as one whole unit, so the mixer can
// advance envelopes and voices by plain addition per output sample. A rate change stores the rate
// and pitch factor, refills the envelope tables from the times below, reapplies the echo delay and
// finally recomputes the voice steps. The tables hold zeros until the first nonzero rate arrives.
const int32_t attack_times_ms[16] = {4100, 2600, 1500, 1000, 640, 380, 260, 160, 96, 64, 40, 24, 16, 10, 6, 1};
const int32_t decay_times_ms[8] = {1200, 740, 440, 290, 180, 110, 74, 37};
const int32_t sustain_times_ms[32] = {-1,   38000, 28000, 24000, 19000, 14000, 12000, 9400, 7100, 5900, 4700,
                                      3500, 2900,  2400,  1800,  1500,  1200,  880,   740,  590,  440,  370,
                                      290,  220,   180,   150,   110,   92,    74,    55,   37,   18};
const int32_t gain_times_ms[32] = {-1,  4100, 3100, 2600, 2000, 1500, 1300, 1000, 770, 640, 510,
                                   380, 320,  260,  190,  160,  130,  96,   80,   64,  48,  40,
                                   32,  24,   20,   16,   12,   10,   8,    6,    4,   2};
const int32_t decrease_times_ms[32] = {-1,   38000, 28000, 24000, 19000, 14000, 12000, 9400, 7100, 5900, 4700,
                                       3500, 2900,  2400,  1800,  1500,  1200,  880,   740,  590,  440,  370,
                                       290,  220,   180,   150,   110,   92,    74,    55,   37,   18};
const int32_t noise_rates[32] = {0,   16,   21,   25,   31,   42,   50,   63,   84,   100,   125,
                                 167, 200,  250,  333,  400,  500,  667,  800,  1000, 1300,  1600,
                                 2000, 2700, 3200, 4000, 5300, 6400, 8000, 10700, 16000, 32000};
const float output_rates[3] = {22050.0f, 32000.0f, 44100.0f};

uint32_t attack_table[16][RATE_COLUMNS];
uint32_t decay_table[8][RATE_COLUMNS];
uint32_t sustain_table[32][RATE_COLUMNS];
uint32_t gain_increase_table[32][RATE_COLUMNS];
uint32_t gain_decrease_table[32][RATE_COLUMNS];
uint32_t release_row[RATE_COLUMNS];

namespace {

// Numerators per column: ticks x 1000 x 65536 (the envelope counter ticks
// each time it passes 0xFFFF).
constexpr uint64_t LINEAR_TICKS = 64000ull * 65536;       // 2 levels per tick: 0 to 128
// 619 such ticks leave about 8.9% of the starting level, so the table time covers that fall and
// not a fall to zero.
constexpr uint64_t EXPONENTIAL_TICKS = 619000ull * 65536;  // x255/256 per tick
constexpr uint64_t RELEASE_TICKS = 128000ull * 65536;
constexpr uint64_t DIRECT_TICKS = 1000ull * 65536;
constexpr uint64_t BENT_TICKS = 55000ull * 65536;

// Indexed by the same column number as a table row, so the order here must match what readers of
// the rows expect. Column 0 yields step 0 at any rate.
constexpr uint64_t column_numerators[RATE_COLUMNS] = {
    0, LINEAR_TICKS, EXPONENTIAL_TICKS, EXPONENTIAL_TICKS, RELEASE_TICKS,
    DIRECT_TICKS, LINEAR_TICKS, BENT_TICKS, LINEAR_TICKS, EXPONENTIAL_TICKS,
};

// Rows is deduced from the table alone; times must point to at least that many entries.
template <int Rows>
void fill_table(uint32_t (&table)[Rows][RATE_COLUMNS], const int32_t* times, uint32_t rate, bool halve) {
    for (int r = 0; r < Rows; ++r) {
        uint32_t t = static_cast<uint32_t>(times[r]);
        if (halve) t >>= 1;  // unsigned: -1 becomes 0x7FFFFFFF
        fill_rate_row(table[r], static_cast<int32_t>(t), rate);
    }
}

}  // namespace

// A zero divisor gives a row of zeros. For t = -1 at 32000 Hz the divisor is 4294935296: linear
// columns become 0, exponential ones 9, or one tick in about 7282 samples. The longest time, 38000
// ms, fits 32 bits up to a rate of 113025.
void fill_rate_row(uint32_t row[RATE_COLUMNS], int32_t t, uint32_t rate) {
    // d wraps in 32 bits: t = -1 gives 2^32 - rate.
    const uint32_t d = static_cast<uint32_t>(t) * rate;
    for (int c = 0; c < RATE_COLUMNS; ++c)
        row[c] = d ? static_cast<uint32_t>(column_numerators[c] / d) : 0;
}

uint32_t sound_voice_step(const SoundVoice& voice) {
    const uint32_t f = voice.noise
                           ? static_cast<uint32_t>(noise_rates[flg_noise_clock(apu.dsp_registers[DSP_FLG])])
                           : voice.frequency;
    // The factor is 2^27 / rate, so the shift leaves f x 65536 / rate, slightly low from
    // truncation: 32000 Hz played at 32000 gives 4194 x 32000 >> 11 = 65531.
    return (sound_settings.pitch_factor * f) >> 11;
}

// Rate 0 would divide by zero, so it leaves the pitch factor, tables and voice steps as they were.
void sound_set_playback_rate(uint32_t rate) {
    sound_settings.playback_rate = rate;
    if (rate) {
        sound_settings.pitch_factor = (1u << 27) / rate;
        fill_table(attack_table, attack_times_ms, rate, false);
        fill_table(decay_table, decay_times_ms, rate, false);
        fill_table(sustain_table, sustain_times_ms, rate, false);
        fill_table(gain_increase_table, gain_times_ms, rate, false);
        fill_table(gain_decrease_table, decrease_times_ms, rate, true);
        // 8 ms at 32000 Hz is 256 samples; the release column becomes 32768, a tick every second
        // sample, 128 in all.
        fill_rate_row(release_row, 8, rate);
    }
    sound_set_echo_delay(apu.dsp_registers[DSP_EDL] & 0x0F);
    if (rate)
        for (SoundVoice& voice : sound_state.voices) voice.step = sound_voice_step(voice);
}
