// Sound-processor stand-in: the state records, the ports and the timers, with
// a sound processor that does not execute; enough for games that run with sound off.
#include "sound/sound_unit.h"
#include "core/cpu_state.h"
#include <cstdlib>
#include <cstring>

SpcCpuState spc;
ApuState apu;

int apu_init() {
    std::memset(&spc, 0, sizeof spc);
    spc.boot_shadow_ptr = apu.boot_shadow;
    if (!spc.sound_ram) spc.sound_ram = static_cast<uint8_t*>(std::calloc(0x10000, 1));
    return spc.sound_ram != nullptr;
}

void apu_reset() {
    std::memset(&apu, 0, sizeof apu);
    apu.boot_rom_mapped = 1;
    if (spc.sound_ram) std::memset(spc.sound_ram, 0, 0x10000);
    spc.branch_cycles = 2 * spc.cycle_unit;
}

void apu_catch_up(int32_t target) {
    if (cpu.sound_cycles <= target) cpu.sound_cycles = target + 1;
}

void apu_catch_up_below(int32_t target) {
    if (cpu.sound_cycles < target) cpu.sound_cycles = target;
}

void apu_tick_timers(uint32_t) {}

void spc700_select_threaded_table() {}

void spc700_pack_status() {}
