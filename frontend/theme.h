// The theme: its images and text colours, loaded from "themes/<name>.ini",
// with the built-in pictures and default colours when there is none.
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

constexpr char THEMES_FOLDER[] = "themes";

// "RGB(r, g, b)" with components 0-255 as RGB565; -1 when it is not that.
int parse_theme_colour(const char* text);
// A theme or bitmap name is a plain file name: no '/', no "..", not empty.
bool theme_name_is_safe(const char* name);

int read_theme_colour(const char* file, const char* key);
int load_theme(const char* name);
void load_theme_from_config();
void reset_theme();
bool theme_active();
