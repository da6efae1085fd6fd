// Choice of the routine that receives DMA bytes for one B register: the
// memory data ports are reached directly, without the page's dispatch.
#include "core/dma_b_bus.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"

BBusWrite b_bus_writer(uint16_t address) {
    switch (address) {
    case 0x2104: return write_oam_data;
    case 0x2118: return write_vram_data_low;
    case 0x2119: return write_vram_data_high;
    case 0x2122: return write_cgram_data;
    case 0x2180: return write_wram_data;
    default: return write_ppu_port;
    }
}
