// Choice of the routine that receives DMA bytes for one B register: the
// memory data ports are reached directly, without the page's dispatch.
#include "core/dma_b_bus.h"
#include "core/memory_map.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"

namespace {

// The direct video-RAM path writes the memory only; the register-file byte
// of the port keeps what the processor last wrote there.
void write_vram_low_direct(uint8_t value, uint16_t address) {
    const uint8_t kept = register_file[address];
    write_vram_data_low(value, address);
    register_file[address] = kept;
}

void write_vram_high_direct(uint8_t value, uint16_t address) {
    const uint8_t kept = register_file[address];
    write_vram_data_high(value, address);
    register_file[address] = kept;
}

}  // namespace

bool dma_uses_direct_ports(uint8_t mode, uint8_t b_address) {
    switch (mode & 7) {
    case 0:
    case 2:
    case 6: return true;
    case 1:
    case 5: return b_address == 0x18;
    default: return false;
    }
}

BBusWrite b_bus_writer(uint16_t address, bool direct) {
    if (!direct) return write_ppu_port;
    switch (address) {
    case 0x2104: return write_oam_data;
    case 0x2118: return write_vram_low_direct;
    case 0x2119: return write_vram_high_direct;
    case 0x2122: return write_cgram_data;
    case 0x2180: return write_wram_data;
    default: return write_ppu_port;
    }
}
