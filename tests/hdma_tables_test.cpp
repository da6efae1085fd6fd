// HDMA: direct and indirect tables, repeat and single-transfer blocks, the
// 128-line block, early ends, costs, the end state of a channel and a
// register write in the middle of a block. Each line's transfer is seen in
// the work-RAM address registers $2181-$2184, cleared before every line.
#include <gtest/gtest.h>
#include <vector>
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/memory_map.h"
#include "picture/ppu_state.h"
#include "tests/support/port_fixture.h"

namespace {

struct Line {
    uint8_t bytes[4];  // $2181-$2184 after the line
    uint8_t mask;
};

// Bytes of bank $C0 (ROM image offset 0) and bank $C1 (offset 0x10000).
void put(uint32_t offset, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) memory.rom[offset++] = b;
}

std::vector<Line> run_lines(int lines) {
    std::vector<Line> out;
    start_hdma_frame();
    for (int i = 0; i < lines; ++i) {
        for (int k = 0; k < 4; ++k) register_file[0x2181 + k] = 0;
        if (ppu_render.hdma_mask) ppu_render.hdma_mask = do_hdma_line(ppu_render.hdma_mask);
        Line l;
        for (int k = 0; k < 4; ++k) l.bytes[k] = register_file[0x2181 + k];
        l.mask = ppu_render.hdma_mask;
        out.push_back(l);
    }
    return out;
}

void enable(uint8_t channels) { write_cpu_port(channels, 0x420C); }

}  // namespace

class Hdma : public ::testing::Test {
protected:
    void SetUp() override { set_up_flat_console(); }
};

TEST_F(Hdma, DirectTableLineCountsAndRepeat) {
    struct Case {
        const char* name;
        std::vector<uint8_t> table;
        std::vector<uint8_t> written;  // byte at $2181 per line, 0 for none
        int end_line;                  // first line on which the channel is off
    } cases[] = {
        {"single", {0x03, 0xAA, 0x02, 0xBB, 0x00}, {0xAA, 0, 0, 0xBB, 0, 0}, 5},
        {"repeat", {0x83, 0x11, 0x22, 0x33, 0x01, 0x44, 0x00}, {0x11, 0x22, 0x33, 0x44, 0}, 4},
        {"ends at once", {0x00, 0x99}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        for (size_t i = 0; i < c.table.size(); ++i) memory.rom[0x2000 + i] = c.table[i];
        program_channel(0, {0x00, 0x81, 0xC02000, 0, 0});
        enable(0x01);
        const std::vector<Line> lines = run_lines(static_cast<int>(c.written.size()));
        for (size_t i = 0; i < c.written.size(); ++i) {
            EXPECT_EQ(lines[i].bytes[0], c.written[i]) << c.name << " line " << i;
            EXPECT_EQ(lines[i].mask != 0, static_cast<int>(i) < c.end_line) << c.name << " line " << i;
        }
    }
}

TEST_F(Hdma, BlockOf128LinesTransfersOnItsFirstLineOnly) {
    put(0x2000, {0x80, 0x5A, 0x00});
    program_channel(1, {0x00, 0x81, 0xC02000, 0, 0});
    enable(0x02);
    const std::vector<Line> lines = run_lines(130);
    EXPECT_EQ(lines[0].bytes[0], 0x5A);
    for (int i = 1; i < 128; ++i) ASSERT_EQ(lines[i].bytes[0], 0) << i;
    for (int i = 0; i < 128; ++i) ASSERT_EQ(lines[i].mask, 0x02) << i;
    EXPECT_EQ(lines[128].mask, 0);
}

TEST_F(Hdma, PatternBytesPerMode) {
    const uint8_t expected[8][4] = {
        {0x01, 0, 0, 0},       {0x01, 0x02, 0, 0},    {0x02, 0, 0, 0},       {0x02, 0x04, 0, 0},
        {0x01, 0x02, 0x03, 0x04}, {0x01, 0x02, 0, 0}, {0x02, 0, 0, 0},       {0x02, 0x04, 0, 0},
    };
    for (uint8_t mode = 0; mode < 8; ++mode) {
        SetUp();
        put(0x2000, {0x01, 0x01, 0x02, 0x03, 0x04, 0x00});
        program_channel(0, {mode, 0x81, 0xC02000, 0, 0});
        enable(0x01);
        cpu.cpu_cycles = 0;
        const std::vector<Line> lines = run_lines(1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[0].bytes[k], expected[mode][k]) << "mode " << int(mode) << " " << k;
        // 8 cycles per data byte plus the line-count byte read through the bus.
        EXPECT_EQ(cpu.cpu_cycles, static_cast<int32_t>(8 * HDMA_BYTES_PER_MODE[mode] + 8)) << "mode " << int(mode);
        EXPECT_EQ(dma_channels[0].table_address, 0x2001 + HDMA_BYTES_PER_MODE[mode]) << "mode " << int(mode);
    }
}

TEST_F(Hdma, IndirectTable) {
    // Table in bank $C0, data in bank $C1 (the indirect bank).
    put(0x2000, {0x02, 0x00, 0x30, 0x82, 0x00, 0x40, 0x00});
    put(0x13000, {0x77, 0x78});
    put(0x14000, {0x88, 0x99, 0xAA});
    program_channel(2, {0x40, 0x81, 0xC02000, 0, 0xC1});
    enable(0x04);
    cpu.cpu_cycles = 0;
    const std::vector<Line> lines = run_lines(5);
    const uint8_t written[] = {0x77, 0, 0x88, 0x99, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].bytes[0], written[i]) << "line " << i;
    EXPECT_EQ(lines[3].mask, 0x04);
    EXPECT_EQ(lines[4].mask, 0);
    const DmaChannel& ch = dma_channels[2];
    EXPECT_EQ(ch.indirect_bank, 0xC1);
    // The end leaves the indirect address past the two bytes of the last block.
    EXPECT_EQ(ch.indirect_address, 0x4002);
    EXPECT_EQ(register_file[0x4325], 0x02);
    EXPECT_EQ(register_file[0x4326], 0x40);
    EXPECT_EQ(ch.table_address, 0x2006);
}

TEST_F(Hdma, VideoRamDataPortEndsTheChannelAtOnce) {
    put(0x2000, {0x05, 0x12, 0x00});
    program_channel(0, {0x00, 0x18, 0xC02000, 0, 0});
    enable(0x01);
    const std::vector<Line> lines = run_lines(2);
    EXPECT_EQ(lines[0].mask, 0);
    EXPECT_EQ(register_file[0x2118], 0);
}

TEST_F(Hdma, EnabledChannelsRestartFromTheirTableEveryFrame) {
    put(0x2000, {0x01, 0x31, 0x01, 0x32, 0x00});
    program_channel(0, {0x00, 0x81, 0xC02000, 0, 0});
    enable(0x01);
    run_lines(3);
    const std::vector<Line> again = run_lines(2);
    EXPECT_EQ(again[0].bytes[0], 0x31);
    EXPECT_EQ(again[1].bytes[0], 0x32);
}

TEST_F(Hdma, RegisterWriteMidBlockRereadsFromTheBlockStart) {
    put(0x2000, {0x84, 0x00, 0x30, 0x00});
    put(0x13000, {0x41, 0x42, 0x43, 0x44});
    program_channel(0, {0x40, 0x81, 0xC02000, 0, 0xC1});
    enable(0x01);
    start_hdma_frame();
    ppu_render.hdma_mask = do_hdma_line(ppu_render.hdma_mask);
    ppu_render.hdma_mask = do_hdma_line(ppu_render.hdma_mask);
    EXPECT_EQ(register_file[0x2181], 0x42);
    write_cpu_port(0xC1, 0x4307);
    ppu_render.hdma_mask = do_hdma_line(ppu_render.hdma_mask);
    EXPECT_EQ(register_file[0x2181], 0x41);
}

TEST_F(Hdma, DataRunningOffItsBufferReadsOpenBus) {
    // A 4 KB buffer of another unit at $70:6000-$70:6FFF, nothing behind $70:7000.
    std::vector<uint8_t> small(0x1000, 0xE7);
    map_blocks(0x706, 0x706, small.data() - 0x6000, 8);
    map_blocks(0x707, 0x707, map_code(MAP_NONE), 8);
    small[0xFFE] = 0x83;  // three lines of repeat; data from $70:6FFF on
    small[0xFFF] = 0x21;
    program_channel(0, {0x00, 0x81, 0x706FFE, 0, 0});
    enable(0x01);
    const std::vector<Line> lines = run_lines(3);
    EXPECT_EQ(lines[0].bytes[0], 0x21);
    EXPECT_EQ(lines[1].bytes[0], 0x70) << "open bus past the buffer";
    EXPECT_EQ(lines[2].bytes[0], 0x70);
}

TEST_F(Hdma, DataWithoutMemoryBehindItEndsTheChannel) {
    put(0x2000, {0x02, 0x00, 0x60, 0x00});
    program_channel(0, {0x40, 0x81, 0xC02000, 0, 0x00});  // indirect data at $00:6000, open bus
    enable(0x01);
    const std::vector<Line> lines = run_lines(2);
    EXPECT_EQ(lines[0].mask, 0);
    EXPECT_EQ(lines[0].bytes[0], 0);
}
