// Placeholder frame driver until the renderer exists.
#include "picture/picture.h"

void begin_frame_render() {}
void capture_line_registers(int) {}
void render_pending_lines() {}
void end_frame_render() {}
void render_lines_delayed() {}
void install_plain_tile_drawers() {}
