// Core hooks: messages, joypad, file names, S-DD1 packs.
#include "core/frontend_hooks.h"
#include "core/memory_map.h"
#include <cstdio>
#include <cstring>

void port_message(int, int, const char* text) { std::printf("%s\n", text); }

uint32_t read_joypad(int) { return 0; }

const char* make_rom_filename(const char* extension) {
    static char name[4096];
    std::printf("get snapshot dir\n");
    const char* path = memory.loaded_rom_path;
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    name[0] = '.';
    name[1] = '/';
    std::strncpy(name + 2, base, sizeof name - 3);
    name[sizeof name - 1] = 0;
    char* dot = std::strrchr(name + 2, '.');
    if (dot) *dot = 0;
    std::strncat(name, extension, sizeof name - std::strlen(name) - 1);
    return name;
}

void load_sdd1_packs() {}

// Copies at most PATH_PART_SIZE - 1 bytes of [begin, end) and terminates.
static void copy_path_part(char* out, const char* begin, const char* end) {
    size_t length = static_cast<size_t>(end - begin);
    if (length > PATH_PART_SIZE - 1) length = PATH_PART_SIZE - 1;
    std::memcpy(out, begin, length);
    out[length] = 0;
}

void split_path(const char* path, char* drive, char* directory, char* name, char* extension) {
    drive[0] = 0;
    const char* separator = std::strrchr(path, '/');
    if (!separator) separator = std::strrchr(path, '\\');
    const char* name_start = path;
    if (separator) {
        copy_path_part(directory, path, separator);
        name_start = separator + 1;
    } else {
        directory[0] = 0;
    }
    const char* end = path + std::strlen(path);
    const char* dot = std::strrchr(name_start, '.');
    if (dot) {
        copy_path_part(name, name_start, dot);
        copy_path_part(extension, dot + 1, end);
    } else {
        copy_path_part(name, name_start, end);
        extension[0] = 0;
    }
}

void make_path(char* path, const char*, const char* directory, const char* name, const char* extension) {
    std::snprintf(path, PATH_PART_SIZE, "%s%s%s%s%s", directory, directory[0] ? "/" : "", name,
                  extension[0] ? "." : "", extension);
}
