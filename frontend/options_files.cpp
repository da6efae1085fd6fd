// The data files of the options folder: load, save and delete by folder, name
// and extension, with the optional status message.
#include "frontend/options.h"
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
    FILE* f = std::fopen(path, "rb");
    if (!f) return 1;
    size_t got = std::fread(buffer, 1, length, f);
    std::fclose(f);
    (void)got;
    if (buffer == &menu_options) sanitise_menu_options(menu_options);
    return 0;
}

int save_data_file(const char* folder, const char* name, const char* extension, const void* buffer,
                   size_t length, int show) {
    if (show) show_file_message("Saving...");
    char path[FILE_PATH_SIZE];
    char temporary[FILE_PATH_SIZE];
    if (!make_data_file_path(path, sizeof path, folder, name, extension)) return 1;
    if (!format_path(temporary, sizeof temporary, "%s.tmp", path)) return 1;
    // Written beside the file and renamed into place, so a failed write never
    // leaves a cut-off option file.
    FILE* f = std::fopen(temporary, "wb");
    if (!f) return 1;
    bool ok = std::fwrite(buffer, 1, length, f) == length;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temporary, path) != 0) {
        std::remove(temporary);
        std::printf("Failed to write %s\n", path);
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
