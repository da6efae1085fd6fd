// The S-DD1's bank registers: each quarter of banks $C0-$FF shows one
// megabyte of the image, 64 KB per bank as in a HiROM layout.
#include "coproc/sdd1/sdd1.h"
#include "core/memory_map.h"

void sdd1_set_bank_map(int index, int megabyte) {
    const uint32_t first_bank = 0xC0 + 16 * static_cast<uint32_t>(index & 3);
    for (uint32_t k = 0; k < 16; ++k) {
        // Megabytes 6 and 7 lie past the largest image: offsets wrap around the
        // image, so every bank stays inside the ROM buffer.
        uint32_t offset = static_cast<uint32_t>(megabyte & 7) * 0x100000 + k * 0x10000;
        BlockEntry entry = map_code(MAP_NONE);
        if (memory.rom && memory.image_size) {
            offset %= memory.image_size;
            entry = memory.rom + offset;
        }
        const uint32_t first_block = (first_bank + k) << 4;
        for (uint32_t block = first_block; block < first_block + 16; ++block) memory.read_map[block] = entry;
    }
}

void sdd1_reset() {
    if (!register_file) return;
    // The register-file bytes hold the reset fill otherwise, and a non-zero
    // $4801 would make the first fixed-source DMA read compressed data.
    for (uint32_t address = 0x4800; address < 0x4804; ++address) register_file[address] = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        register_file[0x4804 + quarter] = static_cast<uint8_t>(quarter);
        sdd1_set_bank_map(quarter, quarter);
    }
}
