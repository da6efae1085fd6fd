// DmaSource: the bounded host view through which DMA and HDMA read memory.
// A source stands for a bank's host base (offset o is base[o]) but keeps only
// the buffer that holds the first byte, so no offset can leave that buffer.
#pragma once
#include <cstdint>

struct DmaSource {
    const uint8_t* buffer;  // start of the buffer that holds the source
    uint32_t size;          // bytes in it; 0 = nothing readable
    uint32_t origin;        // the offset that lands on buffer[0] (mod 2^32)
};

// Offsets outside the buffer read as open bus, as an unmapped block would.
inline uint8_t dma_source_byte(const DmaSource& s, uint32_t offset) {
    uint32_t index = offset - s.origin;
    if (index < s.size) return s.buffer[index];
    return (offset >> 8) & 0xFF;
}

// How many of count bytes read from offset on, moving by step (-1, 0 or +1),
// lie inside the buffer one after another, up to the first that does not or
// the 16-bit wrap; at = the host address of the first of them.
inline uint32_t dma_source_run(const DmaSource& s, uint16_t offset, int step, uint32_t count, const uint8_t*& at) {
    const uint32_t index = static_cast<uint32_t>(offset) - s.origin;
    if (index >= s.size) return 0;
    at = s.buffer + index;
    uint32_t room = count;
    if (step > 0) {
        room = s.size - index;
        if (room > 0x10000u - offset) room = 0x10000u - offset;
    } else if (step < 0) {
        room = index + 1;
        if (room > offset + 1u) room = offset + 1u;
    }
    return room < count ? room : count;
}

// A source over a buffer of the emulator's own, read from offset 0.
inline DmaSource dma_source_of_buffer(const uint8_t* buffer, uint32_t size) {
    return DmaSource{buffer, size, 0};
}

// The source of bank:address by the read-map base rule: a host pointer, or
// the buffer a handler code stands for. Returns 0 and an empty source when
// the block has no memory behind it (open bus, the SA-1 bitmap views, a
// window not yet set).
int resolve_dma_source(DmaSource& out, uint8_t bank, uint16_t address);

// The ROM image, which general DMA reads when its block has no memory behind it.
DmaSource dma_rom_source();
