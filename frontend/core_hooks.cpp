// Core hooks: messages, the joypad, file names derived from the loaded image,
// path splitting and making, saving battery RAM on request.
#include "frontend/core_hooks.h"
#include "core/battery_ram.h"
#include "core/cpu_state.h"
#include "core/frontend_hooks.h"
#include "frontend/frame_output.h"
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "frontend/path_text.h"
#include "frontend/sram_file.h"
#include "frontend/platform.h"
#include <cstdio>
#include <cstring>
#include <unistd.h>

// The result of make_rom_filename, overwritten by every call.
char rom_filename_text[FILE_PATH_SIZE];

// Holds the text of the last message whose code was LOAD_FAILURE_CODE; port_message below fills
// it.
LoadFailure load_failure;

void port_message(int, int code, const char* text) {
    std::printf("%s\n", text);
    // Messages with other codes are printed but leave the stored reason alone; a second load
    // failure replaces the first.
    if (code == LOAD_FAILURE_CODE) copy_path(load_failure.reason, sizeof load_failure.reason, text);
}

struct KeyToPad {
    uint32_t key;
    uint32_t pad;
};

const KeyToPad direction_keys[] = {
    {KEY_UP, PAD_UP},       {KEY_DOWN, PAD_DOWN}, {KEY_LEFT, PAD_LEFT},   {KEY_RIGHT, PAD_RIGHT},
    {KEY_RETURN, PAD_START}, {KEY_ESCAPE, PAD_SELECT}, {KEY_TAB, PAD_L}, {KEY_BACKSPACE, PAD_R},
};
const KeyToPad normal_buttons[] = {
    {KEY_LEFT_ALT, PAD_A}, {KEY_LEFT_CTRL, PAD_B}, {KEY_RIGHT_SHIFT, PAD_X}, {KEY_SPACE, PAD_Y}};
const KeyToPad swapped_buttons[] = {
    {KEY_LEFT_ALT, PAD_Y}, {KEY_LEFT_CTRL, PAD_A}, {KEY_RIGHT_SHIFT, PAD_B}, {KEY_SPACE, PAD_X}};

// Left Alt with Up gives 0x80000000 | 0x80 | 0x800 = 0x80000880 in the normal layout and
// 0x80004800 in the swapped one.
uint32_t joypad_word_for_keys(uint32_t keys, uint8_t layout) {
    uint32_t word = PAD_CONNECTED;
    // Any layout value other than BUTTONS_SWAPPED falls back to the normal table.
    for (const KeyToPad& k : layout == BUTTONS_SWAPPED ? swapped_buttons : normal_buttons)
        if (keys & k.key) word |= k.pad;
    for (const KeyToPad& k : direction_keys)
        if (keys & k.key) word |= k.pad;
    return word;
}

uint32_t read_joypad(int pad) {
    // Other pads report as connected with nothing pressed, and the keys are not read for them.
    if (pad != 0) return PAD_CONNECTED;
    uint32_t keys = read_key_mask();
    // The request is only raised here, so releasing the key does not withdraw it.
    if ((keys & KEY_MENU) || platform_quit_requested()) frontend.quit_to_menu = 1;
    return joypad_word_for_keys(keys, menu_options.action_buttons);
}

// The extension must bring its own dot: "/roms/game.v1.smc" with ".srm" gives "./game.v1.srm".
// Copy the result if it must outlive the next call.
const char* make_rom_filename(const char* extension) {
    std::printf("get snapshot dir\n");
    const char* path = memory.loaded_rom_path;
    const char* separator = std::strrchr(path, '/');
    if (!separator) separator = std::strrchr(path, '\\');
    const char* name = separator ? separator + 1 : path;
    // Searching the name alone keeps a dot in a folder from cutting it: "a.b/game" still gives
    // "game".
    const char* dot = std::strrchr(name, '.');
    int length = dot ? static_cast<int>(dot - name) : static_cast<int>(std::strlen(name));
    format_path(rom_filename_text, sizeof rom_filename_text, "./%.*s%s", length, name, extension);
    return rom_filename_text;
}

// Copies length bytes of text as a part, refusing one that does not fit.
static void set_part(char* out, const char* text, size_t length) {
    // The >= keeps one byte for the closing zero. A part that is too long becomes empty, not
    // shortened.
    if (length >= PATH_PART_SIZE) {
        std::printf("Path too long: %.60s...\n", text);
        out[0] = 0;
        return;
    }
    std::memcpy(out, text, length);
    out[length] = 0;
}

// "a/b.c/game.smc" gives directory "a/b.c", name "game" and extension "smc", without separator or
// dot. Drive is left empty. Directory, name and extension each need PATH_PART_SIZE bytes.
void split_path(const char* path, char* drive, char* directory, char* name, char* extension) {
    drive[0] = 0;
    const char* separator = std::strrchr(path, '/');
    if (!separator) separator = std::strrchr(path, '\\');
    const char* base = path;
    if (separator) {
        set_part(directory, path, static_cast<size_t>(separator - path));
        base = separator + 1;
    } else {
        directory[0] = 0;
    }
    const char* dot = std::strrchr(base, '.');
    if (dot) {
        set_part(name, base, static_cast<size_t>(dot - base));
        set_part(extension, dot + 1, std::strlen(dot + 1));
    } else {
        set_part(name, base, std::strlen(base));
        extension[0] = 0;
    }
}

// Puts back the slash and the dot that split_path drops, each only when its part is not empty. The
// caller's path must hold PATH_PART_SIZE bytes.
void make_path(char* path, const char*, const char* directory, const char* name, const char* extension) {
    format_path(path, PATH_PART_SIZE, "%s%s%s%s%s", directory, directory[0] ? "/" : "", name,
                extension[0] ? "." : "", extension);
}

bool make_sram_path(char* out, unsigned size) {
    return format_path(out, size, "%s%s%s", sram_dir, "/", make_rom_filename(".srm"));
}

bool save_sram_file() {
    // Unchanged RAM counts as saved and leaves the disk alone.
    if (!battery_ram_changed(memory)) return true;
    char path[FILE_PATH_SIZE];
    // The write is tried only if the path fitted. A failed write still counts as success when the
    // size code is 0.
    bool saved = make_sram_path(path, sizeof path) && (save_battery_ram(memory, path) || memory.sram_size_code == 0);
    // A save that failed keeps the RAM marked unsaved, indicator and all.
    if (saved) {
        cpu.sram_modified = 0;
        // Paints black over the place where present_frame puts the indicator icon.
        if (menu_options.sram_saving == SAVING_INDICATOR && screen_buffers[0])
            fill_block16(screen_buffers[0], INDICATOR_X, INDICATOR_Y, 0, 0, 0);
    }
    // Asks the system to write its cached file data to storage; this runs after a failed save too.
    sync();
    return saved;
}
