// Whole runs of a small ROM through the runner: one NMI per frame, the same
// result in process and through kestrel-run, battery-RAM-free images.
#include <gtest/gtest.h>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

TEST(FrameRom, OneNmiPerFrame) {
    for (int frames : {1, 10, 61}) {
        const RunResult r = run_rom(test_rom_path("smoke.sfc"), frames);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.frames, frames);
        EXPECT_EQ(r.ram[0], 0xA5);
        // The first frame's V-blank comes before the loop enables NMIs only
        // when the start-up code is slower than a frame; it is not here.
        EXPECT_EQ(r.ram[2], frames & 0xFF) << frames;
        EXPECT_TRUE(r.sram.empty());
    }
}

TEST(FrameRom, PalRunsAtFiftyFramesAndStillOneNmiEach) {
    RunnerOptions o = test_run_options();
    o.option_bytes.push_back({0x32, 2});  // region PAL
    const RunResult r = run_rom(test_rom_path("smoke.sfc"), 25, o);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.ram[2], 25);
}

TEST(FrameRom, DrawingOffStillRunsEveryFrame) {
    RunnerOptions o = test_run_options();
    o.draw = false;
    const RunResult r = run_rom(test_rom_path("smoke.sfc"), 12, o);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.drawn, 0);
    EXPECT_EQ(r.picture_lines, 0);
    EXPECT_EQ(r.ram[2], 12);
}
