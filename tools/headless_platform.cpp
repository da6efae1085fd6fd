// Headless platform layer for kestrel-run and the tests: two in-memory screen
// pages, a key mask set by the runner, and hooks that only record their value.
#include "tools/headless_platform.h"
#include "frontend/draw.h"

HeadlessPlatform headless = {{}, 0, 1, 0, 0, 0, 0, 0, nullptr, 0};

void video_init() {
    set_clip_rect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    port_state.video_ready = 1;
    port_state.real_double_buffer = 1;
    screen_buffers[0] = headless.pages[headless.back_page];
}
void flip_screen() {
    headless.shown_page = headless.back_page;
    headless.back_page ^= 1;
    headless.flips += 1;
    screen_buffers[0] = headless.pages[headless.back_page];
}
void refresh_shown_page() { headless.refreshes += 1; }
uint32_t read_key_mask(int) { return headless.key_mask; }
bool platform_quit_requested() { return port_state.quit_requested != 0; }
void platform_pace_menu_frame() {}
void platform_menu_poll() {
    headless.menu_polls += 1;
    if (headless.menu_poll_hook) headless.menu_poll_hook();
}
// No sound device: a sound run falls back to the clock.
int audio_open(uint32_t, uint32_t, bool, uint32_t) { return -1; }
void audio_close() {}
void platform_set_volume(int volume) { headless.last_volume = volume; }
void platform_set_cpu_clock(int mhz) { headless.last_cpu_clock = mhz; }
void platform_shutdown() {}
