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
