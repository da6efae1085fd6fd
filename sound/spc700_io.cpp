// The register side of the sound processor's access rules: $F0-$FF on page 0
// (CONTROL, the DSP ports, the four ports towards the main processor, the
// timers) and writes beneath the boot ROM at $FFC0-$FFFF.
#include "sound/dsp_registers.h"
#include "sound/spc700.h"

bool spc700_flat_memory = false;

namespace {

using IoWriter = void (*)(uint8_t value, uint16_t address);

void write_control(uint8_t value, uint16_t) { apu_write_control(value); }
void write_dsp_data(uint8_t value, uint16_t) { apu_write_dsp(value); }

const IoWriter io_writers[16] = {
    spc700_threaded_io_write,  // F0 test
    write_control,             // F1 CONTROL
    spc700_threaded_io_write,  // F2 DSP address
    write_dsp_data,            // F3 DSP data
    spc700_threaded_io_write,  // F4 port 0
    spc700_threaded_io_write,  // F5 port 1
    spc700_threaded_io_write,  // F6 port 2
    spc700_threaded_io_write,  // F7 port 3
    spc700_threaded_io_write,  // F8 RAM
    spc700_threaded_io_write,  // F9 RAM
    spc700_threaded_io_write,  // FA timer 0 target
    spc700_threaded_io_write,  // FB timer 1 target
    spc700_threaded_io_write,  // FC timer 2 target
    spc700_threaded_io_write,  // FD timer 0 output
    spc700_threaded_io_write,  // FE timer 1 output
    spc700_threaded_io_write,  // FF timer 2 output
};

}  // namespace

uint8_t spc700_io_read(uint8_t address) {
    uint8_t* ram = spc.sound_ram;
    if (spc700_flat_memory) return ram[address];
    if (address == 0xF3) return apu_read_dsp();
    const uint8_t value = ram[address];
    if (address >= 0xFD) ram[address] = 0;  // reading a timer output clears it
    return value;
}

void spc700_io_write(uint8_t value, uint8_t address) {
    if (spc700_flat_memory) {
        spc.sound_ram[address] = value;
        return;
    }
    io_writers[address & 15](value, address);
}

void spc700_threaded_io_write(uint8_t value, uint16_t address) {
    const unsigned reg = address & 0xFF;
    if (reg >= 0xF4 && reg <= 0xF7) {
        // The sound side's port bytes go to the main processor; sound RAM
        // keeps the main processor's last write.
        apu.output_ports[reg - 0xF4] = value;
    } else if (reg < 0xFD) {
        spc.sound_ram[reg] = value;
        if (reg >= 0xFA) apu.timer_targets[reg - 0xFA] = value ? value : 256;
    }
}

void spc700_threaded_boot_write(uint8_t value, uint16_t address) {
    const unsigned index = (address - 0xFFC0u) & 63;
    if (spc700_flat_memory) {
        spc.sound_ram[0xFFC0 + index] = value;
        return;
    }
    apu.boot_shadow[index] = value;
    if (!apu.boot_rom_mapped) spc.sound_ram[0xFFC0 + index] = value;
}
