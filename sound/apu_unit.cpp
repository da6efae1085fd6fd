// The sound unit's records and life cycle: start-up, reset, CONTROL writes,
// the per-line timer tick and the frame-end packing of the status.
#include <cstdlib>
#include <cstring>
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "sound/dsp_registers.h"
#include "sound/spc700.h"

// Holds the sound processor's registers in spc and the sound unit's state in apu, and takes both
// through start-up, reset and running. apu_init comes first, since it allocates the 64 KB of sound
// RAM the rest works on; apu_reset then fills that RAM and takes the entry point from the boot
// ROM. CONTROL writes latch the timer targets that the line tick counts against, and the tick
// leaves its results in RAM at 0xFD-0xFF.
SpcCpuState spc;
ApuState apu;

namespace {

constexpr int DSP_FLG = 0x6C;
constexpr int DSP_ENDX = 0x7C;
constexpr int DSP_KOF = 0x5C;
constexpr int DSP_KON = 0x4C;

// A written timer target: 0 means 256.
uint16_t timer_target(uint8_t value) { return value ? value : 256; }

}  // namespace

int apu_init() {
    // Saved ahead of the memset, which would otherwise lose the pointer to the buffer.
    uint8_t* ram = spc.sound_ram;
    std::memset(&spc, 0, sizeof spc);
    spc.cycle_unit = 21;
    spc.threaded_table = spc700_threaded_table_for(15);
    spc.boot_shadow_ptr = apu.boot_shadow;
    // Allocated once and kept: a second start-up reuses the buffer.
    spc.sound_ram = ram ? ram : static_cast<uint8_t*>(std::calloc(0x10000, 1));
    spc.direct_page = spc.sound_ram;
    spc700_set_cycle_unit(spc.cycle_unit);
    return spc.sound_ram != nullptr;
}

bool apu_ready() { return spc.sound_ram != nullptr; }

void apu_reset() {
    uint8_t* ram = spc.sound_ram;
    if (!ram) return;  // a failed start-up: there is no sound unit to reset
    // 32 bytes of 0x00 alternate with 32 of 0xFF: 0x1F gets 0x00, 0x20 gets 0xFF.
    for (int i = 0; i < 0x100; ++i) ram[i] = (i & 0x20) ? 0xFF : 0x00;
    for (int page = 1; page < 0x100; ++page) std::memcpy(ram + page * 0x100, ram, 0x100);

    std::memset(apu.output_ports, 0, sizeof apu.output_ports);
    spc.direct_page = ram;

    std::memcpy(ram + 0xFFC0, spc700_boot_rom, 64);
    std::memcpy(apu.boot_shadow, spc700_boot_rom, 64);
    spc.boot_shadow_ptr = apu.boot_shadow;

    // These are the last two bytes of the boot ROM, so its copy to 0xFFC0 has to come first.
    spc.pc = static_cast<uint16_t>(ram[0xFFFE] | ram[0xFFFF] << 8);
    spc.a = spc.y = spc.x = 0;
    spc.psw = 0;
    spc.s = 0xFF;
    // Nonzero with bit 7 clear means neither zero nor negative, which matches the cleared psw.
    spc.nz_result = 1;
    if (!settings.fast_sound_core) spc.carry_flag = spc.overflow_flag = 0;
    cpu.sound_cycles = 0;
    cpu.sound_run_mode = settings.sound_mode;

    apu.boot_rom_mapped = 1;
    for (int n = 0; n < 3; ++n) {
        apu.timer_counters[n] = 0;
        apu.timer_targets[n] = 256;  // never 0, so that the tick always ends
        apu.timer_enabled[n] = 0;
    }
    std::memset(apu.dsp_registers, 0, sizeof apu.dsp_registers);

    // The RAM fill left 0xFF here; 0x80 agrees with the mapped boot ROM and the stopped timers.
    ram[0xF1] = 0x80;

    if (spc.cycle_unit <= 0) spc.cycle_unit = 21;
    spc700_set_cycle_unit(spc.cycle_unit);

    apu.dsp_registers[DSP_FLG] = 0x60;
    apu.dsp_registers[DSP_ENDX] = 0;
    apu.dsp_registers[DSP_KOF] = 0;
    apu.dsp_registers[DSP_KON] = 0;
    apu.keyed_voices = 0;

    sound_reset(1);
}

void apu_write_control(uint8_t value) {
    uint8_t* ram = spc.sound_ram;
    for (int n = 0; n < 3; ++n) {
        const uint8_t enable = (value >> n) & 1;
        // Only a change from 0 to 1 restarts a timer and latches its target; writing 1 again
        // leaves the count running.
        if (enable && !apu.timer_enabled[n]) {
            apu.timer_counters[n] = 0;
            ram[0xFD + n] = 0;
            apu.timer_targets[n] = timer_target(ram[0xFA + n]);
        }
        apu.timer_enabled[n] = enable;
    }
    if (value & 0x10) ram[0xF4] = ram[0xF5] = 0;
    if (value & 0x20) ram[0xF6] = ram[0xF7] = 0;
    // The 64 bytes are swapped only when bit 7 changes the mapping; unmapping puts the contents of
    // boot_shadow in place.
    if ((value & 0x80) && !apu.boot_rom_mapped) {
        std::memcpy(ram + 0xFFC0, spc700_boot_rom, 64);
        apu.boot_rom_mapped = 1;
    } else if (!(value & 0x80) && apu.boot_rom_mapped) {
        apu.boot_rom_mapped = 0;
        std::memcpy(ram + 0xFFC0, apu.boot_shadow, 64);
    }
    ram[0xF1] = value;
}

void apu_tick_timers(uint32_t line) {
    uint8_t* ram = spc.sound_ram;
    if (!ram) return;
    // A target is 1-256; 0 (never stored) counts as 256 so that the loop ends.
    if (apu.timer_enabled[2]) {
        const uint16_t target = apu.timer_targets[2] ? apu.timer_targets[2] : 256;
        // Four counts a call, with the remainder carried over: at target 3, a count of 0 becomes
        // 4, which gives one output step and leaves 1.
        apu.timer_counters[2] = static_cast<uint16_t>(apu.timer_counters[2] + 4);
        while (apu.timer_counters[2] >= target) {
            apu.timer_counters[2] = static_cast<uint16_t>(apu.timer_counters[2] - target);
            ram[0xFF] = static_cast<uint8_t>((ram[0xFF] + 1) & 15);
        }
    }
    // Timers 0 and 1 advance by one, on odd lines only, so they meet the target exactly and
    // restart from 0.
    if (!(line & 1)) return;
    for (int n = 0; n < 2; ++n) {
        if (!apu.timer_enabled[n]) continue;
        const uint16_t target = apu.timer_targets[n] ? apu.timer_targets[n] : 256;
        apu.timer_counters[n] = static_cast<uint16_t>(apu.timer_counters[n] + 1);
        if (apu.timer_counters[n] >= target) {
            apu.timer_counters[n] = 0;
            ram[0xFD + n] = static_cast<uint8_t>((ram[0xFD + n] + 1) & 15);
        }
    }
}

void spc700_select_threaded_table() { spc.threaded_table = spc700_threaded_table_for(spc.cycle_unit); }

void spc700_adopt_flag_form() {
    // The fast core keeps carry and overflow in psw itself and needs no split.
    if (settings.fast_sound_core) return;
    spc.carry_flag = spc.psw & 0x01;
    spc.overflow_flag = spc.psw & 0x40;
}

void spc700_pack_status() {
    // A nz_result of 0 gives 0x02 (zero), 0x80 gives 0x80 (negative) and 0x01 gives neither.
    const uint8_t nz = static_cast<uint8_t>((spc.nz_result ? 0 : 0x02) | (spc.nz_result & 0x80));
    if (settings.fast_sound_core)
        spc.psw = static_cast<uint8_t>((spc.psw & 0x7D) | nz);
    else
        spc.psw = static_cast<uint8_t>((spc.psw & 0x3C) | (spc.carry_flag ? 0x01 : 0) | (spc.overflow_flag ? 0x40 : 0) | nz);
}
