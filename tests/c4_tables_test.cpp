// The C4's tables against their definitions: truncated 1.15 sines and
// cosines, the arctangent's fixed entries and rise, the wave row offsets.
#include <gtest/gtest.h>
#include <cmath>
#include "coproc/c4/c4_tables.h"

namespace {

// truncate(32768 * f(2 * pi * i / n)), limited to -32767..32767; values
// within a hair of an integer are that integer (the quadrant points).
int reference_entry(double (*f)(double), int i, int n) {
    const double v = 32768.0 * f(2.0 * M_PI * i / n);
    const double nearest = std::round(v);
    const double t = std::fabs(v - nearest) < 1e-6 ? nearest : std::trunc(v);
    return static_cast<int>(std::fmax(-32767.0, std::fmin(32767.0, t)));
}

}  // namespace

TEST(C4Tables, SinesAndCosinesAreTruncatedAndLimited) {
    for (int i = 0; i < 256; ++i) EXPECT_EQ(c4_sin256[i], reference_entry(std::sin, i, 256)) << "sin256 " << i;
    for (int i = 0; i < 512; ++i) {
        EXPECT_EQ(c4_sin512[i], reference_entry(std::sin, i, 512)) << "sin512 " << i;
        EXPECT_EQ(c4_cos512[i], reference_entry(std::cos, i, 512)) << "cos512 " << i;
    }
    EXPECT_EQ(c4_sin256[64], 32767);
    EXPECT_EQ(c4_sin256[192], -32767);
    EXPECT_EQ(c4_sin256[128], 0);
    EXPECT_EQ(c4_cos512[256], -32767);
    EXPECT_EQ(c4_cos512[128], 0);
}

TEST(C4Tables, ArctangentMeetsItsFixedEntriesAndRises) {
    const int first[8] = {0, 1, 1, 2, 3, 3, 4, 4};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c4_atan_table[i], first[i]) << i;
    EXPECT_EQ(c4_atan_table[64], 40);
    EXPECT_EQ(c4_atan_table[128], 75);
    EXPECT_EQ(c4_atan_table[192], 104);
    EXPECT_EQ(c4_atan_table[255], 127);
    for (int i = 1; i < 256; ++i) EXPECT_GE(c4_atan_table[i], c4_atan_table[i - 1]) << i;
    // Elsewhere it stays within one step of atan(i / 256) in 1/1024 turns.
    for (int i = 0; i < 256; ++i)
        EXPECT_NEAR(c4_atan_table[i], std::atan(i / 256.0) * 1024.0 / (2.0 * M_PI), 1.0) << i;
}

TEST(C4Tables, PatternOffsetsStepTwoBytesPerRowAndACharacterRowPerEight) {
    for (int g = 0; g < 5; ++g)
        for (int k = 0; k < 8; ++k) EXPECT_EQ(c4_pattern_offsets[8 * g + k], 512 * g + 2 * k);
}
