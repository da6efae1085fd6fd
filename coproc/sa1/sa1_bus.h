// The SA-1's 24-bit bus: its two block maps with a 16-entry handler table
// behind the codes, inline for the instruction handlers. No cycle
// accounting, no speed words.
#pragma once
#include <cstdint>
#include "coproc/sa1/sa1.h"

using Sa1ReadHandler = uint8_t (*)(uint32_t address);
using Sa1WriteHandler = void (*)(uint8_t value, uint32_t address);

extern const Sa1ReadHandler sa1_read_handlers[16];
extern const Sa1WriteHandler sa1_write_handlers[16];

constexpr uint32_t SA1_IRAM_OFFSET = 0x3000;  // I-RAM in the register file
constexpr uint32_t SA1_IRAM_SIZE = 0x800;     // the chip's 2 KB from $3000

inline uint8_t sa1_bus_read(uint32_t address) {
    BlockEntry entry = sa1_read_map[(address >> 12) & 0xFFF];
    if (is_handler_code(entry)) return sa1_read_handlers[handler_code_of(entry)](address);
    return entry[address & 0xFFFF];
}

inline void sa1_bus_write(uint8_t value, uint32_t address) {
    BlockEntry entry = sa1_write_map[(address >> 12) & 0xFFF];
    if (is_handler_code(entry)) {
        sa1_write_handlers[handler_code_of(entry)](value, address);
        return;
    }
    entry[address & 0xFFFF] = value;
}

// Applies a $2225 value: the window blocks get code 8 or, with bit 7, the
// bitmap view code 10.
void sa1_map_bwram_window(uint8_t value);
// Applies a $2220-$2223 value to both processors' read maps.
void sa1_map_rom_quarter(uint32_t quarter, uint8_t value);
