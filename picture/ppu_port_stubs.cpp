// Placeholder picture-unit ports until the register dispatch exists.
#include "picture/picture.h"
#include "picture/sound_port_random.h"
#include "core/memory_map.h"
#include <cstring>

// Defines the picture unit's shared state and tables and gives its ports a minimal form: writes
// land in register_file, reads return what is there, and most renderer hooks do nothing.
PpuState ppu;
PpuRenderState ppu_render;
RenderState render_state;
PpuWriteQueue ppu_write_queue;
LineScrollRow LineScrollTable[PICTURE_LINES];
LineMatrixRow LineMatrixTable[PICTURE_LINES];
uint32_t DirectColourTable[8][256];
const uint8_t brightness_table[16][32] = {};
SoundPortRandom sound_port_random = {1};

void reset_ppu() {
    std::memset(&ppu, 0, sizeof ppu);
    // Must follow the memset, which would otherwise leave the height at zero.
    ppu.screen_height = 224;
}
uint8_t read_ppu_port(uint16_t address) {
    // Bit 15 of the address is ignored, and a null register_file reads as 0.
    return register_file ? register_file[address & 0x7FFF] : 0;
}
void write_ppu_port(uint8_t value, uint16_t address) {
    if (register_file) register_file[address & 0x7FFF] = value;
}
void compute_clip_windows() {}
void compute_layer_clip(int, int, int, ClipRecord&) {}
void append_ppu_write(uint8_t, uint32_t) {}
// Queued records are discarded by zeroing the count; none is applied.
void apply_all_queued_ppu_writes() { ppu_write_queue.count = 0; }
void apply_queued_ppu_write(PpuWriteRecord*) {}
int queued_ppu_write_changes_state(const PpuWriteRecord*) { return 0; }
void rebuild_output_palette() {}
void rebuild_palette_entry(int) {}
void build_direct_colour_table() {}
void fill_colour_maths_tables(uint16_t*, uint16_t*, uint16_t*) {}
int colour_tables_ready() { return 1; }
void seed_sound_port_random(uint32_t) {}
uint32_t next_sound_port_random() { return 0; }
