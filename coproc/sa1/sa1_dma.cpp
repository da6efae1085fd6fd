// The SA-1's normal DMA (ROM, BW-RAM or I-RAM into I-RAM or BW-RAM, done at
// once) and character conversion 2 (two pixel rows at a time from the
// registers into planar 8 bpp characters in I-RAM).
#include "coproc/sa1/sa1_bus.h"
#include "coproc/sa1/sa1_units.h"
#include "core/cpu_state.h"
#include <cstring>

namespace {

// DMA addresses and lengths into I-RAM are taken modulo 1 KB.
constexpr uint32_t DMA_IRAM_MASK = 0x3FF;

uint32_t register_long(uint32_t address) {
    return register_file[address] | register_file[address + 1] << 8 | uint32_t(register_file[address + 2]) << 16;
}

uint8_t* iram() { return register_file + SA1_IRAM_OFFSET; }

uint32_t bwram_mask() { return cpu.sram_mask & (SRAM_BUFFER_SIZE - 1); }

struct Span {
    uint8_t* start;
    uint8_t* end;  // the end of the buffer the span starts in
};

bool inside(const uint8_t* p, const uint8_t* buffer, uint32_t size) { return p >= buffer && p < buffer + size; }

// A ROM-mode source may be any host block of the SA-1's map; the copy is
// held inside the buffer that block belongs to.
Span host_source(uint32_t address) {
    BlockEntry entry = sa1_read_map[(address >> 12) & 0xFFF];
    uint8_t* p = is_handler_code(entry) ? memory.rom + (address & 0xFFFF) : entry + (address & 0xFFFF);
    if (inside(p, memory.io_registers, ROM_ALLOCATION_SIZE)) return {p, memory.io_registers + ROM_ALLOCATION_SIZE};
    if (inside(p, memory.ram, WORK_RAM_SIZE)) return {p, memory.ram + WORK_RAM_SIZE};
    if (inside(p, memory.sram, SRAM_BUFFER_SIZE)) return {p, memory.sram + SRAM_BUFFER_SIZE};
    return {p, p};
}

uint32_t clip(uint32_t length, const Span& span) {
    const uint32_t room = static_cast<uint32_t>(span.end - span.start);
    return length < room ? length : room;
}

}  // namespace

void sa1_run_dma() {
    const uint8_t dcnt = register_file[0x2230];
    const uint32_t source = register_long(0x2232);
    const uint32_t destination = register_long(0x2235);
    uint32_t length = register_file[0x2238] | register_file[0x2239] << 8;
    const uint32_t mask = bwram_mask();

    Span from;
    switch (dcnt & 3) {
    case 0:
        from = host_source(source);
        break;
    case 1:
        from = {memory.sram + (source & mask), memory.sram + SRAM_BUFFER_SIZE};
        length &= mask;
        break;
    default:
        from = {iram() + (source & DMA_IRAM_MASK), iram() + SA1_IRAM_SIZE};
        length &= DMA_IRAM_MASK;
        break;
    }
    Span to;
    if (dcnt & 4) {
        to = {memory.sram + (destination & mask), memory.sram + SRAM_BUFFER_SIZE};
        length &= mask;
    } else {
        to = {iram() + (destination & DMA_IRAM_MASK), iram() + SA1_IRAM_SIZE};
        length &= DMA_IRAM_MASK;
    }
    // A BW-RAM start plus length can pass the end of the buffer: the copy
    // stops there.
    length = clip(clip(length, from), to);
    std::memmove(to.start, from.start, length);

    register_file[0x2301] |= SA1_IRQ_DMA;
    if (register_file[0x220A] & SA1_IRQ_DMA) {
        sa1.irq_sources |= SA1_IRQ_DMA;
        sa1.sa1_flags |= SA1_FLAG_IRQ;
    }
}

void sa1_convert_bitmap_row() {
    std::memcpy(sa1.conversion_staging + sa1.conversion_counter * 16, register_file + 0x2240, 16);
    sa1.conversion_counter = (sa1.conversion_counter + 1) & 7;
    if (sa1.conversion_counter & 3) return;
    // Only the 8 bpp depth is converted.
    if (conversion_depth(register_file[0x2231]) != 0) return;
    const uint32_t half = sa1.conversion_counter == 0 ? 1 : 0;
    const uint8_t* pixels = sa1.conversion_staging + 64 * half;
    const uint32_t base = (register_file[0x2235] | register_file[0x2236] << 8) + 64 * half;
    for (uint32_t row = 0; row < 8; ++row) {
        for (uint32_t plane = 0; plane < 8; ++plane) {
            uint8_t bits = 0;
            for (uint32_t x = 0; x < 8; ++x) bits = static_cast<uint8_t>(bits << 1 | ((pixels[row * 8 + x] >> plane) & 1));
            // The destination wraps inside the 2 KB of I-RAM.
            const uint32_t offset = base + (plane >> 1) * 16 + row * 2 + (plane & 1);
            iram()[offset & (SA1_IRAM_SIZE - 1)] = bits;
        }
    }
}
