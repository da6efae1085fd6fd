// The data files of the options folder: load, save and delete by folder, name
// and extension, with the optional status message.
#include "frontend/options.h"
#include "core/data_file.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/path_text.h"
#include "frontend/platform.h"
#include "frontend/theme.h"
#include <cstdio>
#include <cstring>
#include <unistd.h>

void to_forward_slashes(char* path) {
    if (!path) return;
    for (; *path; ++path)
        if (*path == '\\') *path = '/';
}

bool make_data_file_path(char* out, size_t size, const char* folder, const char* name, const char* extension) {
    int length = static_cast<int>(std::strlen(name));
    // The last extension: a '.' from the second-to-last character back to the
    // second; a dot first or last starts none.
    int stem = length;
    for (int i = length - 2; i >= 1; --i) {
        if (name[i] == '.') {
            stem = i;
            break;
        }
    }
    return format_path(out, size, "%s%s%.*s.%s", folder, "/", stem, name, extension);
}

static void show_file_message(const char* text) {
    set_clip_rect(0, 0, 310, 239);
    if (frontend.work_buffer) draw_menu_bar(frontend.work_buffer, 224);
    draw_text(40, 228, static_cast<int>(std::strlen(text)), text, theme_images.focus_colour, screen_buffers[0]);
}

int load_data_file(const char* folder, const char* name, const char* extension, void* buffer, size_t length,
                   int show) {
    if (show) show_file_message("Loading...");
    char path[FILE_PATH_SIZE];
    if (!make_data_file_path(path, sizeof path, folder, name, extension)) return 1;
    FILE* f = open_data_file(path);
    if (!f) return 1;
    const bool record = buffer == &menu_options;
    if (!record) {
        size_t got = std::fread(buffer, 1, length, f);
        (void)got;
        std::fclose(f);
        return 0;
    }
    // An option record is taken whole or not at all: a cut-off file (a full
    // card, an interrupted copy) would set the missing bytes to whatever the
    // record held, so it counts as missing and the caller's defaults apply.
    MenuOptions whole;
    size_t got = std::fread(&whole, 1, sizeof whole, f);
    std::fclose(f);
    if (got < sizeof whole) {
        std::printf("%s holds %u of the %u bytes of an option record; not used\n", path, (unsigned)got,
                    (unsigned)sizeof whole);
        return 1;
    }
    sanitise_menu_options(whole);
    menu_options = whole;
    return 0;
}

int save_data_file(const char* folder, const char* name, const char* extension, const void* buffer,
                   size_t length, int show) {
    if (show) show_file_message("Saving...");
    char path[FILE_PATH_SIZE];
    if (!make_data_file_path(path, sizeof path, folder, name, extension)) return 1;
    // Never a cut-off option file: the old one stays until the new one is whole.
    if (!write_data_file(path, static_cast<const uint8_t*>(buffer), length)) {
        std::printf("Failed to write %s; the previous file was kept\n", path);
        sync();
        return 1;
    }
    sync();
    return 0;
}

int delete_data_file(const char* folder, const char* name, const char* extension, int show) {
    if (show) show_file_message("Deleting...");
    char path[FILE_PATH_SIZE];
    if (make_data_file_path(path, sizeof path, folder, name, extension)) std::remove(path);
    sync();
    return 0;
}
