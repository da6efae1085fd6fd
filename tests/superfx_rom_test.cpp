// SuperFX cartridges run whole: a program that never stops leaves the
// emulator running frames, with the chip still started.
#include <gtest/gtest.h>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

TEST(SuperFxRom, ARunawayProgramLeavesFramesCompleting) {
    const RunResult run = run_rom(test_rom_path("superfx_runaway.sfc"), 3);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.frames, 3);
    EXPECT_EQ(run.drawn, 3);
    EXPECT_GE(run.ram[2], 2) << "the main processor's NMI keeps counting frames";
    EXPECT_NE(run.ram[4] & 0x20, 0) << "GO stays set: the program goes on at every line";
}

}  // namespace
