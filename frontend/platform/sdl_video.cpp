// Screen and keys through SDL 1.2.
#include "frontend/platform.h"
#include <SDL.h>

void video_init() {}
void flip_screen() {}
uint32_t read_key_mask() { return 0; }
void platform_set_volume(int) {}
void platform_set_cpu_clock(int) {}
void platform_shutdown() {}
