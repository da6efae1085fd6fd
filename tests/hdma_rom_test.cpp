// HDMA run by the frame loop from tables in ROM, direct and indirect, into
// the work-RAM port. Skipped while a ROM image cannot be loaded.
#include <gtest/gtest.h>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

TEST(HdmaRom, LinesThatTransferredLandInWorkRam) {
    const RunResult run = run_rom(test_rom_path("hdma_wram_port.sfc"), 5);
    if (run.status == 1) GTEST_SKIP() << "the ROM image does not load yet";
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.ram[0x0002], 3) << "NMIs ran";
    const char expected[] = "AxyBCD";
    for (int i = 0; i < 6; ++i) EXPECT_EQ(run.ram[0x1000 + i], expected[i]) << "byte " << i;
    EXPECT_EQ(run.ram[0x1006], 0x55) << "no further line transferred";
}
