// The screen page table that the platform layer publishes after every flip.
#include "frontend/platform.h"

uint16_t* screen_buffers[4];
