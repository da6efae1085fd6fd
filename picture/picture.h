// Entry points of the picture unit and the renderer that the core and the
// front-end call, and the renderer entry points the register handlers call.
#pragma once
#include <cstdint>
#include "picture/colour_tables.h"
#include "picture/line_tables.h"
#include "picture/ppu_state.h"
#include "picture/ppu_write_queue.h"
#include "picture/window_clip.h"

// Register dispatch of the $2000-$3FFF page (also used by DMA and HDMA).
void reset_ppu();
uint8_t read_ppu_port(uint16_t address);
void write_ppu_port(uint8_t value, uint16_t address);

// Renderer set-up: 1 on success, 0 when a table cannot be allocated.
int init_renderer();
// Installs the plain members of TileDrawerSet (called by init_renderer).
void install_plain_tile_drawers();

// Frame driver.
void begin_frame_render();
void capture_line_registers(int line);
// Draws the lines not yet drawn; called when last_drawn_line != current_line.
void render_pending_lines();
// The flush of the queued mode: draws the pending lines replaying the queue
// in line order, then applies the rest and empties it.
void render_lines_delayed();
void end_frame_render();

// Lines are pending when the renderer is behind the emulated line.
inline bool lines_pending() { return ppu_render.last_drawn_line != ppu_render.current_line; }
// Draw the pending lines before a change that alters their look.
inline void flush_pending_lines() {
    if (lines_pending()) render_pending_lines();
}
