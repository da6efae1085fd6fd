// A raster-effect ROM (brightness, layer, fixed-colour and scroll changes by
// HDMA) draws the same picture with delayed raster effects on and off.
#include <gtest/gtest.h>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int DELAYED_RASTER_FX = 0x39;
constexpr int TRANSPARENCIES = 0x2F;

RunResult run_with(int delayed, int transparencies) {
    RunnerOptions options = test_run_options();
    options.option_bytes = {{DELAYED_RASTER_FX, delayed}, {TRANSPARENCIES, transparencies}};
    return run_rom(test_rom_path("raster_split.sfc"), 10, options);
}

TEST(RasterRom, SamePictureWithDelayedRasterEffectsOnAndOff) {
    for (int transparencies : {1, 0}) {
        SCOPED_TRACE(transparencies);
        const RunResult queued = run_with(1, transparencies);
        const RunResult direct = run_with(0, transparencies);
        ASSERT_EQ(queued.status, 0);
        ASSERT_EQ(direct.status, 0);
        ASSERT_EQ(queued.picture_lines, 224);
        ASSERT_EQ(queued.picture.size(), direct.picture.size());
        for (size_t i = 0; i < queued.picture.size(); ++i)
            ASSERT_EQ(queued.picture[i], direct.picture[i]) << "column " << i % 256 << " line " << i / 256;
    }
}

TEST(RasterRom, TheEffectsShowInThePicture) {
    const RunResult run = run_with(1, 1);
    ASSERT_EQ(run.status, 0);
    auto at = [&](int x, int y) {
        const Rgb5 p = picture_pixel(run, x, y);
        return p.r << 10 | p.g << 5 | p.b;
    };
    // Brightness 15 above line 50, 8 below: the striped background darkens.
    EXPECT_NE(at(0, 10), at(0, 60));
    // BG1 is off from line 70 to 99: even and odd columns show the same backdrop.
    EXPECT_EQ(at(0, 80), at(8, 80));
    EXPECT_NE(at(0, 30), at(8, 30));
    // The scroll moves the stripes by 5 columns from line 90 on.
    EXPECT_NE(at(0, 40), at(0, 110));
}

}  // namespace
