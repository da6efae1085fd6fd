// Screenshots: columns 32-287 of the screen page captured as RGBA, saved as a
// PNG named after the loaded image into the "screenshots" folder.
#include "frontend/screenshot.h"
#include "frontend/loaded_game.h"
#include "frontend/path_text.h"
#include "core/memory_map.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>

// Turns a 16-bit screen page into an RGBA picture and later writes that picture to disk.
// capture_screen has to run first, because save_screenshot takes no pixels itself and only stores
// what screenshots.capture holds. The picture is kept between calls and reused until
// release_screen_capture frees it.
ScreenshotState screenshots = {nullptr, {0}, 1};

// The returned image still belongs to screenshots, so callers must not free it. It is null if
// creation failed; with null pixels it comes back with its earlier contents.
RgbaImage* capture_screen(const uint16_t* pixels) {
    if (!screenshots.capture) screenshots.capture = image_create(CAPTURE_WIDTH, CAPTURE_HEIGHT, 32);
    RgbaImage* image = screenshots.capture;
    if (!image || !pixels) return image;
    uint8_t* out = image->pixels;
    for (int y = 0; y < CAPTURE_HEIGHT; y++) {
        const uint16_t* row = pixels + y * 320 + 32;
        for (int x = 0; x < CAPTURE_WIDTH; x++, out += 4) {
            uint16_t p = row[x];
            // Red and blue have 5 bits and green has 6, each shifted to the top of its byte:
            // 0xFFFF becomes 248, 252, 248.
            out[0] = (uint8_t)((p >> 11) << 3);
            out[1] = (uint8_t)(((p >> 5) & 0x3F) << 2);
            out[2] = (uint8_t)((p & 0x1F) << 3);
            out[3] = 255;
        }
    }
    return image;
}

bool png_name_for(char* out, int size, const char* name) {
    const char* dot = std::strrchr(name, '.');
    int stem = dot ? (int)(dot - name) : (int)std::strlen(name);
    return format_path(out, (size_t)size, "%.*s.png", stem, name);
}

const char* screenshot_dir() {
    if (!screenshots.folder[0]) format_path(screenshots.folder, sizeof screenshots.folder, "%s/%s", home_dir, "screenshots");
    // Creation is tried once per run and its result ignored, so an existing folder is no obstacle.
    if (screenshots.folder_pending && screenshots.folder[0]) {
        mkdir(screenshots.folder, 0777);
        screenshots.folder_pending = 0;
    }
    return screenshots.folder;
}

int save_screenshot() {
    if (!screenshots.capture) return -1;
    // Named after the image now in memory: with no game there is nothing to
    // show, and another game's screenshot and preview must not be replaced.
    if (!game_loaded()) return -1;
    const char* path = memory.loaded_rom_path;
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    char name[NAME_TEXT_SIZE];
    char file[FILE_PATH_SIZE];
    char temporary[FILE_PATH_SIZE];
    const char* folder = screenshot_dir();
    if (!base[0] || !folder[0] || !png_name_for(name, sizeof name, base) ||
        !format_path(file, sizeof file, "%s/%s", folder, name) ||
        !format_path(temporary, sizeof temporary, "%s.tmp", file))
        return -1;
    // Written under a temporary name and then renamed over the final one, so a failed write leaves
    // an earlier screenshot of the same game intact.
    int result = image_save_png(screenshots.capture, temporary);
    if (result == 0 && std::rename(temporary, file) != 0) result = -1;
    if (result != 0) std::remove(temporary);
    sync();
    return result;
}

void release_screen_capture() {
    image_free(screenshots.capture);
    // Makes the next capture create a new image, and save_screenshot refuse until then.
    screenshots.capture = nullptr;
}
