// Reading reference screenshots as 5-bit levels: every 8-bit expansion of a
// level gives the level back, and a channel stored as a plain shift is read
// by its top five bits.
#include <gtest/gtest.h>
#include <lodepng.h>
#include <string>
#include <vector>
#include "tests/support/reference_picture.h"

namespace {

TEST(ReferenceLevels, EveryExpansionGivesTheLevelBack) {
    for (int v = 0; v < 32; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(reference_level(v << 3 | v >> 2, false), v);
        EXPECT_EQ(reference_level(v * 255 / 31, false), v);
        EXPECT_EQ(reference_level(v * 256 / 31 > 255 ? 255 : v * 256 / 31, false), v);
        EXPECT_EQ(reference_level(v << 3, true), v);
    }
    EXPECT_EQ(reference_level(255, false), 31) << "capped";
}

// A 2x1 picture: the first pixel blue 248 (a level 30 stored by v * 256 / 31
// is 247; 248 rounds to 30), the second pixel decides whether the channel is
// a plain shift.
std::string two_pixel_png(const std::string& name, unsigned char second_blue) {
    const std::vector<unsigned char> rgb = {0, 0, 248, 0, 0, second_blue};
    const std::string path = "reference_levels_" + name + ".png";
    EXPECT_EQ(lodepng::encode(path, rgb, 2, 1, LCT_RGB, 8), 0u);
    return path;
}

TEST(ReferenceLevels, PlainShiftIsDecidedPerChannelOverThePicture) {
    const ReferenceLevels expanded = load_reference_levels(two_pixel_png("expanded", 123));
    ASSERT_TRUE(expanded.loaded);
    ASSERT_EQ(expanded.width, 2);
    EXPECT_EQ(expanded.b[0], 30);
    EXPECT_EQ(expanded.b[1], 15);
    EXPECT_EQ(expanded.r[0], 0);

    const ReferenceLevels shifted = load_reference_levels(two_pixel_png("shifted", 120));
    ASSERT_TRUE(shifted.loaded);
    EXPECT_EQ(shifted.b[0], 31);
    EXPECT_EQ(shifted.b[1], 15);
}

TEST(ReferenceLevels, MissingFileIsNotLoaded) {
    EXPECT_FALSE(load_reference_levels("reference_levels_missing.png").loaded);
}

}  // namespace
