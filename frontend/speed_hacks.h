// The speed-hack list "hackbase.dat": WDM patches for the loaded image, keyed
// by its CRC-32.
#pragma once
#include <cstddef>
#include <cstdint>

// Applies the matching line of "<home_dir>/hackbase.dat"; 1 when a line matched
// and its items were applied up to its carriage return. SA-1 images are
// never patched (0).
int load_speed_hacks(uint32_t crc32);
// The same on a text in memory, patching image (size bytes).
int apply_speed_hack_text(const uint8_t* text, size_t length, uint32_t crc32, uint8_t* image, size_t size);
