// State of the headless platform layer.
#pragma once
#include <cstdint>
#include "frontend/platform.h"

struct HeadlessPlatform {
    uint16_t pages[2][SCREEN_PIXELS];
    int back_page;
    int shown_page;
    uint32_t flips;
    uint32_t key_mask;
};

extern HeadlessPlatform headless;
