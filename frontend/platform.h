// The platform layer: the only functions that reach SDL or ALSA. The program
// links the SDL/ALSA implementation (frontend/platform/); kestrel-run and the
// tests link the headless one (tools/headless_platform.cpp).
#pragma once
#include <cstdint>

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;
constexpr int SCREEN_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;

// Slot 0: pixels of the page that the next flip shows (the back page).
extern uint16_t* screen_buffers[4];

void video_init();
void flip_screen();
uint32_t read_key_mask();
void platform_set_volume(int volume);
void platform_set_cpu_clock(int mhz);
void platform_shutdown();
