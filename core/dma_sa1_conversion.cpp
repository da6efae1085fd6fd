// SA-1 character conversion 1 on the DMA path: a bitmap in BW-RAM becomes
// planar 2, 4 or 8 bits-per-pixel characters on its way to video RAM.
#include "coproc/coproc.h"
#include "core/core_settings.h"
#include "core/dma_cartridge_sources.h"
#include "core/memory_map.h"
#include <cstring>

DmaScratch dma_scratch;

namespace {

struct BitmapLayout {
    uint32_t bpp;         // 8, 4 or 2 bits per pixel
    uint32_t char_bytes;  // 64, 32 or 16 bytes per character
    uint32_t width;       // characters per bitmap row
    uint32_t line_bytes;  // bytes of one pixel line of the bitmap
    uint32_t row_bytes;   // bytes of one character row (8 pixel lines)
};

BitmapLayout layout_of(uint8_t cdma) {
    BitmapLayout l;
    const uint32_t depth = cdma & 3;
    l.bpp = depth == 0 ? 8 : (depth == 1 ? 4 : 2);
    l.char_bytes = 8 * l.bpp;
    l.width = 1u << ((cdma >> 2) & 7);
    l.line_bytes = l.width * l.bpp;
    l.row_bytes = l.char_bytes * l.width;
    return l;
}

uint8_t bitmap_pixel(const DmaSource& bitmap, uint32_t line_start, uint32_t bpp, uint32_t x) {
    switch (bpp) {
    case 8: return dma_source_byte(bitmap, line_start + x);
    case 4: return (dma_source_byte(bitmap, line_start + (x >> 1)) >> ((x & 1) * 4)) & 0xF;
    default: return (dma_source_byte(bitmap, line_start + (x >> 2)) >> ((x & 3) * 2)) & 3;
    }
}

void convert_character(const DmaSource& bitmap, const BitmapLayout& l, uint32_t row_start, uint32_t c,
                       uint8_t* out) {
    std::memset(out, 0, l.char_bytes);
    for (uint32_t y = 0; y < 8; ++y) {
        const uint32_t line_start = row_start + y * l.line_bytes + c * l.bpp;
        for (uint32_t x = 0; x < 8; ++x) {
            const uint8_t pixel = bitmap_pixel(bitmap, line_start, l.bpp, x);
            for (uint32_t plane = 0; plane < l.bpp; ++plane)
                if (pixel & (1 << plane))
                    out[(plane >> 1) * 16 + 2 * y + (plane & 1)] |= static_cast<uint8_t>(0x80 >> x);
        }
    }
}

}  // namespace

bool sa1_conversion_armed() { return settings.has_sa1 && sa1.conversion_counter != 0; }

bool sa1_conversion_source(DmaSource& out, uint8_t bank, uint16_t address, uint32_t count) {
    const BitmapLayout l = layout_of(register_file[0x2231]);
    uint32_t row_start = l.row_bytes * (address / l.row_bytes);
    uint32_t c = l.width - (l.row_bytes - address % l.row_bytes) / l.char_bytes;
    DmaSource bitmap;
    // A block without memory behind it converts as an all-zero bitmap.
    if (!resolve_dma_source(bitmap, bank, static_cast<uint16_t>(row_start))) bitmap = DmaSource{nullptr, 0, 0};
    for (uint32_t produced = 0; produced < count; produced += l.char_bytes) {
        if (bitmap.size)
            convert_character(bitmap, l, row_start, c, dma_scratch.converted + produced);
        else
            std::memset(dma_scratch.converted + produced, 0, l.char_bytes);
        if (++c == l.width) {
            c = 0;
            row_start += l.row_bytes;
        }
    }
    out = dma_source_of_buffer(dma_scratch.converted, DMA_SCRATCH_SIZE);
    return true;
}
