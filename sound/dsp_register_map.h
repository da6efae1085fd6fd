// Addresses of the DSP registers in ApuState.dsp_registers: voice x owns
// x0-x9 and xF; the global registers sit in columns C and D.
#pragma once
#include <cstdint>

// Names the DSP registers and unpacks their bit fields, so that the register handlers and the
// mixer need no bare addresses or masks. The per-voice constants are only column numbers and
// become addresses through dsp_voice_register; the global ones are full addresses already.
// Everything here is constexpr and holds no state.
constexpr uint8_t DSP_VOLL = 0x0;
constexpr uint8_t DSP_VOLR = 0x1;
constexpr uint8_t DSP_PITCHL = 0x2;
constexpr uint8_t DSP_PITCHH = 0x3;
constexpr uint8_t DSP_SRCN = 0x4;
constexpr uint8_t DSP_ADSR1 = 0x5;
constexpr uint8_t DSP_ADSR2 = 0x6;
constexpr uint8_t DSP_GAIN = 0x7;
constexpr uint8_t DSP_ENVX = 0x8;
constexpr uint8_t DSP_OUTX = 0x9;

constexpr uint8_t DSP_MVOLL = 0x0C;
constexpr uint8_t DSP_MVOLR = 0x1C;
constexpr uint8_t DSP_EVOLL = 0x2C;
constexpr uint8_t DSP_EVOLR = 0x3C;
constexpr uint8_t DSP_KON = 0x4C;
constexpr uint8_t DSP_KOF = 0x5C;
constexpr uint8_t DSP_FLG = 0x6C;
constexpr uint8_t DSP_ENDX = 0x7C;
constexpr uint8_t DSP_EFB = 0x0D;
constexpr uint8_t DSP_PMON = 0x2D;
constexpr uint8_t DSP_NON = 0x3D;
constexpr uint8_t DSP_EON = 0x4D;
constexpr uint8_t DSP_DIR = 0x5D;
constexpr uint8_t DSP_ESA = 0x6D;
constexpr uint8_t DSP_EDL = 0x7D;
constexpr uint8_t DSP_FIR = 0x0F;  // coefficient n at n x 16 + 0x0F

// v has to be 0-7 to stay within 0x00-0x7F; voice 3 with DSP_ADSR1 gives 0x35.
constexpr uint8_t dsp_voice_register(int v, uint8_t reg) { return static_cast<uint8_t>(v * 16 + reg); }
// Bit 7 is masked off, so any address yields a usable voice index.
constexpr int dsp_register_voice(uint8_t address) { return (address >> 4) & 7; }

// FLG fields.
constexpr bool flg_soft_reset(uint8_t flg) { return (flg & 0x80) != 0; }
constexpr uint8_t flg_mute(uint8_t flg) { return (flg >> 6) & 1; }
// The bit disables the writes, so clear means enabled.
constexpr bool flg_echo_writes_enabled(uint8_t flg) { return (flg & 0x20) == 0; }
// Ranges over 0-31 and serves as the index into noise_rates.
constexpr uint8_t flg_noise_clock(uint8_t flg) { return flg & 0x1F; }

// ADSR and GAIN fields.
constexpr bool adsr1_enabled(uint8_t adsr1) { return (adsr1 & 0x80) != 0; }
constexpr uint8_t adsr1_attack_rate(uint8_t adsr1) { return adsr1 & 0x0F; }
constexpr uint8_t adsr1_decay_rate(uint8_t adsr1) { return (adsr1 >> 4) & 7; }
// Ranges over 1-8: 0x40 gives 3 and 0xE0 gives 8.
constexpr uint32_t adsr2_sustain_level(uint8_t adsr2) { return (adsr2 >> 5) + 1u; }  // SL + 1
constexpr uint8_t adsr2_sustain_rate(uint8_t adsr2) { return adsr2 & 0x1F; }
constexpr bool gain_custom(uint8_t gain) { return (gain & 0x80) != 0; }
constexpr bool gain_increase(uint8_t gain) { return (gain & 0x40) != 0; }
constexpr bool gain_bent_or_exponential(uint8_t gain) { return (gain & 0x20) != 0; }
constexpr uint8_t gain_rate(uint8_t gain) { return gain & 0x1F; }
