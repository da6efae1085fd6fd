// OAM priority rotation in a running ROM: two overlapping sprites, the scan
// starting at sprite 1, then rotation switched off. The V-blank reload that
// moves the first sprite takes effect in the very next frame.
#include <gtest/gtest.h>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

struct Frame {
    int frames;     // frames run
    bool red;       // sprite 0 (red) in front, else sprite 1 (green)
};

TEST(SpriteRotationRom, FirstSpriteFollowsTheReloadAtOnce) {
    // The NMI of frame 2 switches rotation off; the reload at the end of
    // frame 3 starts the scan at sprite 0, so frame 4 is the first to show it.
    const Frame frames[] = {{2, false}, {4, false}, {5, true}, {8, true}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.frames);
        const RunResult run = run_rom(test_rom_path("sprite_rotation.sfc"), f.frames);
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.picture_lines, 224);
        const Rgb5 p = picture_pixel(run, 104, 104);
        if (f.red) {
            EXPECT_EQ(p.r, 31);
            EXPECT_EQ(p.g, 0);
        } else {
            EXPECT_EQ(p.r, 0);
            EXPECT_EQ(p.g, 31);
        }
        const Rgb5 outside = picture_pixel(run, 90, 104);
        EXPECT_EQ(outside.r + outside.g + outside.b, 0) << "the backdrop beside the sprites";
    }
}

}  // namespace
