// The sound unit as the rest of the system sees it: SpcCpuState, ApuState,
// SoundSettings and the entry points that the core and the front-end call.
#pragma once
#include <cstdint>

struct SpcThreadedTable;

struct SpcCpuState {
    uint8_t* direct_page;  // sound_ram, or sound_ram + 0x100 while PSW bit P is set
    uint32_t operand_address;
    uint8_t carry_flag;     // interpreter flag form: C as 0/1
    uint8_t overflow_flag;  // interpreter flag form: V as zero/non-zero
    uint8_t bit_scratch;
    int32_t cycle_unit;  // master cycles per sound-processor cycle; 0 counts as 21
    int32_t branch_cycles;
    const SpcThreadedTable* threaded_table;
    // The program counter as a 16-bit offset into sound_ram, so that it wraps
    // at $FFFF instead of running past the buffer.
    uint16_t pc;
    uint8_t a;
    uint8_t y;
    uint8_t psw;
    uint8_t nz_result;  // N is bit 7, Z is "this byte is 0"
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
    uint8_t boot_shadow[64];  // the RAM beneath the boot ROM at $FFC0-$FFFF
    uint16_t timer_counters[3];
    uint16_t timer_targets[3];  // 1-256
    uint8_t timer_enabled[3];
};

// Set by the front-end before each run (FLG bit 6 also sets and clears mute);
// the voice engine reads it.
struct SoundSettings {
    uint32_t playback_rate;  // output rate in Hz, 0 until set
    uint8_t stereo;          // 1: interleaved left/right output
    uint8_t mute;            // 1: the mixer writes silence
    uint32_t noise_lfsr;     // noise generator shared by all noise voices
    uint32_t pitch_factor;   // 2^27 / playback_rate
};

extern SpcCpuState spc;
extern ApuState apu;
extern SoundSettings sound_settings;

// Allocates the sound RAM; 0 when that fails (the unit then stays unusable
// and apu_ready() reports it).
int apu_init();
bool apu_ready();
void apu_reset();
// A sound-processor write of CONTROL ($F1).
void apu_write_control(uint8_t value);
void sound_init();
void sound_reset(int full);
// Mixes one frame: count signed 16-bit values (samples in mono, left/right
// pairs x 2 in stereo) at buffer + offset.
void sound_mix(int16_t* buffer, int count, int offset);
void sound_mix_samples(int16_t* buffer, int count);
// Re-derives every rate-dependent table and step for the output rate.
void sound_set_playback_rate(uint32_t rate);
// Sets mono or stereo output; a change re-derives the volumes from the
// register file, since mono averages the left and right registers.
void sound_set_stereo(uint8_t stereo);

// Catch the sound processor up on the master-cycle clock: to just past target
// (the per-instruction, per-line and DMA form), or to target or past it (WAI,
// idle-loop skip and WDM, which jump ahead to the next event; the table-driven
// core then always runs at least one instruction).
void apu_catch_up(int32_t target);
void apu_catch_up_below(int32_t target);
// Line-end timer tick; line is the new line number.
void apu_tick_timers(uint32_t line);
// Choose the threaded core's dispatch table for the game's cycle unit.
void spc700_select_threaded_table();
// Bring the flag form in line with the core chosen for the coming run: the
// interpreter takes C and V from the packed status.
void spc700_adopt_flag_form();
// Pack the live flag form into psw (end of every frame).
void spc700_pack_status();
