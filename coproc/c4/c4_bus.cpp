// The C4 as the bus sees it: reset, the $6000-$7FFF window with its two
// trigger registers, and the ROM-to-RAM DMA.
#include "coproc/c4/c4.h"
#include "coproc/c4/c4_state.h"

C4State c4_state;

namespace {

// Source, destination and length are the game's own values: the copy stops
// at the end of the image and at the end of C4 RAM, whichever comes first.
void run_dma() {
    const uint32_t source = c4_lorom_offset(c4_u24(0x7F40));
    const uint32_t length = c4_word(0x7F43);
    const uint32_t dest = c4_word(0x7F45) & (C4_RAM_SIZE - 1);
    if (source >= memory.image_size) return;
    uint32_t count = length;
    if (count > memory.image_size - source) count = memory.image_size - source;
    if (count > C4_RAM_SIZE - dest) count = C4_RAM_SIZE - dest;
    // C4 RAM lies inside the image buffer, so a large image can overlap it:
    // copy in the direction that reads every source byte before it is overwritten.
    const uint8_t* from = memory.rom + source;
    if (from < &c4_ram_at(dest)) {
        for (uint32_t i = count; i-- > 0;) c4_ram_at(dest + i) = from[i];
    } else {
        for (uint32_t i = 0; i < count; ++i) c4_ram_at(dest + i) = from[i];
    }
}

}  // namespace

void c4_reset() {
    for (uint32_t a = 0; a < C4_RAM_SIZE; ++a) c4_ram_at(a) = 0;
}

uint8_t c4_read(uint16_t address) {
    if (address == 0x7F5E) return 0;
    return c4_ram_at(address);
}

void c4_write(uint8_t value, uint16_t address) {
    c4_ram_at(address) = value;
    if (address == 0x7F4F)
        c4_run_command(value);
    else if (address == 0x7F47)
        run_dma();
}
