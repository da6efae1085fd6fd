// General DMA: the eight channel records, their power-on state and the
// transfer that a $420B write starts, in both directions, with its cost and
// the catch-up of the sound processor and the scan-line events after it.
#include "core/dma.h"
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/dma_b_bus.h"
#include "core/dma_cartridge_sources.h"
#include "core/frame_loop.h"
#include "core/memory_map.h"
#include "picture/picture.h"
#include "picture/ppu_state.h"
#include "sound/sound_unit.h"

DmaChannel dma_channels[DMA_CHANNEL_COUNT];

void reset_dma_channels() {
    for (int i = 0; i < DMA_CHANNEL_COUNT; ++i) {
        DmaChannel& ch = dma_channels[i];
        ch.direction = 0;
        ch.a_fixed = 1;
        ch.a_decrement = 0;
        // The pattern lookups use only the low three bits, so 0xFF acts as mode 7.
        ch.transfer_mode = 0xFF;
        ch.indirect = 0;
        ch.a_bank = 0xFF;
        ch.a_address = 0xFFFF;
        ch.table_address = 0xFFFF;
        ch.b_address = 0xFF;
        ch.transfer_count = 0xFFFF;
        const uint16_t base = static_cast<uint16_t>(0x4300 + i * 0x10);
        // $43xC-$43xE are left as they were.
        for (uint16_t r = 0; r <= 0xB; ++r) register_file[base + r] = 0xFF;
        register_file[base + 0xF] = 0xFF;
    }
}

namespace {

// No pattern is longer than four bytes, so four entries serve any count: mode 1 at b_address 0x18
// gives $2118, $2119, $2118, $2119.
void pattern_registers(const DmaChannel& ch, uint16_t (&regs)[4]) {
    for (uint32_t i = 0; i < 4; ++i) regs[i] = dma_b_register(ch, i);
}

void transfer_b_to_a(DmaChannel& ch, uint32_t count, int step) {
    uint16_t regs[4];
    pattern_registers(ch, regs);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t value = read_ppu_port(regs[i & 3]);
        write_byte_mapped(value, static_cast<uint32_t>(ch.a_bank) << 16 | ch.a_address);
        // Only the 16-bit address wraps; the bank stays put.
        ch.a_address = static_cast<uint16_t>(ch.a_address + step);
    }
}

void transfer_a_to_b(DmaChannel& ch, uint32_t count, int step, const DmaSource& source, uint16_t offset) {
    // Eight cycles per byte plus eight for the channel: 4 bytes cost 40.
    cpu.cpu_cycles += static_cast<int32_t>((count + 1) * 8);
    // The end address is set before any byte moves, which is harmless because the bytes are read
    // through offset. A step of -1 works modulo 65536: $0010 less $20 bytes gives $FFF0.
    ch.a_address = static_cast<uint16_t>(ch.a_address + count * static_cast<uint32_t>(step));
    uint16_t regs[4];
    pattern_registers(ch, regs);
    send_to_b_bus(regs, dma_uses_direct_ports(ch.transfer_mode, ch.b_address), source, offset, step, count);
}

void finish_transfer(int channel, DmaChannel& ch) {
    const uint16_t base = static_cast<uint16_t>(0x4300 + channel * 0x10);
    register_file[base + 2] = ch.a_address & 0xFF;
    register_file[base + 3] = ch.a_address >> 8;
    register_file[base + 5] = 0;
    register_file[base + 6] = 0;
    ch.indirect_address = 0;
    ch.transfer_count = 0;
    cpu.in_dma = 0;
}

}  // namespace

void do_dma_channel(int channel) {
    // in_dma stays set until finish_transfer, so a transfer requested meanwhile is dropped, not
    // queued. Every exit below must go through finish_transfer, or all later transfers would be
    // refused.
    if (channel < 0 || channel >= DMA_CHANNEL_COUNT || cpu.in_dma) return;
    DmaChannel& ch = dma_channels[channel];
    cpu.in_dma = 1;
    const uint32_t count = ch.transfer_count ? ch.transfer_count : 0x10000;
    int step = ch.a_fixed ? 0 : (ch.a_decrement ? -1 : 1);

    if ((ch.a_bank == 0x7E || ch.a_bank == 0x7F) && ch.b_address == 0x80) {
        // Work RAM cannot feed its own port: nothing moves, the address still advances.
        ch.a_address = static_cast<uint16_t>(ch.a_address + count);
        finish_transfer(channel, ch);
        return;
    }

    // Lines still waiting to be drawn must use video RAM as it was before this transfer changes
    // it.
    if ((ch.b_address == 0x18 || ch.b_address == 0x19) && ppu_render.render_this_frame && lines_pending())
        render_pending_lines();

    DmaSource source;
    uint16_t offset = ch.a_address;
    bool from_chip = false;
    if (settings.has_sdd1) {
        // A fixed address with $4801 nonzero asks for decompression. The output is read as a
        // moving stream, so step stops being 0.
        if (ch.a_fixed && register_file[0x4801]) {
            step = ch.a_decrement ? -1 : 1;
            from_chip = sdd1_dma_source(source, ch.a_bank, ch.a_address, count);
        }
        // Cleared even when nothing was decompressed, so $4801 must be written again before each
        // such transfer.
        register_file[0x4801] = 0;
    }
    if (!from_chip && ch.b_address == 0x18 && ch.a_bank >= 0x40 && ch.a_bank <= 0x4F && sa1_conversion_armed())
        from_chip = sa1_conversion_source(source, ch.a_bank, ch.a_address, count);

    if (ch.direction) {
        transfer_b_to_a(ch, count, step);
    } else {
        // Chip output is read from the start of its own buffer, while a_address still advances as
        // if memory had been read.
        if (from_chip)
            offset = 0;
        else if (!resolve_dma_source(source, ch.a_bank, ch.a_address))
            source = dma_rom_source();
        transfer_a_to_b(ch, count, step, source, offset);
    }

    // One transfer can span several scan lines, so overdue events run here until the next one is
    // no longer in the past. in_dma is still set while they run.
    if (cpu.sound_run_mode == 1) apu_catch_up(cpu.cpu_cycles);
    while (cpu.next_event_cycle < cpu.cpu_cycles) process_scanline_event();
    finish_transfer(channel, ch);
}
