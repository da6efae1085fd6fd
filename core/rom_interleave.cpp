// Undoing interleaved dumps: half-swapped images, the 6 MB order and the
// late bit-swap correction, by exchanging 32 KB blocks in place.
#include "core/rom_interleave.h"
#include <cstdlib>
#include <cstring>

// With n banks of 64 KB, even blocks come from the upper half and odd ones from the lower. For 1
// MB n is 16, so new blocks 0, 1, 2 are old 16, 0, 17; an odd last 32 KB stays put.
uint32_t half_swap_table(uint32_t image_size, uint32_t* table) {
    uint32_t n = image_size >> 16;
    if (n > MAX_INTERLEAVE_BLOCKS / 2) n = MAX_INTERLEAVE_BLOCKS / 2;
    for (uint32_t k = 0; k < n; ++k) {
        table[2 * k] = n + k;
        table[2 * k + 1] = k;
    }
    return 2 * n;
}

uint32_t six_megabyte_table(uint32_t* table) {
    for (uint32_t k = 0; k < 32; ++k) {
        table[2 * k] = k + 32;
        table[2 * k + 1] = k;
    }
    for (uint32_t k = 0; k < 64; ++k) {
        table[64 + 2 * k] = (k + 128) & 0xFF;
        table[65 + 2 * k] = k + 64;
    }
    return MAX_INTERLEAVE_BLOCKS;
}

uint32_t bit_swap_table(uint32_t image_size, uint32_t* table) {
    uint32_t blocks = image_size / INTERLEAVE_BLOCK;
    uint32_t count = 0;
    if (blocks > 64) {
        count = 128;
    } else if (blocks > 1) {
        count = 1;
        while (count < blocks) count <<= 1;
    }
    // Bits 1-2 of the block number trade places with bits 3-4, so block 2 comes from 8 and block 8
    // from 2.
    for (uint32_t i = 0; i < count; ++i) table[i] = (i & ~0x1Eu) | ((i >> 2) & 6) | ((i << 2) & 0x18);
    return count;
}

int permute_rom_blocks(uint8_t* rom, uint32_t* table, uint32_t count) {
    uint8_t* scratch = static_cast<uint8_t*>(std::malloc(INTERLEAVE_BLOCK));
    if (!scratch) return 0;
    for (uint32_t p = 0; p < count; ++p) {
        uint32_t s = table[p];
        if (s == p || s >= MAX_INTERLEAVE_BLOCKS) continue;
        uint32_t q = p + 1;
        while (q < count && table[q] != p) ++q;
        // No later position wants block p, so moving it would lose track of it; p stays as it is.
        if (q == count) continue;
        uint8_t* block_p = rom + p * INTERLEAVE_BLOCK;
        uint8_t* block_s = rom + s * INTERLEAVE_BLOCK;
        std::memcpy(scratch, block_p, INTERLEAVE_BLOCK);
        std::memcpy(block_p, block_s, INTERLEAVE_BLOCK);
        std::memcpy(block_s, scratch, INTERLEAVE_BLOCK);
        // Old block p now sits at s, so the entry that wanted it must look there. The table 2, 0,
        // 3, 1 becomes 0, 2, 3, 1 after the first swap.
        table[q] = s;
        table[p] = p;
    }
    std::free(scratch);
    return 1;
}
