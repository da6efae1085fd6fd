// libFuzzer entry over S-DD1 graphics packs: the first two bytes give the
// index file's length, then come the index and the data file. The packs are
// loaded as for a game, and every index entry is looked up as a DMA source
// and its bytes read as far as the source says they reach.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "core/core_settings.h"
#include "core/dma_cartridge_sources.h"
#include "core/dma_source.h"
#include "core/frontend_hooks.h"
#include "frontend/frontend_state.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tools/headless_platform.h"

namespace {

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("sdd1_pack");
    mkdir("sfa2sdd1", 0755);
    std::snprintf(rom_dir, sizeof rom_dir, ".");
    std::strcpy(memory.rom_title, "STREET FIGHTER ALPHA2");
    headless.menu_poll_hook = press_keys_on_alternate_polls;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t index_size = std::min<size_t>(static_cast<size_t>(data[0] | data[1] << 8), size - 2);
    write_fuzz_file("sfa2sdd1/sdd1gfx.idx", data + 2, index_size);
    write_fuzz_file("sfa2sdd1/sdd1gfx.dat", data + 2 + index_size, size - 2 - index_size);
    load_sdd1_packs();
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < memory.sdd1_pack_count && i < 64; ++i) {
        // The key's bank, address and megabyte, as a DMA from that source forms it.
        const uint32_t key = le32(memory.sdd1_pack_index + 12 * i);
        const uint8_t bank = static_cast<uint8_t>(0xC0 | ((key >> 20) & 0xF));
        const uint16_t address = static_cast<uint16_t>(key >> 4);
        for (int r = 0; r < 4; ++r) register_file[0x4804 + r] = static_cast<uint8_t>(key & 7);
        DmaSource source;
        if (!sdd1_dma_source(source, bank, address, 0x10000)) continue;
        for (uint32_t b = 0; b < source.size && b < 0x10000; ++b) sum = sum + source.buffer[b];
        for (uint32_t b = 0; b < 0x10000; b += 0x100) sum = sum + dma_source_byte(source, source.origin + b);
    }
    free_sdd1_packs(memory);
    return 0;
}
