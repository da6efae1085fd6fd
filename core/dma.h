// DmaChannel, the eight DMA/HDMA channel records, and the general DMA and
// HDMA entry points that the $420B write and the scan-line events call.
#pragma once
#include <cstdint>
#include "core/dma_source.h"

struct DmaChannel {
    uint8_t direction;      // 1 = B bus to A bus
    uint8_t a_fixed;
    uint8_t a_decrement;
    uint8_t transfer_mode;  // register pattern 0-7
    uint8_t a_bank;
    uint16_t a_address;
    uint16_t table_address;
    uint8_t b_address;        // B register = $2100 + b_address
    uint16_t transfer_count;  // 0 means 65536
    uint8_t indirect;
    uint16_t indirect_address;
    uint8_t indirect_bank;
    uint8_t single_transfer;
    uint8_t line_counter;
    uint8_t do_transfer;
    // HDMA data position. The data is read through hdma_source, whose window
    // bounds every byte; the two positions are offsets from its base, so a
    // save state can store them and rebuild the source. hdma_pointer_valid 0
    // means the position must be recomputed before use.
    DmaSource hdma_source;
    uint32_t hdma_data_pointer;
    uint32_t hdma_block_start;
    uint8_t hdma_pointer_valid;
};

constexpr int DMA_CHANNEL_COUNT = 8;

extern DmaChannel dma_channels[DMA_CHANNEL_COUNT];

// Bytes one HDMA transfer moves, by transfer mode.
constexpr uint8_t HDMA_BYTES_PER_MODE[8] = {1, 2, 2, 4, 4, 2, 2, 4};

// B-register offset of byte i of a transfer mode's pattern.
inline uint8_t dma_pattern_offset(uint8_t mode, uint32_t i) {
    switch (mode & 7) {
    case 1:
    case 5: return i & 1;
    case 3:
    case 7: return (i >> 1) & 1;
    case 4: return i & 3;
    default: return 0;  // modes 0, 2, 6: one register
    }
}

// The B register that byte i of the channel's pattern goes to; B-bus
// addresses are 8 bits, so the pattern wraps inside $2100-$21FF.
inline uint16_t dma_b_register(const DmaChannel& ch, uint32_t i) {
    return static_cast<uint16_t>(0x2100 | ((ch.b_address + dma_pattern_offset(ch.transfer_mode, i)) & 0xFF));
}

void reset_dma_channels();
void do_dma_channel(int channel);
void start_hdma_frame();
uint8_t do_hdma_line(uint8_t mask);

// The channel's HDMA data position is to be recomputed (a register write moved it).
inline void drop_hdma_pointer(DmaChannel& ch) { ch.hdma_pointer_valid = 0; }
