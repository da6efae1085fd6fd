// Interleaved image layouts: the permutation tables of 32 KB blocks and the
// in-place permutation that undoes them.
#pragma once
#include <cstdint>

constexpr uint32_t INTERLEAVE_BLOCK = 0x8000;
constexpr uint32_t MAX_INTERLEAVE_BLOCKS = 192;  // 6 MB of 32 KB blocks

// Each fills table[p] = the source block that ends up at p; returns the count.
uint32_t half_swap_table(uint32_t image_size, uint32_t* table);
uint32_t six_megabyte_table(uint32_t* table);
uint32_t bit_swap_table(uint32_t image_size, uint32_t* table);

// New block p = old block table[p]; the table is consumed. Returns 0 when the
// scratch block could not be allocated (nothing moves then).
int permute_rom_blocks(uint8_t* rom, uint32_t* table, uint32_t count);
