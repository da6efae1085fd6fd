// Screenshots: the captured 256x240 picture of the screen and its PNG file.
#pragma once
#include <cstdint>
#include "frontend/image.h"

RgbaImage* capture_screen(const uint16_t* pixels);
int save_screenshot();
const char* screenshot_dir();
void release_screen_capture();
