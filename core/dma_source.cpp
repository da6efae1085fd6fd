// Resolving a DMA or HDMA source from the read map. The base of a bank may
// point before or past its buffer (a 4 KB block of a bank, a window at
// $6000), so the source keeps the buffer that holds the first byte instead.
#include "core/dma_source.h"
#include "core/memory_map.h"

namespace {

struct HostBuffer {
    const uint8_t* start;
    uint32_t size;
};

// The emulator's own buffers that block entries point into.
int known_buffers(HostBuffer* out) {
    int n = 0;
    if (memory.ram) out[n++] = {memory.ram, WORK_RAM_SIZE};
    if (memory.io_registers) {
        out[n++] = {memory.io_registers, IO_REGISTER_SIZE};
        out[n++] = {memory.io_registers + IO_REGISTER_SIZE, ROM_ALLOCATION_SIZE - IO_REGISTER_SIZE};
    }
    if (memory.sram) out[n++] = {memory.sram, SRAM_BUFFER_SIZE};
    if (memory.vram) out[n++] = {memory.vram, VRAM_SIZE};
    return n;
}

// base is a bank base as an integer; the first byte read is base + offset.
DmaSource source_in_buffers(uintptr_t base, uint16_t offset) {
    HostBuffer buffers[5];
    int n = known_buffers(buffers);
    uintptr_t first = base + offset;
    for (int i = 0; i < n; ++i) {
        uintptr_t start = reinterpret_cast<uintptr_t>(buffers[i].start);
        if (first >= start && first - start < buffers[i].size)
            return DmaSource{buffers[i].start, buffers[i].size, static_cast<uint32_t>(start - base)};
    }
    return DmaSource{nullptr, 0, 0};
}

// A host pointer into a buffer of another unit (coprocessor RAM, cartridge
// RAM): only the blocks of the bank that carry the same entry are known to
// lie behind it.
DmaSource source_in_blocks(uint8_t bank, uint16_t address, BlockEntry entry) {
    uint32_t first_block = static_cast<uint32_t>(bank) << 4;
    uint32_t block = first_block | (address >> 12);
    uint32_t low = block, high = block;
    while (low > first_block && memory.read_map[low - 1] == entry) --low;
    while (high < first_block + 15 && memory.read_map[high + 1] == entry) ++high;
    uint32_t low_offset = (low - first_block) << 12;
    return DmaSource{entry + low_offset, (high - low + 1) << 12, low_offset};
}

}  // namespace

int resolve_dma_source(DmaSource& out, uint8_t bank, uint16_t address) {
    BlockEntry entry = memory.read_map[(static_cast<uint32_t>(bank) << 4) | (address >> 12)];
    out = DmaSource{nullptr, 0, 0};
    if (!is_handler_code(entry)) {
        out = source_in_buffers(reinterpret_cast<uintptr_t>(entry), address);
        if (!out.buffer) out = source_in_blocks(bank, address, entry);
        return 1;
    }
    const uint8_t* base = nullptr;
    uintptr_t bias = 0;
    switch (handler_code_of(entry)) {
    case MAP_PPU: base = memory.io_registers; bias = 0x2000; break;
    case MAP_CPU: base = memory.io_registers; bias = 0x4000; break;
    case MAP_COPROC: base = memory.io_registers; bias = 0x6000; break;
    case MAP_LOROM_SRAM:
    case MAP_SA1_BWRAM: base = memory.sram; break;
    case MAP_HIROM_SRAM: base = memory.sram; bias = 0x6000; break;
    case MAP_C4: base = memory.c4_ram; bias = 0x6000; break;
    case MAP_RAM_WINDOW: base = memory.ram_window; bias = 0x6000; break;
    default: return 0;
    }
    if (!base) return 0;
    out = source_in_buffers(reinterpret_cast<uintptr_t>(base) - bias, address);
    return 1;
}

DmaSource dma_rom_source() {
    if (!memory.rom) return DmaSource{nullptr, 0, 0};
    return DmaSource{memory.rom, ROM_ALLOCATION_SIZE - IO_REGISTER_SIZE, 0};
}
