// HDMA: arming the channels at the frame start and the per-line transfer
// from direct or indirect tables, with line counters, repeat and the end of
// a channel. Table bytes come through the bus; data bytes through a bounded
// source, so a table that runs on never reads outside its buffer.
#include "core/bus.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/memory_map.h"
#include "picture/picture.h"
#include "picture/ppu_state.h"

namespace {

// Point the channel's data position at bank:address; false when the block
// has no memory behind it.
bool point_hdma_data(DmaChannel& ch, uint8_t bank, uint16_t address) {
    if (!resolve_dma_source(ch.hdma_source, bank, address)) {
        ch.hdma_pointer_valid = 0;
        return false;
    }
    ch.hdma_data_pointer = ch.hdma_block_start = address;
    ch.hdma_pointer_valid = 1;
    return true;
}

// The end of a channel leaves the indirect address past the bytes of its last block.
void end_channel(int channel, DmaChannel& ch) {
    if (ch.hdma_pointer_valid)
        ch.indirect_address = static_cast<uint16_t>(ch.indirect_address + (ch.hdma_data_pointer - ch.hdma_block_start));
    const uint16_t base = static_cast<uint16_t>(0x4300 + channel * 0x10);
    register_file[base + 5] = ch.indirect_address & 0xFF;
    register_file[base + 6] = ch.indirect_address >> 8;
}

// Start a block: false when the channel ends here.
bool start_block(int channel, DmaChannel& ch) {
    const uint8_t m = read_byte_mapped(static_cast<uint32_t>(ch.a_bank) << 16 | ch.table_address);
    if (m == 0x80) {
        ch.line_counter = 128;
        ch.single_transfer = 1;
    } else {
        ch.single_transfer = (m & 0x80) ? 0 : 1;
        ch.line_counter = m & 0x7F;
    }
    if (m == 0 || ch.b_address == 0x18) {
        end_channel(channel, ch);
        return false;
    }
    ch.table_address = static_cast<uint16_t>(ch.table_address + 1);
    ch.do_transfer = 1;
    if (ch.indirect) {
        ch.indirect_bank = register_file[0x4300 + channel * 0x10 + 7];
        ch.indirect_address = read_word_mapped(static_cast<uint32_t>(ch.a_bank) << 16 | ch.table_address);
        ch.table_address = static_cast<uint16_t>(ch.table_address + 2);
    } else {
        ch.indirect_bank = ch.a_bank;
        ch.indirect_address = ch.table_address;
    }
    return point_hdma_data(ch, ch.indirect_bank, ch.indirect_address);
}

// After a register write the data is read again from the block's start.
bool repoint_data(DmaChannel& ch) {
    if (!ch.indirect) {
        ch.indirect_address = ch.table_address;
        ch.indirect_bank = ch.a_bank;
    }
    return point_hdma_data(ch, ch.indirect_bank, ch.indirect_address);
}

void transfer_line(DmaChannel& ch) {
    const uint32_t bytes = HDMA_BYTES_PER_MODE[ch.transfer_mode & 7];
    for (uint32_t i = 0; i < bytes; ++i) {
        write_ppu_port(dma_source_byte(ch.hdma_source, ch.hdma_data_pointer + i), dma_b_register(ch, i));
    }
    cpu.cpu_cycles += static_cast<int32_t>(bytes * 8);
    ch.hdma_data_pointer += bytes;
    if (!ch.indirect) ch.table_address = static_cast<uint16_t>(ch.table_address + bytes);
    ch.do_transfer = 0;
}

}  // namespace

void start_hdma_frame() {
    ppu_render.hdma_mask = register_file[0x420C];
    for (int i = 0; i < DMA_CHANNEL_COUNT; ++i) {
        DmaChannel& ch = dma_channels[i];
        if (ppu_render.hdma_mask & (1 << i)) {
            ch.line_counter = 0;
            ch.do_transfer = 1;
            ch.table_address = ch.a_address;
        }
        drop_hdma_pointer(ch);
    }
}

uint8_t do_hdma_line(uint8_t mask) {
    for (int channel = 0; channel < DMA_CHANNEL_COUNT; ++channel) {
        const uint8_t bit = static_cast<uint8_t>(1 << channel);
        if (!(mask & bit)) continue;
        DmaChannel& ch = dma_channels[channel];
        const bool ready = ch.line_counter == 0 ? start_block(channel, ch)
                                                : (ch.hdma_pointer_valid || repoint_data(ch));
        if (!ready) {
            mask &= static_cast<uint8_t>(~bit);
            continue;
        }
        if (!ch.single_transfer || ch.do_transfer) transfer_line(ch);
        ch.line_counter = static_cast<uint8_t>(ch.line_counter - 1);
    }
    return mask;
}
