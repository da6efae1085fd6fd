// A-to-B transfers into the picture page's memory ports: the work-RAM port,
// video RAM in the two-register patterns, the address-and-data pattern of
// mode 4, OAM and CGRAM; and HDMA into the work-RAM port, whose bytes in work
// RAM show exactly which lines transferred.
#include <gtest/gtest.h>
#include <vector>
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/memory_map.h"
#include "frontend/options.h"
#include "picture/picture.h"
#include "picture/ppu_state.h"
#include "tests/support/port_fixture.h"

namespace {

constexpr uint32_t SOURCE = 0xC04000;  // ROM image offset 0x4000
uint8_t src(uint32_t i) { return memory.rom[0x4000 + i]; }

void set_wram_address(uint32_t a) {
    write_ppu_port(a & 0xFF, 0x2181);
    write_ppu_port((a >> 8) & 0xFF, 0x2182);
    write_ppu_port((a >> 16) & 1, 0x2183);
}

void set_vram_address(uint16_t a, uint8_t mode) {
    write_ppu_port(mode, 0x2115);
    write_ppu_port(a & 0xFF, 0x2116);
    write_ppu_port(a >> 8, 0x2117);
}

// Runs the transfer and checks its cost: one step of (count + 1) * 8 cycles.
void send(uint8_t control, uint8_t b_address, uint16_t count) {
    program_channel(4, {control, b_address, SOURCE, count, 0});
    cpu.cpu_cycles = 0;
    write_cpu_port(0x10, 0x420B);
    EXPECT_EQ(cpu.cpu_cycles, (count + 1) * 8) << "mode " << (control & 7);
}

}  // namespace

class DmaPortPaths : public ::testing::Test {
protected:
    void SetUp() override { set_up_flat_console(); }
};

TEST_F(DmaPortPaths, WorkRamPortTakesEverySingleRegisterByte) {
    for (uint8_t mode : {0, 2, 6}) {
        SetUp();
        set_wram_address(0x1FFFC);
        send(mode, 0x80, 8);
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(memory.ram[(0x1FFFC + i) & 0x1FFFF], src(i)) << "mode " << int(mode) << " byte " << i;
        EXPECT_EQ(ppu.wram_address, 4u) << "wraps after 0x1FFFF";
        EXPECT_EQ(register_file[0x2180], src(7));
    }
}

TEST_F(DmaPortPaths, VideoRamLowHighPairs) {
    for (uint8_t mode : {1, 5}) {
        SetUp();
        set_vram_address(0x1230, 0x80);
        register_file[0x2118] = 0xA5;
        register_file[0x2119] = 0x5A;
        send(mode, 0x18, 8);
        for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(memory.vram[0x2460 + i], src(i)) << "mode " << int(mode);
        EXPECT_EQ(ppu.vram_address, 0x1234);
        // The direct path leaves the register-file bytes of the data ports alone.
        EXPECT_EQ(register_file[0x2118], 0xA5);
        EXPECT_EQ(register_file[0x2119], 0x5A);
    }
}

TEST_F(DmaPortPaths, VideoRamDoubledPattern) {
    for (uint8_t mode : {3, 7}) {
        SetUp();
        set_vram_address(0x0100, 0x80);
        send(mode, 0x18, 8);
        // Low, low, high (step), high (step): the second low byte of a group
        // wins and the second high byte lands in the next word.
        const uint8_t* v = memory.vram + 0x200;
        EXPECT_EQ(v[0], src(1));
        EXPECT_EQ(v[1], src(2));
        EXPECT_EQ(v[2], 0);
        EXPECT_EQ(v[3], src(3));
        EXPECT_EQ(v[4], src(5));
        EXPECT_EQ(v[5], src(6));
        EXPECT_EQ(v[6], 0);
        EXPECT_EQ(v[7], src(7));
        EXPECT_EQ(ppu.vram_address, 0x0104) << "mode " << int(mode);
        // Four-byte patterns go through the page's dispatch, which keeps the bytes.
        EXPECT_EQ(register_file[0x2118], src(5));
        EXPECT_EQ(register_file[0x2119], src(7));
    }
}

TEST_F(DmaPortPaths, FourRegisterPatternSetsAddressThenWrites) {
    write_ppu_port(0x80, 0x2115);
    send(4, 0x16, 8);
    for (uint32_t group = 0; group < 2; ++group) {
        const uint32_t word = src(4 * group) | src(4 * group + 1) << 8;
        EXPECT_EQ(memory.vram[(word * 2) & 0xFFFF], src(4 * group + 2)) << "group " << group;
        EXPECT_EQ(memory.vram[(word * 2 + 1) & 0xFFFF], src(4 * group + 3)) << "group " << group;
    }
}

TEST_F(DmaPortPaths, LowBytesOnlyLeaveTheAddressWhenItStepsOnHigh) {
    set_vram_address(0x4000, 0x80);
    register_file[0x2118] = 0xA5;
    send(0, 0x18, 16);
    EXPECT_EQ(ppu.vram_address, 0x4000);
    EXPECT_EQ(register_file[0x2118], 0xA5);
    EXPECT_EQ(memory.vram[0x8000], src(15));
    set_vram_address(0x4000, 0x00);
    send(0, 0x18, 16);
    EXPECT_EQ(ppu.vram_address, 0x4010);
}

TEST_F(DmaPortPaths, OamAndCgramTakeTheirPortEffects) {
    write_ppu_port(0, 0x2102);
    write_ppu_port(0, 0x2103);
    send(0, 0x04, 4);
    EXPECT_EQ(ppu.oam[0], src(0));
    EXPECT_EQ(ppu.oam[1], src(1));
    EXPECT_EQ(ppu.oam[3], src(3));
    EXPECT_EQ(ppu.oam_address, 2);

    write_ppu_port(0x10, 0x2121);
    send(2, 0x22, 4);
    EXPECT_EQ(ppu.cgram[0x10], (src(0) | src(1) << 8) & 0x7FFF);
    EXPECT_EQ(ppu.cgram[0x11], (src(2) | src(3) << 8) & 0x7FFF);
    EXPECT_EQ(ppu.cgram_address, 0x12);
}

TEST_F(DmaPortPaths, CgramColoursAreQueuedWithTheirLineInDelayedMode) {
    const uint8_t saved = menu_options.delayed_raster_fx;
    menu_options.delayed_raster_fx = 1;
    ppu_write_queue.count = 0;
    ppu_render.current_line = 0x123;
    write_ppu_port(0x20, 0x2121);
    send(2, 0x22, 4);
    // Each byte that changes a colour records it: low byte, then the whole colour.
    ASSERT_EQ(ppu_write_queue.count, 4u);
    for (uint32_t i = 0; i < 2; ++i) {
        const PpuWriteRecord& r = ppu_write_queue.records[2 * i + 1];
        const uint32_t colour = (src(2 * i) | src(2 * i + 1) << 8) & 0x7FFF;
        EXPECT_EQ(r.line, 0x23);
        EXPECT_EQ(r.kind, QUEUED_CGRAM_COLOUR);
        EXPECT_EQ(r.value, (0x20 + i) | colour << 16);
        EXPECT_EQ(ppu.cgram[0x20 + i], colour) << "CGRAM itself changes at once";
    }
    menu_options.delayed_raster_fx = saved;
    ppu_write_queue.count = 0;
}

TEST_F(DmaPortPaths, HdmaIntoTheWorkRamPortShowsTheLinesThatTransferred) {
    // Direct table at $C0:2000, mode 0 to $2180: a 3-line single block, a
    // 2-line repeat block, a 1-line single block, then the end.
    const uint8_t table[] = {0x03, 0xA1, 0x82, 0xB1, 0xB2, 0x01, 0xC1, 0x00};
    for (size_t i = 0; i < sizeof table; ++i) memory.rom[0x2000 + i] = table[i];
    set_wram_address(0x500);
    program_channel(0, {0x00, 0x80, 0xC02000, 0, 0});
    write_cpu_port(0x01, 0x420C);
    start_hdma_frame();
    std::vector<uint32_t> address_after;
    for (int line = 0; line < 8; ++line) {
        if (ppu_render.hdma_mask) ppu_render.hdma_mask = do_hdma_line(ppu_render.hdma_mask);
        address_after.push_back(ppu.wram_address);
    }
    const uint32_t expected_after[] = {0x501, 0x501, 0x501, 0x502, 0x503, 0x504, 0x504, 0x504};
    for (int line = 0; line < 8; ++line) EXPECT_EQ(address_after[line], expected_after[line]) << "line " << line;
    const uint8_t landed[] = {0xA1, 0xB1, 0xB2, 0xC1, 0x00};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(memory.ram[0x500 + i], landed[i]) << i;
    EXPECT_EQ(ppu_render.hdma_mask, 0);
}
