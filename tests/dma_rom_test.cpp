// General DMA and HDMA started by a program on the processor: the test ROMs
// leave their results in work RAM. Skipped while a ROM image cannot be loaded.
#include <gtest/gtest.h>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

// Sixteen different non-zero bytes, so a shifted, repeated or skipped byte in a copy shows as a
// mismatch at its own index.
const uint8_t DATA[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                          0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x0F};

}  // namespace

TEST(DmaRom, TransfersThroughTheWorkRamPortBothWays) {
    const RunResult run = run_rom(test_rom_path("dma_transfers.sfc"), 3);
    if (run.status == 1) GTEST_SKIP() << "the ROM image does not load yet";
    ASSERT_EQ(run.status, 0);
    // A marker byte, asserted ahead of the data so that a program still running after 3 frames
    // gives one failure instead of a mismatch for each byte.
    ASSERT_EQ(run.ram[0x0002], 0xA5) << "the program finished";
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(run.ram[0x1000 + i], DATA[i]) << "A to B, byte " << i;
        EXPECT_EQ(run.ram[0x0400 + i], DATA[i]) << "B to A, byte " << i;
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(run.ram[0x1100 + i], DATA[0]) << "fixed source, byte " << i;
    EXPECT_EQ(run.ram[0x1108], 0x55) << "nothing past the fill";
    // $4302-$4306 after the first transfer: the address moved past the data, the count is 0.
    const uint16_t end = static_cast<uint16_t>(run.ram[0x0020] | run.ram[0x0021] << 8);
    // Only a lower bound: a 16-byte source at 0x8000 or above leaves the address at 0x8010 or
    // more, wherever the ROM keeps its data.
    EXPECT_GE(end, 0x8010);
    EXPECT_EQ(run.ram[0x0022], 0x00);
    EXPECT_EQ(run.ram[0x0023], 0x00);
    EXPECT_EQ(run.ram[0x0024], 0x00);
}

TEST(DmaRom, VideoRamDmaDrawsThePendingLinesFirst) {
    // Both drawing modes must give the same picture: the upper rows were due before the transfer
    // and keep red, the lower ones show the new blue.
    for (int delayed : {1, 0}) {
        RunnerOptions options = test_run_options();
        options.option_bytes = {{0x39, delayed}};
        const RunResult run = run_rom(test_rom_path("dma_vram_midframe.sfc"), 4, options);
        if (run.status == 1) GTEST_SKIP() << "the ROM image does not load yet";
        ASSERT_EQ(run.status, 0);
        ASSERT_GT(run.drawn, 0);
        for (int y : {0, 50, 109}) {
            const Rgb5 p = picture_pixel(run, 100, y);
            EXPECT_TRUE(p.r == 31 && p.g == 0 && p.b == 0) << "delayed " << delayed << " row " << y << ": " << p.r
                                                           << "," << p.g << "," << p.b;
        }
        // Rows 110 to 113 are left unchecked, so the exact row of the change is not pinned down.
        for (int y : {114, 160, 223}) {
            const Rgb5 p = picture_pixel(run, 100, y);
            EXPECT_TRUE(p.r == 0 && p.g == 0 && p.b == 31) << "delayed " << delayed << " row " << y << ": " << p.r
                                                           << "," << p.g << "," << p.b;
        }
    }
}
