// The envelope and noise time tables and the step tables derived from them
// for the output rate: one row per time, one column per envelope state.
#pragma once
#include <cstdint>

constexpr int RATE_COLUMNS = 10;

extern const int32_t attack_times_ms[16];
extern const int32_t decay_times_ms[8];
extern const int32_t sustain_times_ms[32];
extern const int32_t gain_times_ms[32];
extern const int32_t decrease_times_ms[32];
extern const int32_t noise_rates[32];
extern const float output_rates[3];

extern uint32_t attack_table[16][RATE_COLUMNS];
extern uint32_t decay_table[8][RATE_COLUMNS];
extern uint32_t sustain_table[32][RATE_COLUMNS];
extern uint32_t gain_increase_table[32][RATE_COLUMNS];
extern uint32_t gain_decrease_table[32][RATE_COLUMNS];
extern uint32_t release_row[RATE_COLUMNS];

// One row of steps for a time of t ms at rate Hz (t = -1 wraps like the others).
void fill_rate_row(uint32_t row[RATE_COLUMNS], int32_t t, uint32_t rate);
