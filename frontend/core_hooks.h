// The front-end side of the core hooks: the joypad bits, saving battery RAM on
// request, and the S-DD1 pack buffers.
#pragma once
#include <cstdint>
#include "core/memory_map.h"

constexpr uint32_t PAD_CONNECTED = 0x80000000;
constexpr uint32_t PAD_B = 0x8000;
constexpr uint32_t PAD_Y = 0x4000;
constexpr uint32_t PAD_SELECT = 0x2000;
constexpr uint32_t PAD_START = 0x1000;
constexpr uint32_t PAD_UP = 0x800;
constexpr uint32_t PAD_DOWN = 0x400;
constexpr uint32_t PAD_LEFT = 0x200;
constexpr uint32_t PAD_RIGHT = 0x100;
constexpr uint32_t PAD_A = 0x80;
constexpr uint32_t PAD_X = 0x40;
constexpr uint32_t PAD_L = 0x20;
constexpr uint32_t PAD_R = 0x10;

// The first joypad's word for a key mask in a button layout (0 normal, 1 swapped).
uint32_t joypad_word_for_keys(uint32_t keys, uint8_t layout);
// The battery-RAM file of the loaded image: sram_dir + "/" + make_rom_filename(".srm").
bool make_sram_path(char* out, unsigned size);
int compare_sdd1_index_entries(const void* first, const void* second);

// Core messages with this code tell why an image could not be loaded.
constexpr int LOAD_FAILURE_CODE = 4;

// The reason of the last load that failed, for the loading screen; the
// loading code empties it before each load.
struct LoadFailure {
    char reason[256];
};
extern LoadFailure load_failure;
