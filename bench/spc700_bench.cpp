// Sound-processor speed: a tight loop of ordinary instructions caught up a
// scan line at a time, as the frame loop does, by each core. Prints
// instructions per second of host time for both and their ratio.
#include <chrono>
#include <cstdio>
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "sound/spc700.h"

namespace {

// MOV A,#1 (2) / ADC A,$10 (3) / MOV $11,A (4) / INC X (2) /
// MOV A,!$0300+X (5) / BRA loop (4): 6 instructions in 20 cycles.
const uint8_t loop_program[] = {0xE8, 0x01, 0x84, 0x10, 0xC4, 0x11, 0x3D, 0xF5, 0x00, 0x03, 0x2F, 0xF4};
constexpr int LOOP_INSTRUCTIONS = 6;
constexpr int LOOP_CYCLES = 20;
constexpr int32_t LINE = 1368;

double run_core(uint8_t fast, int32_t unit, long lines) {
    settings.fast_sound_core = fast;
    spc.cycle_unit = unit;
    apu_reset();
    spc700_select_threaded_table();
    for (unsigned i = 0; i < sizeof loop_program; ++i) spc.sound_ram[0x0200 + i] = loop_program[i];
    spc.pc = 0x0200;
    cpu.sound_run_mode = 1;
    cpu.sound_cycles = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long line = 0; line < lines; ++line) {
        apu_catch_up(LINE);
        cpu.sound_cycles -= LINE;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double master_cycles = double(lines) * LINE + cpu.sound_cycles;
    const double instructions = master_cycles / (double(LOOP_CYCLES) * unit) * LOOP_INSTRUCTIONS;
    return instructions / seconds;
}

}  // namespace

int main() {
    if (!apu_init()) {
        std::printf("sound RAM could not be allocated\n");
        return 1;
    }
    settings.sound_mode = 1;
    const long lines = 2000000;
    run_core(0, 21, lines / 10);  // warm-up
    const double interpreter = run_core(0, 21, lines);
    const double threaded = run_core(1, 21, lines);
    std::printf("interpreter: %.1f million sound-processor instructions per second\n", interpreter / 1e6);
    std::printf("threaded:    %.1f million sound-processor instructions per second\n", threaded / 1e6);
    std::printf("threaded / interpreter: %.2f\n", threaded / interpreter);
    return 0;
}
