// Loading generated images in tests: through a file and the loader, or
// straight into the image buffer and the ROM initialisation.
#pragma once
#include <string>
#include "tests/support/cart_images.h"

struct LoadOutcome {
    int result = 0;
    std::string output;  // everything printed during the load
};

// Writes the image to `name` in the current folder and loads it.
LoadOutcome load_image_file(const Bytes& image, const std::string& name = "game.sfc");
LoadOutcome load_path(const std::string& path);
// Places the image in memory.rom (LoROM or HiROM as told) and runs init_rom.
std::string init_image(const Bytes& image, bool hirom, int interleave_kind = 0);

// The host byte that a read of address reaches, or null for a handler code.
const uint8_t* read_target(uint32_t address);
const uint8_t* write_target(uint32_t address);
uintptr_t read_code(uint32_t address);   // handler code, or 99 for a host pointer
uintptr_t write_code(uint32_t address);
