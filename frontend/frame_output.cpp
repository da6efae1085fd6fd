// Frame output: where the renderer draws and how the picture is shown.
#include "core/frontend_hooks.h"

int select_output_buffer() { return 1; }
void present_frame(int, int) {}
