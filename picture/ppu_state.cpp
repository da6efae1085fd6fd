// The picture unit's global records and its per-line tables.
#include "picture/line_tables.h"
#include "picture/ppu_state.h"

PpuState ppu;
PpuRenderState ppu_render;
RenderState render_state;
LineScrollRow LineScrollTable[PICTURE_LINES];
LineMatrixRow LineMatrixTable[PICTURE_LINES];
