// The screen page table that the platform layer publishes after every flip,
// and the screen and clip state.
#include "frontend/platform.h"

uint16_t* screen_buffers[4];
PortState port_state = {0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 0, nullptr, 0, {nullptr, nullptr}, 0, 0};
