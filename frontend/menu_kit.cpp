// Menu kit: key polling with the shared auto-repeat divider, key waits, the
// menu background, header and bar, presentation and the yes/no screen.
#include "frontend/menu_kit.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/image.h"
#include "frontend/platform.h"
#include "frontend/theme.h"
#include <cstring>

MenuInput menu_input;
MenuScreenState menu_screen;

namespace {

constexpr char VERSION_TEXT[] = "v 7.2.1 compatible";
constexpr int BACKGROUND_TOP = 48;
constexpr int THEME_HEADER_ROWS = 50;
constexpr int PHASE_CALLS = 6;
constexpr int WAIT_POLLS = 100;

}  // namespace

void update_menu_input(MenuInput& input, uint32_t key_mask) {
    for (int i = 0; i < 32; i++) {
        uint32_t bit = 1u << i;
        if (key_mask & MENU_COUNTED_KEYS & bit)
            input.held[i] += 1;
        else
            input.held[i] = 0;
    }
    for (int i = 0; i < 32; i++) {
        if (input.held[i] == 1) {
            input.pressed[i] = 1;
        } else if (input.held[i] < MENU_REPEAT_DELAY) {
            input.pressed[i] = 0;
        } else {
            input.repeat_divider += 1;
            input.pressed[i] = 0;
            if (input.repeat_divider >= MENU_REPEAT_DIVIDER) {
                input.pressed[i] = 1;
                input.repeat_divider = 0;
            }
        }
    }
}

static int key_index(uint32_t key) {
    for (int i = 0; i < 32; i++)
        if (key == 1u << i) return i;
    return 0;
}

bool menu_key_pressed(uint32_t key) { return menu_input.pressed[key_index(key)] != 0; }

bool menu_key_went_down(uint32_t key) { return menu_input.held[key_index(key)] == 1; }

bool any_menu_key_held() {
    for (uint32_t h : menu_input.held)
        if (h) return true;
    return false;
}

bool menu_quit_requested() { return platform_quit_requested(); }

void poll_menu_input(int argument) {
    platform_menu_poll();
    update_menu_input(menu_input, read_key_mask(argument & 0xFF));
}

void clear_menu_input() {
    std::memset(menu_input.held, 0, sizeof menu_input.held);
    std::memset(menu_input.pressed, 0, sizeof menu_input.pressed);
}

void wait_for_key_press() {
    for (int idle = 0; idle < WAIT_POLLS && !menu_quit_requested();) {
        poll_menu_input(0);
        if (!any_menu_key_held()) idle++;
    }
    for (int busy = 0; busy < WAIT_POLLS && !menu_quit_requested();) {
        poll_menu_input(0);
        if (any_menu_key_held()) busy++;
    }
}

void clear_header_flags() { std::memset(menu_screen.header_drawn, 0, sizeof menu_screen.header_drawn); }

void draw_menu_background(int) {
    uint16_t* work = frontend.work_buffer;
    if (!work) return;
    if (theme_active()) {
        const RgbaImage* bg = theme_images.background;
        image_blit(work, 0, THEME_HEADER_ROWS, bg, 0, THEME_HEADER_ROWS, SCREEN_WIDTH,
                   bg->height - (THEME_HEADER_ROWS - 1));
        return;
    }
    for (int y = BACKGROUND_TOP; y < SCREEN_HEIGHT; y++) {
        const uint16_t* tile_row =
            menu_screen.tile + ((menu_screen.phase_y + y - BACKGROUND_TOP) & (MENU_TILE_SIZE - 1)) * MENU_TILE_SIZE;
        uint16_t* out = work + y * SCREEN_WIDTH;
        for (int x = 0; x < SCREEN_WIDTH; x++) out[x] = tile_row[(menu_screen.phase_x + x) & (MENU_TILE_SIZE - 1)];
    }
    if (++menu_screen.phase_divider >= PHASE_CALLS) {
        menu_screen.phase_divider = 0;
        menu_screen.phase_x = (menu_screen.phase_x + 1) & (MENU_TILE_SIZE - 1);
        menu_screen.phase_y = (menu_screen.phase_y + 1) & (MENU_TILE_SIZE - 1);
    }
}

void draw_menu_header(int page) {
    uint16_t* work = frontend.work_buffer;
    if (!work || page < 0 || page >= MENU_PAGES || menu_screen.header_drawn[page]) return;
    if (theme_active())
        image_blit(work, 0, 0, theme_images.background, 0, 0, SCREEN_WIDTH, THEME_HEADER_ROWS);
    else
        std::memcpy(work, menu_screen.header, sizeof menu_screen.header);
    // The list screens leave their clip rectangle below the header; the version
    // must not be cut away by whichever screen ran before.
    const PortState saved = port_state;
    set_clip_rect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    draw_text(175, 15, (int)std::strlen(VERSION_TEXT), VERSION_TEXT, theme_colours.version, work);
    set_clip_rect(saved.clip_left, saved.clip_top, saved.clip_right, saved.clip_bottom);
    menu_screen.header_drawn[page] = 1;
}

void draw_menu_bar(uint16_t* buffer, int y) {
    if (!buffer) return;
    // Only the rows inside the picture and the clip rectangle are drawn: the bar
    // follows the glide, reaching past the picture's edges at some positions,
    // and it must not paint over the header, which is drawn once per screen.
    const int top = port_state.clip_top > 0 ? port_state.clip_top : 0;
    const int bottom = port_state.clip_bottom < SCREEN_HEIGHT - 1 ? port_state.clip_bottom : SCREEN_HEIGHT - 1;
    if (theme_active()) {
        const RgbaImage* bar = theme_images.bar;
        const int first = y > top ? y : top;
        const int last = y + bar->height - 1 < bottom ? y + bar->height - 1 : bottom;
        if (last >= first) image_blit_alpha(buffer, 0, first, bar, 0, first - y, bar->width, last - first + 1);
        return;
    }
    for (int row = 0; row < MENU_BAR_HEIGHT; row++) {
        int target = y + row;
        if (target < top || target > bottom) continue;
        std::memcpy(buffer + target * SCREEN_WIDTH, menu_screen.bar + row * MENU_BAR_WIDTH,
                    MENU_BAR_WIDTH * sizeof(uint16_t));
    }
}

void draw_menu_text(int x, int y, const char* text, int max_chars, uint16_t colour, uint16_t* buffer) {
    int count = (int)strnlen(text, (size_t)max_chars);
    draw_text(x, y, count, text, colour, buffer);
}

void present_menu_screen() {
    // The handheld's flip waits for its display, which paces every menu poll
    // that shows a picture; the key waits that show nothing run unpaced.
    platform_pace_menu_frame();
    flip_screen();
    if (screen_buffers[0] && frontend.work_buffer)
        std::memcpy(screen_buffers[0], frontend.work_buffer, SCREEN_PIXELS * sizeof(uint16_t));
}

void show_menu_screen_now() {
    // The first presentation shows the previous picture and puts this one
    // behind it; the second brings it to the screen and leaves a copy behind.
    present_menu_screen();
    present_menu_screen();
}

int confirm_dialog(const char* line1, const char* line2, const char* line3, int no_choices) {
    // The answer that loses nothing comes first: the highlight starts on NO,
    // and back always answers NO; only select takes the highlighted choice.
    int choice = CONFIRM_NO;
    for (;;) {
        poll_menu_input(0);
        if (menu_key_pressed(MENU_KEY_UP)) choice ^= 1;
        if (menu_key_pressed(MENU_KEY_DOWN)) choice ^= 1;
        if (menu_key_went_down(MENU_KEY_SELECT)) return choice;
        if (menu_key_went_down(MENU_KEY_BACK) || menu_quit_requested()) return CONFIRM_NO;
        uint16_t* work = frontend.work_buffer;
        // The screen that asks may have clipped its lines (the browser's preview).
        set_clip_rect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
        draw_menu_background(0);
        draw_menu_header(0);
        draw_menu_text(8, 50, line1, 39, theme_colours.item, work);
        draw_menu_text(8, 60, line2, 39, theme_colours.item, work);
        draw_menu_text(8, 70, line3, 39, theme_colours.item, work);
        if (!no_choices) {
            draw_menu_bar(work, choice == CONFIRM_YES ? 116 : 136);
            draw_text(8, 120, 3, "YES", choice == CONFIRM_YES ? theme_images.focus_colour : theme_colours.item, work);
            draw_text(8, 140, 2, "NO", choice == CONFIRM_NO ? theme_images.focus_colour : theme_colours.item, work);
        }
        present_menu_screen();
    }
}

void convert_menu_graphics() {
    draw_builtin_header(menu_screen.header);
    draw_builtin_bar(menu_screen.bar);
    draw_builtin_tile(menu_screen.tile);
    for (uint16_t& p : menu_screen.header) p = stored_to_rgb565(p);
    for (uint16_t& p : menu_screen.bar) p = stored_to_rgb565(p);
    for (uint16_t& p : menu_screen.tile) p = stored_to_rgb565(p);
}

void glide_follow(MenuGlide& glide, int highlight) {
    int x = 7 * glide.position + 256 * highlight;
    glide.position = x >> 3;
    glide.offset = x >> 7;
}

void glide_jump(MenuGlide& glide, int highlight) {
    glide.position = 256 * highlight - 1;
    glide.offset = 16 * highlight - 1;
}
