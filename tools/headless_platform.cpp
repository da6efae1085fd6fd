// Headless platform layer for kestrel-run and the tests: two in-memory screen
// pages, a key mask set by the runner, and hooks that do nothing.
#include "frontend/platform.h"
#include "tools/headless_platform.h"

HeadlessPlatform headless;

void video_init() {
    screen_buffers[0] = headless.pages[headless.back_page];
}
void flip_screen() {
    headless.shown_page = headless.back_page;
    headless.back_page ^= 1;
    headless.flips += 1;
    screen_buffers[0] = headless.pages[headless.back_page];
}
uint32_t read_key_mask() { return headless.key_mask; }
void platform_set_volume(int) {}
void platform_set_cpu_clock(int) {}
void platform_shutdown() {}
