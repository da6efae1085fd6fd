// The ROM browser screen: moving through the list, entering folders, choosing
// and deleting images, the default folder, long-name scrolling and the
// preview of the highlighted game's screenshot sliding in from the right.
#include "frontend/rom_browser.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "frontend/path_text.h"
#include "frontend/platform.h"
#include "frontend/screenshot.h"
#include "frontend/theme.h"
#include <unistd.h>
#include <cstdio>
#include <cstring>

// Runs the ROM list as a poll loop over one shared state record: keys are handled first, then a
// preview may load, the list is drawn, a long name scrolls and the picture is presented. Changing
// the highlight goes through move_to, which also restarts the name scroll and the preview wait.
// Changing rom_dir must be followed by a scan, because rows are joined to that folder to make
// paths. The loop ends when key handling returns 0 to leave or 1 with the chosen name in
// rom_file_name.
RomBrowserState rom_browser_state;

namespace {

constexpr int PREVIEW_HEIGHT = 176;
constexpr int PREVIEW_START_X = 318;
constexpr int PREVIEW_Y = 51;
constexpr int PREVIEW_DELAY = 20;
constexpr int PAGE_STEP = 12;
constexpr int TITLE_CHARS = 39;
constexpr int NAME_CHARS = 39;

void show_scan_message(const char* line1, const char* line2) {
    uint16_t* work = frontend.work_buffer;
    draw_menu_background(0);
    draw_menu_header(0);
    draw_menu_text(8, 120, line1, 80, theme_colours.item, work);
    if (line2) draw_menu_text(8, 130, line2, 80, theme_colours.item, work);
    show_menu_screen_now();
}

// Must run whenever the highlighted row starts to name another entry, or the old game's picture
// would stay beside it. Clearing preview_failed gives the new row its own attempt. The countdown
// starts one short of PREVIEW_DELAY; the poll that moved already takes one off it.
void drop_preview(RomBrowserState& b) {
    image_free(b.preview);
    b.preview = nullptr;
    b.preview_failed = 0;
    b.preview_countdown = PREVIEW_DELAY - 1;
}

void move_to(RomBrowserState& b, int index) {
    b.highlight = index;
    b.name_offset = 0;
    b.name_direction = -1;
    b.name_divider = 0;
    drop_preview(b);
}

}  // namespace

void browser_title(char* out, int size, const char* title, const char* folder) {
    // Two characters are set aside, for the colon and the terminating zero. With size 40 and
    // "Select Rom", room is 40 - 1 - 10 - 1 = 28, so a 50-character folder shows as "..." and its
    // last 25 characters, filling 39 in all.
    const int room = size - 1 - (int)std::strlen(title) - 1;
    const int length = (int)std::strlen(folder);
    // The end of a long folder is the part that tells folders apart.
    if (length <= room || room <= 3)
        std::snprintf(out, (size_t)size, "%s:%s", title, folder);
    else
        std::snprintf(out, (size_t)size, "%s:...%s", title, folder + length - (room - 3));
}

bool load_rom_preview(RomBrowserState& b, const char* name) {
    image_free(b.preview);
    b.preview = nullptr;
    char png[ROM_NAME_SIZE + 8];
    char path[FILE_PATH_SIZE];
    RgbaImage* shot = nullptr;
    if (png_name_for(png, sizeof png, name) && format_path(path, sizeof path, "%s/%s", screenshot_dir(), png))
        shot = image_load_png(path, nullptr);
    // A picture this flat would scale to no columns at all: no preview.
    int width = shot ? shot->width * PREVIEW_HEIGHT / shot->height : 0;
    // Height is fixed and width follows the proportions: a 320x240 shot gives 320 * 176 / 240 =
    // 234 columns. The resized picture belongs to the browser state, and the full-size one is
    // released straight after.
    b.preview = width > 0 ? image_resize(shot, width, PREVIEW_HEIGHT) : nullptr;
    image_free(shot);
    b.preview_x = PREVIEW_START_X;
    // Remembered so that the main loop does not try the same missing or unusable file again at
    // every poll.
    if (!b.preview) b.preview_failed = 1;
    return b.preview != nullptr;
}

namespace {

void delete_highlighted(RomBrowserState& b) {
    RomEntry& entry = rom_list.entries[b.highlight];
    if (confirm_dialog("Are you sure you want to delete", entry.name, "", 0) != CONFIRM_YES) return;
    draw_menu_background(0);
    draw_menu_header(0);
    present_menu_screen();
    // Taken after presenting, because a flip changes screen_buffers[0]. The progress lines go
    // straight to this page, not to the work buffer.
    uint16_t* page = screen_buffers[0];
    draw_text(8, 50, 14, "Deleting Rom..", theme_colours.item, page);
    draw_menu_text(0, 60, entry.name, 40, theme_colours.item, page);
    char path[FILE_PATH_SIZE];
    if (format_path(path, sizeof path, "%s/%s", rom_dir, entry.name)) std::remove(path);
    sync();
    draw_text(8, 70, 19, "Updating Rom List..", theme_colours.item, page);
    // The row goes only when the file went: a failed removal keeps it listed.
    if (access(path, F_OK) != 0) remove_rom_entry(rom_list, b.highlight);
    // After the last row is removed, the highlight would point past the end, so it steps back to
    // the new last row. Elsewhere the index stays and names the entry that followed.
    if (b.highlight >= rom_list.count) b.highlight = rom_list.count - 1;
    drop_preview(b);
}

void draw_browser(RomBrowserState& b, const char* title) {
    uint16_t* work = frontend.work_buffer;
    set_clip_rect(0, 0, 319, 239);
    draw_menu_background(0);
    draw_menu_header(0);
    char heading[TITLE_CHARS + 1];
    browser_title(heading, sizeof heading, title, rom_dir);
    draw_menu_text(6, 35, heading, TITLE_CHARS, theme_colours.title, work);
    if (b.preview) {
        image_blit(work, b.preview_x, PREVIEW_Y, b.preview, 0, 0, b.preview->width, b.preview->height);
        // The picture slides 8 pixels per draw. At 234 wide the limit is 316 - 234 = 82, so it
        // goes from 318 down to 78 in 30 steps and ends with its right edge at 312.
        if (b.preview_x > 316 - b.preview->width) b.preview_x -= 8;
    }
    glide_follow(b.glide, b.highlight);
    // Ordinary names stop short of the preview, so they do not run over the picture drawn before
    // them.
    const int clip_right = b.preview ? b.preview_x - 1 : 312;
    for (int i = b.highlight - 15; i <= b.highlight + 14; i++) {
        if (i < 0 || i >= rom_list.count || !glide_line_visible(b.glide, i)) continue;
        const RomEntry& e = rom_list.entries[i];
        const int y = glide_line_y(b.glide, i);
        if (i == b.highlight) {
            // The highlighted row ignores the preview's edge: its bar and full name are drawn over
            // the picture. The clip also cuts the scrolled name at x 312.
            set_clip_rect(0, 50, 312, 227);
            draw_menu_bar(work, y - 4);
            int length = (int)std::strlen(e.name);
            int x = 8 + (length > NAME_CHARS ? b.name_offset : 0);
            draw_text(x, y, length, e.name, theme_images.focus_colour, work);
        } else {
            set_clip_rect(0, 50, clip_right, 227);
            draw_menu_text(8, y, e.name, NAME_CHARS, theme_colours.item, work);
        }
        if (e.is_folder) draw_text(0, y, 1, "+", i == b.highlight ? theme_images.focus_colour : theme_colours.item, work);
    }
    // Restores the whole screen, since the last row drawn left a narrower clip behind.
    set_clip_rect(0, 0, 319, 239);
}

// Every fourth poll a long highlighted name moves one pixel: left until its
// end passes x 312, then right until it is back in place.
void scroll_long_name(RomBrowserState& b) {
    int length = (int)std::strlen(rom_list.entries[b.highlight].name);
    if (length <= NAME_CHARS) return;
    if (++b.name_divider < 4) return;
    b.name_divider = 0;
    if (b.name_direction < 0) {
        b.name_offset -= 1;
        // At 8 pixels a character, a 45-character name turns back at offset -57, where its end is
        // 8 - 57 + 360 = 311. That takes 57 moves, or 228 polls.
        if (8 + b.name_offset + 8 * length < 312) b.name_direction = 1;
    } else if (b.name_offset < 0) {
        b.name_offset += 1;
        if (b.name_offset == 0) b.name_direction = -1;
    }
}

void rescan(RomBrowserState& b) {
    scan_rom_directory();
    // The old index means nothing in the new list, so the highlight returns to a fixed row; the
    // preselected entry is used when the browser opens, not here.
    move_to(b, ROW_EMPTY);
}

// One poll's keys; returns 0 or 1 to leave with, -1 to stay.
int handle_browser_keys(RomBrowserState& b) {
    const int last = rom_list.count - 1;
    if (menu_key_pressed(MENU_KEY_UP)) {
        if (b.highlight == 0) {
            move_to(b, last);
            // Wrapping calls glide_jump, which the single-row steps do not; they leave the view to
            // glide_follow in draw_browser.
            glide_jump(b.glide, b.highlight);
        } else {
            move_to(b, b.highlight - 1);
        }
    }
    if (menu_key_pressed(MENU_KEY_DOWN)) {
        if (b.highlight >= last) {
            move_to(b, 0);
            glide_jump(b.glide, b.highlight);
        } else {
            move_to(b, b.highlight + 1);
        }
    }
    // Paging stops at the ends instead of wrapping: from row 5, a step of 12 to the left lands on
    // row 0.
    if (menu_key_pressed(MENU_KEY_LEFT)) move_to(b, b.highlight - PAGE_STEP < 0 ? 0 : b.highlight - PAGE_STEP);
    if (menu_key_pressed(MENU_KEY_RIGHT)) move_to(b, b.highlight + PAGE_STEP > last ? last : b.highlight + PAGE_STEP);

    if (menu_key_went_down(MENU_KEY_SELECT)) {
        const RomEntry& e = rom_list.entries[b.highlight];
        switch (b.highlight) {
        case ROW_SAVE_DEFAULT:
            // The file holds just the characters of the path, without a terminating zero, so a
            // reader has to add one.
            save_data_file(options_dir, "romdir", "opt", rom_dir, std::strlen(rom_dir), 1);
            copy_path(default_rom_dir, sizeof default_rom_dir, rom_dir);
            break;
        case ROW_BACK:
            return 0;
        case ROW_PARENT:
            parent_folder(rom_dir);
            rescan(b);
            break;
        case ROW_EMPTY:
            break;
        default:
            if (e.is_folder) {
                // A folder path that would pass 255 characters is not entered.
                if (enter_folder(rom_dir, sizeof rom_dir, e.name)) rescan(b);
            } else if (copy_path(rom_file_name, sizeof rom_file_name, e.name)) {
                // The name alone is handed over; its folder stays in rom_dir. A name too long for
                // the buffer keeps the browser open.
                return 1;
            }
            break;
        }
    }
    if (menu_key_went_down(MENU_KEY_BACK) || menu_quit_requested()) return 0;
    // The fixed rows at the top and folders cannot be deleted.
    if (menu_key_went_down(MENU_KEY_DELETE) && b.highlight >= ROM_FIXED_ROWS &&
        !rom_list.entries[b.highlight].is_folder)
        delete_highlighted(b);
    return -1;
}

}  // namespace

int scan_rom_directory() {
    // The title in the header names the folder, so a new folder redraws it.
    clear_header_flags();
    show_scan_message("Getting Directory Info...", nullptr);
    ScanResult result = read_rom_folder(rom_list, rom_dir);
    if (result == SCAN_UNREADABLE) {
        show_scan_message("Failed to open directory!", nullptr);
        wait_for_key_press();
        // Leaves before preselected is updated, so it may still hold a position from an earlier
        // scan.
        return rom_list.count;
    }
    if (result == SCAN_FULL) {
        char line[64];
        std::snprintf(line, sizeof line, "Max rom limit exceeded! %d max", ROM_LIST_MAX);
        show_scan_message(line, "Please reduce number of roms");
        // After the key press the scan carries on, and the list is used despite the limit.
        wait_for_key_press();
    }
    char last_loaded[1024];
    config_get(CONFIG_LAST_LOADED, last_loaded, sizeof last_loaded);
    rom_list.preselected = find_preselected(rom_list, last_loaded, rom_dir);
    return rom_list.count;
}

int rom_browser(int mode) {
    RomBrowserState& b = rom_browser_state;
    // The mode changes just this title; choosing and deleting work the same in both.
    const char* title = mode ? "Select Rom" : "Delete Rom";
    scan_rom_directory();
    // The range check matters after a failed scan, when the preselected position may not fit the
    // list.
    int start = rom_list.preselected >= 0 && rom_list.preselected < rom_list.count ? rom_list.preselected : ROW_EMPTY;
    move_to(b, start);
    b.preview_countdown = PREVIEW_DELAY;
    b.glide = {0, 0};
    int result;
    for (;;) {
        poll_menu_input(0);
        result = handle_browser_keys(b);
        if (result >= 0) break;
        const RomEntry& e = rom_list.entries[b.highlight];
        // The order of the tests matters: the countdown drops only on rows past the fixed ones
        // that have neither a preview nor a failed attempt.
        if (b.highlight >= ROM_FIXED_ROWS && !b.preview && !b.preview_failed && --b.preview_countdown <= 0)
            load_rom_preview(b, e.name);
        draw_browser(b, title);
        scroll_long_name(b);
        present_menu_screen();
    }
    image_free(b.preview);
    // The state outlives this call, and the next opening frees its preview again through move_to,
    // so the pointer must not be left behind.
    b.preview = nullptr;
    return result;
}
