// Screenshots: the captured 256x240 picture of the screen and its PNG file in
// the "screenshots" folder, named after the loaded image.
#pragma once
#include <cstdint>
#include "frontend/image.h"
#include "frontend/frontend_state.h"

struct ScreenshotState {
    RgbaImage* capture;
    char folder[FOLDER_TEXT_SIZE];
    uint8_t folder_pending;  // the folder still has to be created in this run
};

extern ScreenshotState screenshots;

constexpr int CAPTURE_WIDTH = 256;
constexpr int CAPTURE_HEIGHT = 240;

RgbaImage* capture_screen(const uint16_t* pixels);
int save_screenshot();
const char* screenshot_dir();
void release_screen_capture();
// "<name up to its last '.'>.png", or ".png" appended; false when it does not fit.
bool png_name_for(char* out, int size, const char* name);
