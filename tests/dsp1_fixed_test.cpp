// The DSP-1's fixed-point commands through the data port, against the
// chip's own results: products, reciprocals, sines, polar points,
// rotations, vector size, range, distance and the attitude matrices.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "coproc/dsp1/dsp1_fixed.h"
#include "tests/support/dsp_fixture.h"

namespace {

// The size of results is also the number of words read back, so a row must list every word its
// command returns.
struct CommandCase {
    const char* name;
    uint8_t code;
    std::vector<uint16_t> params;
    std::vector<uint16_t> results;
};

// Most values are fractions of 0x8000. A product is shifted right by 15: 0x4000 * 0x4000 =
// 0x10000000 gives 0x2000. An inverse returns a mantissa and a power of two: 0x6000 is 0.75, and
// 0x5556 with exponent 1 is about 0.667 * 2 = 1.333. The vector size is twice the sum of squares,
// low word first: three times 0x4000 gives 0x60000000, so 0x0000, 0x6000. Expected words keep the
// chip's rounding, such as distance 4 for (3, 4, 0).
const CommandCase COMMAND_CASES[] = {
    {"multiply", 0x00, {0x4000, 0x4000}, {0x2000}},
    {"multiply_negative", 0x00, {0xC000, 0x4000}, {0xE000}},
    {"multiply_plus_one", 0x20, {0x4000, 0x4000}, {0x2001}},
    {"polar_point_quarter_turn", 0x04, {0x4000, 0x4000}, {0x3FFF, 0x0000}},
    {"polar_point_half_turn", 0x04, {0x8000, 0x1234}, {0x0000, static_cast<uint16_t>(-0x1234)}},
    {"polar_point_alias", 0x24, {0x4000, 0x4000}, {0x3FFF, 0x0000}},
    {"inverse_quarter", 0x10, {0x4000, 0}, {0x7FFF, 0x0001}},
    {"inverse_eighth", 0x10, {0x2000, 0}, {0x7FFF, 0x0002}},
    {"inverse_negative_quarter", 0x10, {0xC000, 0}, {0xC000, 0x0002}},
    {"inverse_three_quarters", 0x10, {0x6000, 0}, {0x5556, 0x0001}},
    {"inverse_largest", 0x10, {0x7FFF, 0}, {0x4000, 0x0001}},
    {"inverse_smallest", 0x10, {0x0001, 0}, {0x7FFF, 0x000F}},
    {"inverse_zero", 0x30, {0x0000, 0x1234}, {0x7FFF, 0x002F}},
    {"distance_3_4_0", 0x28, {3, 4, 0}, {4}},
    {"distance_0x1000", 0x28, {0x1000, 0, 0}, {0x0FFF}},
    {"distance_0x4000", 0x28, {0x4000, 0, 0}, {0x3FFF}},
    {"distance_1", 0x28, {1, 0, 0}, {0}},
    {"distance_zero", 0x28, {0, 0, 0}, {0}},
    // The sum of squares wraps negative: the square-root lookup lands on
    // word 0x95 (a reciprocal seed) and stays inside the table.
    {"distance_wrapped_sum", 0x28, {0x8000, 0x8000, 0x8000}, {0x5D17}},
    {"vector_size", 0x08, {0x4000, 0x4000, 0x4000}, {0x0000, 0x6000}},
    {"vector_size_wraps", 0x08, {0x8000, 0x8000, 0x8000}, {0x0000, 0x8000}},
    {"range", 0x18, {0x4000, 0, 0, 0}, {0x2000}},
    {"range_minus_radius", 0x18, {0x4000, 0x4000, 0, 0x4000}, {0x2000}},
    {"range_plus_one", 0x38, {0x4000, 0, 0, 0}, {0x2001}},
    {"rotate_2d_identity", 0x0C, {0, 0x4000, 0x2000}, {0x3FFF, 0x1FFF}},
    {"rotate_2d_half_turn", 0x0C, {0x8000, 0x1234, 0x0567}, {static_cast<uint16_t>(-0x1234), static_cast<uint16_t>(-0x0567)}},
    {"rotate_2d_quarter_turn", 0x2C, {0x4000, 0x4000, 0x2000}, {0x1FFF, 0xC001}},
    {"polar_rotate_identity", 0x1C, {0, 0, 0, 0x4000, 0x2000, 0x1000}, {0x3FFE, 0x1FFE, 0x0FFE}},
    // cos(ax) = 32767 inverts to (0x4000, 1); the z step scales by word 0x23
    // (count -14), the y step's count (-43) reaches a zero word.
    {"gyrate_scaled_steps", 0x34, {0x1000, 0x0001, 0x3FFF, 0xE000, 0x0001, 0x0010}, {0x0FFE, 0xE001, 0x400F}},
    {"gyrate_zero", 0x14, {0x1000, 0x2000, 0x3000, 0, 0, 0x0010}, {0x1000, 0x2000, 0x3010}},
    {"memory_test", 0x07, {0xFFFF}, {0x0000}},
    {"memory_size", 0x27, {0xFFFF}, {0x0100}},
};

class Dsp1Commands : public DspFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Dsp1Commands, Results) {
    const CommandCase& c = GetParam();
    EXPECT_EQ(dsp1_run(c.code, c.params, c.results.size()), c.results);
    // Once the listed words are taken the port must read 0xFF, which shows that the command left
    // no further result behind.
    EXPECT_EQ(dsp1_read(DATA), 0xFF);
}

// The row's name becomes part of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixed, Dsp1Commands, ::testing::ValuesIn(COMMAND_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct AngleCase {
    int16_t angle;
    int16_t sine, cosine;
};

// A full turn is 0x10000, so 0x4000 is a quarter turn and 0x2000 an eighth: 0.7071 * 32767 =
// 23170. The peaks are not symmetric: the cosine reaches -32768 at the half turn, while the sine
// stops at -32767. Angle 1 gives 2, though the exact sine is nearer 3.
const AngleCase ANGLE_CASES[] = {
    {0x2000, 23170, 23170},  {-0x4000, -32767, 0}, {0x4000, 32767, 0}, {0, 0, 32767},
    {-32768, 0, -32768},     {0x0001, 2, 32767},   {-0x2000, -23170, 23170},
};

TEST(Dsp1Angles, SineAndCosine) {
    for (const AngleCase& c : ANGLE_CASES) {
        EXPECT_EQ(dsp1_sin(c.angle), c.sine) << c.angle;
        EXPECT_EQ(dsp1_cos(c.angle), c.cosine) << c.angle;
    }
}

// The mantissa is the low 16 bits of (value << count) >> 15: 25 shifted by 25 gives 25 << 10 =
// 25600. The row with count 4 differs, expecting 0x4000 where this formula gives 0x400F. For 0 and
// -1 the top bits never differ, so the count ends at its limit of 30.
struct NormalCase {
    int32_t value;
    int16_t mantissa, count;
};

// Shifts left until the top two bits differ; the fifth shift drops the low part.
const NormalCase NORMAL_CASES[] = {
    {0x40000000, static_cast<int16_t>(0x8000), 0},
    {0x20000000, 0x4000, 0},
    {0x10000000, 0x4000, 1},
    {0x04000000 | 0x7FFF, 0x4007, 3},
    {0x02000000 | 0x7FFF, 0x4000, 4},
    {0x01000000 | 0x7FFF, 0x401F, 5},
    {25, 25600, 25},
    {-1, static_cast<int16_t>(0x8000), 30},
    {0, 0, 30},
};

TEST(Dsp1Normalise, MantissaAndCount) {
    for (const NormalCase& c : NORMAL_CASES) {
        const Dsp1Normal n = dsp1_normalize(c.value);
        EXPECT_EQ(n.mantissa, c.mantissa) << c.value;
        EXPECT_EQ(n.count, c.count) << c.value;
    }
}

TEST_F(DspFixture, AttitudeDiagonal) {
    dsp1_command(0x01, {0x7FFF, 0, 0, 0});
    // The scale 0x7FFF is halved to 0x3FFF, then multiplied by two cosines of 32767; each product
    // rounds down, giving 0x3FFE and then 0x3FFD.
    const int16_t expected[9] = {0x3FFD, 0, 0, 0, 0x3FFD, 0, 0, 0, 0x3FFD};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dsp1_state.matrix[0].m[i], expected[i]) << i;
    EXPECT_EQ(dsp1_state.matrix[0].scale, 0x3FFF);
    EXPECT_EQ(dsp1_read(DATA), 0xFF);  // no output
}

TEST_F(DspFixture, AttitudeQuarterTurnAboutZ) {
    dsp1_command(0x05, {0x7FFF, 0x4000, 0, 0});
    // With the cosine at 0 and the sine at 32767, the first two axes swap and one changes sign:
    // 0xC003 is -0x3FFD.
    const int16_t expected[9] = {0, static_cast<int16_t>(0xC003), 0, 0x3FFD, 0, 0, 0, 0, 0x3FFD};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dsp1_state.matrix[0].m[i], expected[i]) << i;
}

// The same eight bytes build the same matrix in each slot, and each
// transform uses its own slot.
TEST_F(DspFixture, ThreeMatricesAndTheirTransforms) {
    // Index k picks the same matrix slot in all four lists; the high digit of the code selects it.
    const uint8_t attitude[3] = {0x01, 0x11, 0x21};
    const uint8_t to_global[3] = {0x03, 0x13, 0x23};
    const uint8_t to_object[3] = {0x09, 0x19, 0x29};
    const uint8_t scalar[3] = {0x0B, 0x1B, 0x2B};
    for (int k = 0; k < 3; ++k) dsp1_command(attitude[k], {0x7FFF, 0x4000, 0, 0});
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 9; ++i) EXPECT_EQ(dsp1_state.matrix[k].m[i], dsp1_state.matrix[0].m[i]);
    }
    // Rebuilding slot 1 without the turn makes its answers differ from those of slots 0 and 2, so
    // a transform reading the wrong one of these, or a command overwriting its neighbours, shows.
    dsp1_command(0x11, {0x7FFF, 0, 0, 0});
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const bool rotated = k != 1;
        // f = 0x4000 along the object's forward axis.
        const std::vector<uint16_t> global = dsp1_run(to_global[k], {0x4000, 0, 0}, 3);
        if (rotated) {
            // 0x4000 * -0x3FFD >> 15 is -8190.5, which rounds down to -8191 = 0xE001; the positive
            // product in the other branch rounds down to 0x1FFE.
            EXPECT_EQ(global, (std::vector<uint16_t>{0, 0xE001, 0}));
        } else {
            EXPECT_EQ(global, (std::vector<uint16_t>{0x1FFE, 0, 0}));
        }
        // The opposite direction uses the matrix transposed, so an input on the second axis comes
        // back on the first when the slot is turned.
        const std::vector<uint16_t> object = dsp1_run(to_object[k], {0, 0x4000, 0}, 3);
        if (rotated) {
            EXPECT_EQ(object, (std::vector<uint16_t>{0xE001, 0, 0}));
        } else {
            EXPECT_EQ(object, (std::vector<uint16_t>{0, 0x1FFE, 0}));
        }
        // The single result is the vector's product with the forward axis, m[0] to m[2]. With both
        // inputs at 0x4000, the turned matrix picks up the second and the unturned one the first.
        EXPECT_EQ(dsp1_run(scalar[k], {0x4000, 0x4000, 0}, 1)[0], rotated ? 0xE001 : 0x1FFE);
    }
}

TEST_F(DspFixture, AllAliasesOfATransformShareTheirMatrix) {
    // A matrix without rotation equals its own transpose, so the transforms in both directions
    // must return the same three words: each input times 0x3FFD, shifted right by 15.
    dsp1_command(0x01, {0x7FFF, 0, 0, 0});
    for (uint8_t code : {0x09, 0x0D, 0x39, 0x3D}) {
        EXPECT_EQ(dsp1_run(code, {0x4000, 0x2000, 0x1000}, 3), (std::vector<uint16_t>{0x1FFE, 0x0FFF, 0x07FF})) << int(code);
    }
    EXPECT_EQ(dsp1_run(0x33, {0x4000, 0x2000, 0x1000}, 3), (std::vector<uint16_t>{0x1FFE, 0x0FFF, 0x07FF}));
    EXPECT_EQ(dsp1_run(0x3B, {0x4000, 0x2000, 0x1000}, 1), (std::vector<uint16_t>{0x1FFE}));
}

}  // namespace
