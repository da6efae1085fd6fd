// General DMA into the CGRAM data port: the block path must leave CGRAM, its
// address and flip, the drawing colours, the palette, the queued records and
// the register-file byte exactly as the same bytes written one by one to
// $2122 do, whatever the count, start, step, mode and option.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "core/core_settings.h"
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/memory_map.h"
#include "frontend/options.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"
#include "picture/ppu_state.h"
#include "tests/support/port_fixture.h"

namespace {

struct PaletteSnapshot {
    std::vector<uint32_t> words;  // everything compared, in one list

    static PaletteSnapshot take() {
        PaletteSnapshot s;
        auto add = [&s](uint32_t v) { s.words.push_back(v); };
        for (uint16_t c : ppu.cgram) add(c);
        for (int i = 0; i < 256; ++i) {
            add(ppu_render.colour_red[i]);
            add(ppu_render.colour_green[i]);
            add(ppu_render.colour_blue[i]);
            add(ppu_render.ScreenPalette[i]);
        }
        add(ppu.cgram_address);
        add(ppu.cgram_flip);
        add(register_file[0x2122]);
        add(ppu_write_queue.count);
        for (uint32_t i = 0; i < ppu_write_queue.count; ++i) {
            const PpuWriteRecord& r = ppu_write_queue.records[i];
            add(uint32_t(r.line) << 8 | r.kind);
            add(r.value);
        }
        return s;
    }
};

struct CgramCase {
    const char* name;
    uint8_t control;      // $43x0: mode, fixed (0x08), decrement (0x10)
    uint16_t count;
    uint8_t start;        // CGRAM address
    bool mid_word;        // one byte written to $2122 before the transfer
    bool queued;          // delayed raster effects
    bool ignored;         // palette writes ignored
    uint32_t source;      // bank << 16 | address
};

const CgramCase CASES[] = {
    {"odd count", 0x00, 33, 0x10, false, true, false, 0xC04000},
    {"mid-word start, wrap, several blocks", 0x02, 601, 0xF0, true, true, false, 0xC04000},
    {"mode 6 from the last colour", 0x06, 7, 0xFF, true, false, false, 0xC04000},
    {"decrementing source, direct", 0x10, 20, 0x80, false, false, false, 0xC04011},
    {"fixed source", 0x08, 9, 0x40, false, true, false, 0xC04000},
    {"direct, several blocks", 0x00, 600, 0x00, false, false, false, 0xC04000},
    {"source offset wraps at the bank end", 0x00, 40, 0x20, false, true, false, 0xC0FFF0},
    {"ignored, queued", 0x00, 31, 0x30, true, true, true, 0xC04000},
    {"ignored, direct", 0x00, 31, 0x30, false, false, true, 0xC04000},
    // Bank $00 $2000-$3FFF reads the register file from its start, so this
    // source runs over the $2122 byte that the transfer itself rewrites.
    {"source is the register file around $2122", 0x00, 0x300, 0x08, false, true, false, 0x003F00},
};

class DmaCgramBlock : public ::testing::TestWithParam<CgramCase> {
protected:
    void TearDown() override {
        menu_options.delayed_raster_fx = saved_option;
        settings.ignore_flags = 0;
        ppu_write_queue.count = 0;
    }
    uint8_t saved_option = menu_options.delayed_raster_fx;
};

// The same console for both runs: some colours already hold what the
// transfer brings (unchanged bytes), the register file holds a pattern.
void prepare(const CgramCase& c) {
    set_up_flat_console();
    for (int i = 0x1F00; i < 0x2200; ++i) register_file[i] = uint8_t(i * 37 + 11);
    menu_options.delayed_raster_fx = 0;
    settings.ignore_flags = 0;
    write_ppu_port(1, 0x2100);  // a brightness that the palette shows
    write_ppu_port(c.start, 0x2121);
    for (int i = 0; i < 40; ++i) write_ppu_port(memory.rom[0x4000 + i], 0x2122);
    menu_options.delayed_raster_fx = c.queued;
    settings.ignore_flags = c.ignored ? IGNORE_PALETTE_WRITES : 0;
    ppu_write_queue.count = 0;
    ppu_render.current_line = 77;
    ppu_render.render_this_frame = 0;  // no picture to flush into
    write_ppu_port(c.start, 0x2121);
    if (c.mid_word) write_ppu_port(0x5C, 0x2122);
}

// The source byte the transfer reads for byte i, read at the moment it is sent.
uint8_t source_byte(const CgramCase& c, uint32_t i) {
    const int step = (c.control & 0x08) ? 0 : ((c.control & 0x10) ? -1 : 1);
    const uint16_t address = uint16_t((c.source & 0xFFFF) + uint32_t(int(i) * step));
    if ((c.source >> 16) == 0xC0) return memory.rom[address];
    return register_file[address - 0x2000];
}

TEST_P(DmaCgramBlock, EqualsTheBytesWrittenOneByOne) {
    const CgramCase& c = GetParam();
    prepare(c);
    for (uint32_t i = 0; i < c.count; ++i) write_ppu_port(source_byte(c, i), 0x2122);
    const PaletteSnapshot expected = PaletteSnapshot::take();

    prepare(c);
    program_channel(3, {c.control, 0x22, c.source, c.count, 0});
    write_cpu_port(0x08, 0x420B);
    const PaletteSnapshot got = PaletteSnapshot::take();
    EXPECT_EQ(got.words, expected.words) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DmaCgramBlock, ::testing::ValuesIn(CASES));

}  // namespace
