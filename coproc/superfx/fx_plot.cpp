// SuperFX bitmap plotting: the character tables that turn a pixel position
// into a byte offset, PLOT and RPIX per colour mode, and COLOR, GETC and
// CMODE. Every pixel offset is masked to the RAM bank, whatever the screen's
// footprint in the OBJ layout or colour mode 2.
#include "coproc/superfx/fx_handlers.h"

namespace {

// Bytes per character as the tables space them (mode 2 uses mode 3's).
constexpr uint32_t TABLE_CHARACTER_BYTES[4] = {16, 32, 64, 64};
// Offset of each bit plane's byte from its pixel row's first byte.
constexpr uint32_t PLANE_OFFSETS[8] = {0, 1, 16, 17, 32, 33, 48, 49};

uint32_t pixel_offset(uint32_t x, uint32_t y) {
    return fx.row_table[y >> 3] + fx.column_table[(x >> 3) & 31] + (y & 7) * 2;
}

bool transparent(uint8_t colour, uint32_t planes) {
    if (por_opaque(fx.por)) return false;
    if (planes == 8 && por_obj(fx.por)) return colour == 0;
    return (colour & 0x0F) == 0;
}

template <uint32_t Planes>
void plot() {
    fx_finish(1);
    const uint32_t x = fx.r[1];
    const uint32_t y = fx.r[2] & 0xFF;
    fx.r[1] = static_cast<uint16_t>(x + 1);
    if (y >= fx.screen_height) return;
    uint8_t colour = fx.colr;
    if (Planes != 8 && por_dither(fx.por) && ((x ^ y) & 1)) colour = static_cast<uint8_t>(colour >> 4);
    if (transparent(colour, Planes)) return;
    const uint32_t offset = pixel_offset(x, y);
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    for (uint32_t p = 0; p < Planes; ++p) {
        uint8_t& byte = fx.ram[(offset + PLANE_OFFSETS[p]) & FX_PLOT_MASK];
        byte = ((colour >> p) & 1) ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
    }
    fx.ram_written = 1;
}

// The index always goes to R0; only the 8-bit mode sets Z from it.
template <uint32_t Planes>
void rpix() {
    fx_finish(1);
    const uint32_t x = fx.r[1];
    const uint32_t y = fx.r[2] & 0xFF;
    if (y >= fx.screen_height) return;
    const uint32_t offset = pixel_offset(x, y);
    const uint32_t shift = 7 - (x & 7);
    uint16_t value = 0;
    for (uint32_t p = 0; p < Planes; ++p)
        value = static_cast<uint16_t>(value | ((fx.ram[(offset + PLANE_OFFSETS[p]) & FX_PLOT_MASK] >> shift) & 1) << p);
    fx.r[0] = value;
    if (Planes == 8) fx.zero_value = value;
}

void set_colour(uint16_t v) {
    if (por_high_nibble(fx.por)) v = static_cast<uint16_t>((v & 0xFFF0) | ((v >> 4) & 0x0F));
    v &= 0xFF;
    if (por_keep_high(fx.por)) v = static_cast<uint16_t>((fx.colr & 0xF0) | (v & 0x0F));
    fx.colr = static_cast<uint8_t>(v);
    fx_finish(1);
}

}  // namespace

const FxPixelHandlers fx_pixel_table[4] = {
    {fx_plot_2bpp, fx_rpix_2bpp},
    {fx_plot_4bpp, fx_rpix_4bpp},
    {fx_plot_4bpp, fx_rpix_4bpp},
    {fx_plot_8bpp, fx_rpix_8bpp},
};

void fx_plot_2bpp() { plot<2>(); }
void fx_rpix_2bpp() { rpix<2>(); }
void fx_plot_4bpp() { plot<4>(); }
void fx_rpix_4bpp() { rpix<4>(); }
void fx_plot_8bpp() { plot<8>(); }
void fx_rpix_8bpp() { rpix<8>(); }

// Heights 128-192 number characters column by column; 256 (the OBJ layout)
// in four blocks of 16 x 16.
void fx_build_screen_tables() {
    if (fx.tables_mode == fx.colour_mode && fx.tables_height == fx.screen_height && fx.tables_base == fx.screen_base)
        return;
    const uint32_t t = TABLE_CHARACTER_BYTES[fx.colour_mode & 3];
    const uint32_t rows = fx.screen_height / 8;
    for (uint32_t i = 0; i < 32; ++i) {
        if (fx.screen_height == 256) {
            fx.row_table[i] = fx.screen_base + (i & 15) * 16 * t + (i >= 16 ? 512 * t : 0);
            fx.column_table[i] = (i & 15) * t + (i >= 16 ? 256 * t : 0);
        } else {
            fx.row_table[i] = fx.screen_base + i * t;
            fx.column_table[i] = i * rows * t;
        }
    }
    fx.tables_mode = fx.colour_mode;
    fx.tables_height = fx.screen_height;
    fx.tables_base = fx.screen_base;
}

void fx_op_color() { set_colour(fx_source()); }
void fx_op_getc() { set_colour(fx.rom_buffer); }

void fx_op_cmode() {
    fx.por = static_cast<uint8_t>(fx_source());
    fx.screen_height = por_obj(fx.por) ? 256 : fx.scmr_height;
    fx_build_screen_tables();
    fx_finish(1);
}
