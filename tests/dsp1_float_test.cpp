// The DSP-1's single-precision commands (projection set-up, screen to
// ground, raster lines, object projection) against values recomputed by an
// independent model of their formulas, tests/dsp1_float_model.py, whose
// output tests/data/dsp1_float_cases.txt is read here and compared exactly.
// The object projection's fixed cases (the focus point itself) sit here too.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/dsp_fixture.h"

namespace {

struct FloatCase {
    std::string line;
    uint8_t code = 0;
    std::vector<uint16_t> params;
    std::vector<uint16_t> results;
};

std::vector<FloatCase> read_cases() {
    std::vector<FloatCase> cases;
    std::ifstream file(std::string(SOURCE_DIR) + "/tests/data/dsp1_float_cases.txt");
    std::string line;
    while (std::getline(file, line)) {
        FloatCase c;
        c.line = line;
        std::istringstream in(line);
        std::string token;
        in >> token;
        c.code = static_cast<uint8_t>(std::stoul(token, nullptr, 16));
        std::vector<uint16_t>* target = &c.params;
        while (in >> token) {
            if (token == ":") {
                target = &c.results;
                continue;
            }
            target->push_back(static_cast<uint16_t>(std::stoul(token, nullptr, 16)));
        }
        cases.push_back(c);
    }
    return cases;
}

// The whole list runs on one chip, in order: each command sees the view the
// set-ups before it left. A raster line's results are three lines read on.
TEST_F(DspFixture, FloatCommandsMatchTheModel) {
    const std::vector<FloatCase> cases = read_cases();
    ASSERT_GE(cases.size(), 30u) << "tests/data/dsp1_float_cases.txt is missing or short";
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.line);
        while (coproc_io.out_left != 0) dsp1_write(0, DATA);  // leave a running raster
        dsp1_command(c.code, c.params);
        EXPECT_EQ(dsp1_read_words(c.results.size()), c.results);
    }
}

TEST_F(DspFixture, FocusPointWithNoEyeDistanceIsNotInFront) {
    dsp1_run(0x02, {0x0100, 0x0200, 0x0300, 0, 0x0100, 0x1234, 0x3000}, 4);
    EXPECT_EQ(dsp1_run(0x06, {0x0100, 0x0200, 0x0300}, 3), (std::vector<uint16_t>{0, 224, 0xFFFF}));
}

TEST_F(DspFixture, RasterFirstLineZeroRepeatsTheLastLine) {
    dsp1_run(0x02, {0x0100, 0x0200, 0x0080, 0x0200, 0x0180, 0x1000, 0x3000}, 4);
    // Eight reads of line 40 leave line 41 computed and unread.
    dsp1_command(0x0A, {40});
    dsp1_read_words(4);
    std::vector<uint16_t> last;
    for (int16_t v : dsp1_state.raster_out) last.push_back(static_cast<uint16_t>(v));
    while (coproc_io.out_left != 0) dsp1_write(0, DATA);
    dsp1_command(0x0A, {0});
    EXPECT_EQ(dsp1_state.raster_line, 1);
    EXPECT_EQ(dsp1_read_words(4), last);
    // The line produced next is line 1.
    const std::vector<uint16_t> next = dsp1_read_words(4);
    while (coproc_io.out_left != 0) dsp1_write(0, DATA);
    dsp1_command(0x0A, {1});
    EXPECT_EQ(dsp1_read_words(4), next);
}

TEST_F(DspFixture, ZeroScreenDistanceKeepsTheGroundPoint) {
    dsp1_run(0x02, {0x0100, 0x0200, 0x0080, 0x0200, 0x0180, 0x1000, 0x3000}, 4);
    const std::vector<uint16_t> ground = dsp1_run(0x0E, {0x0040, 0xFFC0}, 2);
    dsp1_run(0x02, {0x0100, 0x0200, 0x0080, 0x0200, 0x0000, 0x1000, 0x3000}, 4);
    EXPECT_EQ(dsp1_run(0x0E, {0x0010, 0x0010}, 2), ground);
}

TEST(Dsp1Tables, BuiltOnceAtTheFirstReset) {
    dsp1_state = Dsp1State{};
    dsp1_reset();
    EXPECT_EQ(dsp1_state.tables_built, 1);
    EXPECT_EQ(dsp1_state.sin_fixed[512], 65536);  // a quarter turn
    EXPECT_EQ(dsp1_state.cos_fixed[0], 65536);
    EXPECT_EQ(dsp1_state.sin_float[0], 0.0f);
    dsp1_state.sin_fixed[1] = 7;
    dsp1_reset();
    EXPECT_EQ(dsp1_state.sin_fixed[1], 7);
}

}  // namespace
