// The S-DD1 source of a general DMA: the chip's decompressor run into the
// scratch buffer, or the pre-decoded pack entry keyed by the source address.
#include "coproc/coproc.h"
#include "core/core_settings.h"
#include "core/dma_cartridge_sources.h"
#include "core/memory_map.h"

namespace {

constexpr uint32_t PACK_ENTRY_BYTES = 12;

uint32_t little_endian_word(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool pack_source(DmaSource& out, uint8_t bank, uint16_t address) {
    if (bank < 0xC0 || !memory.sdd1_pack_index || !memory.sdd1_pack_data) return false;
    // The megabyte as the bank map takes it from the register.
    const uint32_t megabyte = register_file[0x4804 + ((bank - 0xC0) >> 4)] & 7;
    const uint32_t source = static_cast<uint32_t>(bank) << 16 | address;
    const uint32_t key = ((source << 4) & 0xFFFFF0) | megabyte;
    for (uint32_t i = 0; i < memory.sdd1_pack_count; ++i) {
        const uint8_t* entry = memory.sdd1_pack_index + i * PACK_ENTRY_BYTES;
        if (little_endian_word(entry) != key) continue;
        // The entry's data is bounded by the data file: bytes past it read as open bus.
        const uint32_t offset = little_endian_word(entry + 4);
        const uint32_t size = memory.sdd1_pack_data_size;
        out = offset < size ? DmaSource{memory.sdd1_pack_data + offset, size - offset, 0} : DmaSource{nullptr, 0, 0};
        return true;
    }
    return false;
}

}  // namespace

bool sdd1_dma_source(DmaSource& out, uint8_t bank, uint16_t address, uint32_t count) {
    if (!settings.sdd1_builtin_decoder) return pack_source(out, bank, address);
    DmaSource input;
    if (!resolve_dma_source(input, bank, address)) return false;
    const uint32_t index = address - input.origin;
    if (index >= input.size) return false;
    // The compressed stream ends where its buffer does, or at the image's end
    // for a source in the image: the decoder reads zero bits past it.
    uint32_t available = input.size - index;
    if (input.buffer == memory.rom) {
        const uint32_t image = memory.image_size;
        available = index < image ? image - index : 0;
    }
    sdd1_decompress(dma_scratch.sdd1_output, input.buffer + index, available, count);
    out = dma_source_of_buffer(dma_scratch.sdd1_output, DMA_SCRATCH_SIZE);
    return true;
}
