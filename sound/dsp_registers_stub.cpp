// DSP register-file stand-in: plain storage behind $F2/$F3, no voice engine.
#include "sound/dsp_registers.h"
#include "sound/sound_unit.h"

void apu_write_dsp(uint8_t value) {
    if (!spc.sound_ram) return;
    uint8_t r = spc.sound_ram[0xF2];
    if (r < 0x80) apu.dsp_registers[r] = value;
}

uint8_t apu_read_dsp() {
    if (!spc.sound_ram) return 0;
    return apu.dsp_registers[spc.sound_ram[0xF2] & 0x7F];
}
