// The SA-1's data units as its register handlers reach them: the DMA, the
// two character conversions, the arithmetic unit and the bit reader.
#pragma once
#include <cstdint>

// DCNT ($2230) and CDMA ($2231) fields.
constexpr bool dma_starts_on_2236(uint8_t dcnt) { return (dcnt & 0xA4) == 0x80; }  // to I-RAM
constexpr bool dma_starts_on_2237(uint8_t dcnt) { return (dcnt & 0xA4) == 0x84; }  // to BW-RAM
constexpr bool conversion_1_selected(uint8_t dcnt) { return (dcnt & 0xB0) == 0xB0; }
constexpr bool conversion_2_selected(uint8_t dcnt) { return (dcnt & 0xB0) == 0xA0; }
constexpr uint8_t conversion_depth(uint8_t cdma) { return cdma & 3; }  // 0: 8 bpp, 1: 4 bpp, 2-3: 2 bpp

void sa1_run_dma();
void sa1_convert_bitmap_row();
// The operation of arith_mode, on the write of $2254.
void sa1_run_arithmetic();
void sa1_read_variable_bits(bool advance, bool peek);
