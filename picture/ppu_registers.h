// The register handlers of $2100-$2190 and the three tables that reach them:
// one write table per drawing mode (direct, queued) and the read table.
#pragma once
#include <array>
#include <cstdint>
#include "core/memory_map.h"
#include "picture/ppu_state.h"

// Keep a written byte in the I/O register file, where plain reads find it.
inline void store_register(uint8_t value, uint16_t address) { register_file[address] = value; }

using PpuWriteHandler = void (*)(uint8_t value, uint16_t address);
using PpuReadHandler = uint8_t (*)(uint16_t address);

constexpr uint16_t PPU_TABLE_BASE = 0x2100;
constexpr int PPU_WRITE_SLOTS = 132;  // $2100-$2183
constexpr int PPU_READ_SLOTS = 145;   // $2100-$2190

extern const std::array<PpuWriteHandler, PPU_WRITE_SLOTS> ppu_write_table_direct;
extern const std::array<PpuWriteHandler, PPU_WRITE_SLOTS> ppu_write_table_queued;
extern const std::array<PpuReadHandler, PPU_READ_SLOTS> ppu_read_table;

// The handler that write_ppu_port reaches for the B-bus port $2100-$21FF in
// the current drawing mode (the plain store above $2183).
PpuWriteHandler ppu_port_write_handler(uint16_t address);
// Whether that port's handlers do nothing at all, in either mode, when written
// the byte that the register file already holds.
bool ppu_port_ignores_same_byte(uint16_t address);

// Drawing registers: flushing decoders and recording handlers.
void write_inidisp_direct(uint8_t value, uint16_t address);        // $2100
void write_inidisp_queued(uint8_t value, uint16_t address);
void write_obsel_direct(uint8_t value, uint16_t address);          // $2101
void write_obsel_queued(uint8_t value, uint16_t address);
void write_bgmode_direct(uint8_t value, uint16_t address);         // $2105
void write_bgmode_queued(uint8_t value, uint16_t address);
void write_mosaic_direct(uint8_t value, uint16_t address);         // $2106
void write_mosaic_queued(uint8_t value, uint16_t address);
void write_bg_map_direct(uint8_t value, uint16_t address);         // $2107-$210A
void write_bg_map_queued(uint8_t value, uint16_t address);
void write_bg_name_base_direct(uint8_t value, uint16_t address);   // $210B-$210C
void write_bg_name_base_queued(uint8_t value, uint16_t address);
void write_m7sel_direct(uint8_t value, uint16_t address);          // $211A
void write_m7sel_queued(uint8_t value, uint16_t address);
void write_window_enables_direct(uint8_t value, uint16_t address); // $2123-$2125
void write_window_enables_queued(uint8_t value, uint16_t address);
void write_window_position_direct(uint8_t value, uint16_t address);// $2126-$2129
void write_window_position_queued(uint8_t value, uint16_t address);
void write_window_logic_direct(uint8_t value, uint16_t address);   // $212A-$212B
void write_window_logic_queued(uint8_t value, uint16_t address);
void write_layer_enables_direct(uint8_t value, uint16_t address);  // $212C-$212F
void write_layer_enables_queued(uint8_t value, uint16_t address);
void write_cgwsel_direct(uint8_t value, uint16_t address);         // $2130
void write_cgwsel_queued(uint8_t value, uint16_t address);
void write_cgadsub_direct(uint8_t value, uint16_t address);        // $2131
void write_cgadsub_queued(uint8_t value, uint16_t address);
void write_coldata_direct(uint8_t value, uint16_t address);        // $2132
void write_coldata_queued(uint8_t value, uint16_t address);

// Shared by both tables.
void write_oam_address_low(uint8_t value, uint16_t address);       // $2102
void write_oam_address_high(uint8_t value, uint16_t address);      // $2103
void write_oam_data(uint8_t value, uint16_t address);              // $2104
void write_bg_scroll(uint8_t value, uint16_t address);             // $210D-$2114
void write_vram_mode(uint8_t value, uint16_t address);             // $2115
void write_vram_address_low(uint8_t value, uint16_t address);      // $2116
void write_vram_address_high(uint8_t value, uint16_t address);     // $2117
void write_vram_data_low(uint8_t value, uint16_t address);         // $2118
void write_vram_data_high(uint8_t value, uint16_t address);        // $2119
void write_m7_matrix(uint8_t value, uint16_t address);             // $211B-$2120
void write_cgram_address(uint8_t value, uint16_t address);         // $2121
void write_cgram_data(uint8_t value, uint16_t address);            // $2122
// count bytes into $2122 as that many writes would (the DMA path).
void write_cgram_bytes(const uint8_t* bytes, uint32_t count);
void write_setini(uint8_t value, uint16_t address);                // $2133
void write_ignored(uint8_t value, uint16_t address);               // $2134-$213F
void write_sound_port(uint8_t value, uint16_t address);            // $2140-$217F
void write_wram_data(uint8_t value, uint16_t address);             // $2180
void write_wram_address(uint8_t value, uint16_t address);          // $2181-$2183

// Read handlers.
uint8_t read_register_file(uint16_t address);
uint8_t read_oam_address_low(uint16_t address);    // $2102
uint8_t read_oam_address_high(uint16_t address);   // $2103
uint8_t read_vram_address_low(uint16_t address);   // $2116
uint8_t read_vram_address_high(uint16_t address);  // $2117
uint8_t read_cgram_address(uint16_t address);      // $2121
uint8_t read_m7_product(uint16_t address);         // $2134-$2136
uint8_t read_latch_counters(uint16_t address);     // $2137
uint8_t read_oam_data(uint16_t address);           // $2138
uint8_t read_vram_data_low(uint16_t address);      // $2139
uint8_t read_vram_data_high(uint16_t address);     // $213A
uint8_t read_cgram_data(uint16_t address);         // $213B
uint8_t read_h_counter(uint16_t address);          // $213C
uint8_t read_v_counter(uint16_t address);          // $213D
uint8_t read_stat77(uint16_t address);             // $213E
uint8_t read_stat78(uint16_t address);             // $213F
uint8_t read_sound_port(uint16_t address);         // $2140-$217F
uint8_t read_wram_data(uint16_t address);          // $2180
uint8_t read_zero(uint16_t address);               // $2184-$218F
uint8_t read_one(uint16_t address);                // $2190

// Clear the 2, 4 and 8 bits-per-pixel tile status bytes covering a VRAM byte
// address (VRAM port and DMA into VRAM).
inline void mark_vram_tiles_stale(uint32_t byte_address) {
    byte_address &= 0xFFFF;
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth)
        if (uint8_t* status = ppu_render.tile_cache.status[depth]) status[byte_address >> (4 + depth)] = 0;
}
// The VRAM address after the $2115 remapping (16 bits).
uint16_t remap_vram_address(uint16_t address);
