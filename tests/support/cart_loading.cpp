// Test-side loading helpers around load_rom_file and init_rom.
#include "tests/support/cart_loading.h"
#include "core/cartridge_header.h"
#include "core/memory_map.h"
#include "core/rom_loader.h"
#include <cstring>
#include <gtest/gtest.h>

// Puts a generated image into the global memory by one of two routes, then lets tests inspect the
// block maps that result. One route writes a real file and goes through load_rom_file; the other
// fills memory.rom directly and calls init_rom. Both capture stdout around the call, so messages
// can be checked as text. The lookups index the maps by address bits 12 to 23, so they mean
// something only after a load has built the maps.
LoadOutcome load_path(const std::string& path) {
    LoadOutcome outcome;
    testing::internal::CaptureStdout();
    outcome.result = load_rom_file(memory, path.c_str());
    outcome.output = testing::internal::GetCapturedStdout();
    return outcome;
}

LoadOutcome load_image_file(const Bytes& image, const std::string& name) {
    write_file(name, image);
    return load_path(name);
}

std::string init_image(const Bytes& image, bool hirom, int interleave_kind) {
    // Clearing the whole buffer first keeps the tail of a longer, earlier image from showing up
    // behind this one. The image must fit in the buffer, as the copy takes its full size.
    std::memset(memory.rom, 0, MAX_ROM_SIZE);
    std::memcpy(memory.rom, image.data(), image.size());
    memory.image_size = static_cast<uint32_t>(image.size());
    memory.hirom = hirom ? 1 : 0;
    memory.lorom = hirom ? 0 : 1;
    std::strcpy(memory.loaded_rom_path, "game.sfc");
    testing::internal::CaptureStdout();
    init_rom(memory, interleave_kind);
    memory.rom_loaded = 1;
    return testing::internal::GetCapturedStdout();
}

static const uint8_t* target_of(BlockEntry entry, uint32_t address) {
    if (is_handler_code(entry)) return nullptr;
    // Entries are biased so that the full 16-bit offset is added, not just the offset within the
    // block: $7E:1234 uses block 0x7E1 and adds 0x1234.
    return entry + (address & 0xFFFF);
}

const uint8_t* read_target(uint32_t address) { return target_of(memory.read_map[(address >> 12) & 0xFFF], address); }
const uint8_t* write_target(uint32_t address) { return target_of(memory.write_map[(address >> 12) & 0xFFF], address); }

uintptr_t read_code(uint32_t address) {
    BlockEntry e = memory.read_map[(address >> 12) & 0xFFF];
    return is_handler_code(e) ? handler_code_of(e) : 99;
}
uintptr_t write_code(uint32_t address) {
    BlockEntry e = memory.write_map[(address >> 12) & 0xFFF];
    return is_handler_code(e) ? handler_code_of(e) : 99;
}
