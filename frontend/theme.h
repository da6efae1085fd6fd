// The theme: its images and text colours, loaded from "themes/<name>.ini".
#pragma once
#include <cstdint>
#include "frontend/image.h"

struct ThemeImages {
    RgbaImage* background;
    RgbaImage* bar;
    RgbaImage* ingame;
    RgbaImage* loading;
    uint16_t focus_colour;
    uint16_t background_colour;
};

struct ThemeColours {
    uint16_t title;
    uint16_t item;
    uint16_t version;
    uint16_t info;
    uint16_t loading;
};

extern ThemeImages theme_images;
extern ThemeColours theme_colours;

int read_theme_colour(const char* file, const char* key);
int load_theme(const char* name);
void load_theme_from_config();
void reset_theme();
bool theme_active();
