// Loading texts: standard output, and a line at column 20 of the loading page
// in the theme's loading colour, 8 rows below the previous one.
#include "frontend/loading_screen.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/platform.h"
#include "frontend/theme.h"
#include <cstdio>
#include <cstring>

void draw_loading_text(const char* text) {
    if (frontend.loading_page) {
        draw_text(20, frontend.loading_text_y, static_cast<int>(std::strlen(text)), text, theme_colours.loading,
                  frontend.loading_page);
        // The loading page is the one on screen: push the new line out to it.
        refresh_shown_page();
    }
    frontend.loading_text_y += 8;
}

void show_loading_text(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
    draw_loading_text(text);
}
