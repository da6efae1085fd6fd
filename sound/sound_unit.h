// The sound unit as the rest of the system sees it: SpcCpuState, ApuState,
// SoundSettings and the entry points that the core and the front-end call.
#pragma once
#include <cstdint>

using SpcHandler = void (*)();

struct SpcCpuState {
    uint8_t* direct_page;
    uint32_t operand_address;
    uint8_t carry_flag;
    uint8_t overflow_flag;
    uint8_t bit_scratch;
    int32_t cycle_unit;
    int32_t branch_cycles;
    const SpcHandler* threaded_table;
    uint8_t* pc;
    uint8_t a;
    uint8_t y;
    uint8_t psw;
    uint8_t nz_result;
    uint8_t x;
    uint8_t s;
    uint8_t* sound_ram;
    uint8_t* boot_shadow_ptr;
};

struct ApuState {
    uint8_t boot_rom_mapped;
    uint8_t keyed_voices;
    uint8_t output_ports[4];
    uint8_t dsp_registers[128];
    uint8_t boot_shadow[64];
    uint16_t timer_counters[3];
    uint16_t timer_targets[3];
    uint8_t timer_enabled[3];
};

struct SoundSettings {
    uint32_t playback_rate;
    uint8_t stereo;
    uint8_t mute;
};

extern SpcCpuState spc;
extern ApuState apu;
extern SoundSettings sound_settings;

int apu_init();
void apu_reset();
void sound_init();
void sound_reset(int full);
void sound_mix_samples(int16_t* buffer, int count);
void sound_set_playback_rate(uint32_t rate);

// Catch the sound processor up on the master-cycle clock: to just past target
// (the per-instruction, per-line and DMA form), or while it is below target
// (WAI, idle-loop skip and WDM, which jump ahead to the next event).
void apu_catch_up(int32_t target);
void apu_catch_up_below(int32_t target);
// Line-end timer tick; line is the new line number.
void apu_tick_timers(uint32_t line);
// Choose the threaded core's dispatch table for the game's cycle unit.
void spc700_select_threaded_table();
// Pack the live flag form into psw (end of every frame).
void spc700_pack_status();
