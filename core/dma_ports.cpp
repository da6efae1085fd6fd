// The $43x0-$43xF channel registers of the eight DMA channels. Writes that
// move the HDMA data (bank, count/indirect address, indirect bank, table
// address) make the channel recompute its data position.
#include "core/cpu_ports.h"
#include "core/dma.h"
#include "core/memory_map.h"
#include "picture/ppu_state.h"

namespace {

// Decodes a write into the fields of one DmaChannel and also keeps the raw byte in register_file.
// Reads are answered mostly from that raw copy; live fields serve only the indirect bank and,
// while the channel's bit in hdma_mask is set, the line counter. The two helpers replace one half
// of a 16-bit field and keep the other, so the bytes may be written in either order.
inline uint16_t with_low(uint16_t word, uint8_t value) { return static_cast<uint16_t>((word & 0xFF00) | value); }
inline uint16_t with_high(uint16_t word, uint8_t value) {
    return static_cast<uint16_t>((word & 0x00FF) | value << 8);
}

}  // namespace

void write_dma_register(uint8_t value, uint16_t address) {
    // Address bits 4-6 pick the channel: $4325 gives 0x432 & 7 = 2.
    DmaChannel& ch = dma_channels[(address >> 4) & 7];
    switch (address & 0xF) {
    case 0x0:
        ch.direction = value >> 7;
        ch.indirect = (value >> 6) & 1;
        ch.a_decrement = (value >> 4) & 1;
        ch.a_fixed = (value >> 3) & 1;
        ch.transfer_mode = value & 7;
        break;
    case 0x1: ch.b_address = value; break;
    case 0x2: ch.a_address = with_low(ch.a_address, value); break;
    case 0x3: ch.a_address = with_high(ch.a_address, value); break;
    case 0x4:
        ch.a_bank = value;
        drop_hdma_pointer(ch);
        break;
    case 0x5:
        // One register pair feeds both fields, so count and indirect address change together.
        ch.transfer_count = with_low(ch.transfer_count, value);
        ch.indirect_address = with_low(ch.indirect_address, value);
        drop_hdma_pointer(ch);
        break;
    case 0x6:
        ch.transfer_count = with_high(ch.transfer_count, value);
        ch.indirect_address = with_high(ch.indirect_address, value);
        drop_hdma_pointer(ch);
        break;
    case 0x7:
        ch.indirect_bank = value;
        drop_hdma_pointer(ch);
        break;
    case 0x8:
        ch.table_address = with_low(ch.table_address, value);
        drop_hdma_pointer(ch);
        break;
    case 0x9:
        ch.table_address = with_high(ch.table_address, value);
        drop_hdma_pointer(ch);
        break;
    case 0xA:
        // 0x85 gives 5 lines with single_transfer 0; 0x05 gives 5 lines with single_transfer 1.
        ch.line_counter = value & 0x7F;
        ch.single_transfer = (value & 0x80) ? 0 : 1;
        break;
    case 0xF:
        // $43xF mirrors $43xB.
        address = static_cast<uint16_t>(address - 4);
        break;
    default: break;
    }
    // Reached by unhandled registers too, because default reads return this copy.
    register_file[address] = value;
}

uint8_t read_dma_register(uint16_t address) {
    const int channel = (address >> 4) & 7;
    const DmaChannel& ch = dma_channels[channel];
    switch (address & 0xF) {
    case 0x7: return ch.indirect_bank;
    // The stored byte still has bit 7, which the write strips from line_counter.
    case 0xA: return (ppu_render.hdma_mask & (1 << channel)) ? ch.line_counter : register_file[address];
    case 0xF: return register_file[address - 4];
    default: return register_file[address];
    }
}
