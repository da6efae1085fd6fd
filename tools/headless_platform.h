// State of the headless platform layer: two in-memory screen pages and the
// key mask that the runner or a test sets.
#pragma once
#include <cstdint>
#include "frontend/platform.h"

struct HeadlessPlatform {
    uint16_t pages[2][SCREEN_PIXELS];
    int back_page;
    int shown_page;
    uint32_t flips;
    uint32_t refreshes;
    uint32_t key_mask;
    int last_volume;
    int last_cpu_clock;
    // Called at every menu poll, before the keys are read: lets a test script
    // the keys poll by poll. The headless menus do not wait.
    void (*menu_poll_hook)();
    uint32_t menu_polls;
};

extern HeadlessPlatform headless;

// The page the last flip showed.
inline const uint16_t* headless_shown_page() { return headless.pages[headless.shown_page]; }
