// A flat console for port, DMA and HDMA tests: work RAM in the low pages and
// in banks $7E-$7F, the picture and processor pages, a patterned ROM in the
// upper half of the low banks and whole in banks $40-$7D and $C0-$FF.
#pragma once
#include <cstdint>

// Byte i of the ROM image pattern.
uint8_t rom_pattern_byte(uint32_t i);

// Allocates the memory once, then rebuilds the map, clears the register
// file and work RAM, resets the channels and parks the scan-line events.
void set_up_flat_console();

// Maps the blocks first_block..last_block (inclusive) to entry, at the given speed.
void map_blocks(uint32_t first_block, uint32_t last_block, uint8_t* entry, uint32_t speed, bool ram = false);

// Programs channel n through its $43xx ports.
struct ChannelSetup {
    uint8_t control;  // $43x0
    uint8_t b_address;
    uint32_t a_address;  // bank << 16 | address
    uint16_t count;      // count, or indirect address for HDMA
    uint8_t indirect_bank;
};
void program_channel(int n, const ChannelSetup& setup);
