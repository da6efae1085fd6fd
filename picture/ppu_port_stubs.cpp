// Placeholder picture-unit ports until the register dispatch exists.
#include "picture/picture.h"
#include "picture/ppu_state.h"
#include "core/memory_map.h"
#include <cstring>

PpuState ppu;
PpuRenderState ppu_render;
RenderState render_state;

void reset_ppu() {
    std::memset(&ppu, 0, sizeof ppu);
    ppu.screen_height = 224;
}
uint8_t read_ppu_port(uint16_t address) {
    return register_file ? register_file[address & 0x7FFF] : 0;
}
void write_ppu_port(uint8_t value, uint16_t address) {
    if (register_file) register_file[address & 0x7FFF] = value;
}
