// Entry points of the picture unit and the renderer that the core and the
// front-end call.
#pragma once
#include <cstdint>

void reset_ppu();
uint8_t read_ppu_port(uint16_t address);
void write_ppu_port(uint8_t value, uint16_t address);
int init_renderer();
void begin_frame_render();
void capture_line_registers(int line);
void render_pending_lines();
void end_frame_render();
