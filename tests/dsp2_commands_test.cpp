// The DSP-2's commands through its data port: bytes written, the output
// bytes then readable and what the chip prints, including the two-stage
// headers, empty data stages and unknown commands.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/dsp_fixture.h"

namespace {

struct Dsp2Case {
    const char* name;
    std::vector<uint8_t> written;
    std::vector<uint8_t> output;
    const char* printed;
};

std::vector<uint8_t> character(uint8_t first, uint8_t rest) {
    std::vector<uint8_t> bytes{0x01, first};
    bytes.insert(bytes.end(), 31, rest);
    return bytes;
}

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> single_pixel_plane() {
    std::vector<uint8_t> out(32, 0);
    out[0] = 0x80;
    return out;
}

const Dsp2Case DSP2_CASES[] = {
    {"product_of_largest", {0x09, 0xFF, 0xFF, 0xFF, 0xFF}, {0x01, 0x00, 0xFE, 0xFF}, ""},
    {"product", {0x09, 0x34, 0x12, 0x02, 0x00}, {0x68, 0x24, 0x00, 0x00}, ""},
    {"mirror", {0x06, 0x02, 0x12, 0x34}, {0x43, 0x21}, ""},
    {"overlay_transparent_zero", {0x03, 0x00, 0x05, 0x01, 0xAB, 0x0C}, {0xAC}, ""},
    {"overlay_transparent_five", {0x03, 0x05, 0x05, 0x02, 0x12, 0x34, 0x55, 0x5E}, {0x12, 0x3E}, ""},
    {"character_all_set", character(0xFF, 0xFF), std::vector<uint8_t>(32, 0xFF), ""},
    {"character_one_pixel", character(0x10, 0x00), single_pixel_plane(), ""},
    {"scale_three_to_two", {0x0D, 0x03, 0x01, 0x12, 0x34}, {0x14}, ""},
    // Output pixel j is source pixel j * d / m: past the d pixels received it
    // reads what the buffer still holds (here the header byte m = 2).
    {"scale_reads_past_the_data", {0x0D, 0x02, 0x02, 0x12}, {0x12, 0x02}, ""},
    // No data bytes: the data stage runs at once and the chip takes commands again.
    {"scale_without_data_recovers", {0x0D, 0x00, 0x01, 0x06, 0x02, 0x12, 0x34}, {0x43, 0x21}, ""},
    {"unknown_command_printed", {0x04, 0x06, 0x01, 0x5A}, {0xA5}, "Op04\n"},
    {"command_0F_does_nothing", {0x0F, 0x06, 0x01, 0x5A}, {0xA5}, ""},
    // An empty header leaves the stage set: the next 0x05's byte is the data
    // of an empty overlay, and then a new command follows.
    {"empty_overlay_header", {0x05, 0x00, 0x05, 0x77, 0x06, 0x01, 0x21}, {0x12}, ""},
    {"empty_mirror_header", concat({0x06, 0x00, 0x06, 0x99}, {0x09, 0x02, 0x00, 0x03, 0x00}), {0x06, 0x00, 0x00, 0x00},
     ""},
    {"empty_scale_output", {0x0D, 0x04, 0x00, 0x0D, 0x00, 0x00, 0x06, 0x01, 0x21}, {0x12}, ""},
};

class Dsp2Commands : public DspFixture, public ::testing::WithParamInterface<Dsp2Case> {};

TEST_P(Dsp2Commands, OutputAndPrintedLines) {
    const Dsp2Case& c = GetParam();
    testing::internal::CaptureStdout();
    dsp2_bytes(c.written);
    const std::vector<uint8_t> output = dsp2_drain();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(dsp2_read(DATA), 0xFF);
    EXPECT_EQ(coproc_io.waiting_for_command, 1);
}

INSTANTIATE_TEST_SUITE_P(Dsp2, Dsp2Commands, ::testing::ValuesIn(DSP2_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct DecodeCase {
    uint16_t address;
    bool dsp1_data, dsp2_data;
};

const DecodeCase DECODE_CASES[] = {
    {0x0000, true, false}, {0x3FFF, true, false}, {0x4000, false, false}, {0x6000, true, true},
    {0x6FFF, true, true},  {0x7000, false, false}, {0x8000, true, true},  {0xBFFF, true, true},
    {0xC000, false, false}, {0xE000, false, false},
};

// The data port answers 0xFF with nothing to deliver; the status port 0x80.
TEST_F(DspFixture, AddressDecodeOfBothChips) {
    for (const DecodeCase& c : DECODE_CASES) {
        EXPECT_EQ(dsp1_read(c.address), c.dsp1_data ? 0xFF : 0x80) << c.address;
        EXPECT_EQ(dsp2_read(c.address), c.dsp2_data ? 0xFF : 0x80) << c.address;
    }
}

TEST_F(DspFixture, Dsp2WritesOutsideTheDataPortAreIgnored) {
    dsp2_write(0x09, STATUS);
    dsp2_write(0x09, 0x0000);
    EXPECT_EQ(coproc_io.waiting_for_command, 1);
    dsp2_bytes({0x09, 0x02, 0x00, 0x03, 0x00});
    EXPECT_EQ(dsp2_drain(), (std::vector<uint8_t>{0x06, 0x00, 0x00, 0x00}));
}

// Reads end by equality with the output count and leave the command state alone.
TEST_F(DspFixture, Dsp2ReadsDoNotRestartCommands) {
    dsp2_bytes({0x06, 0x02});
    EXPECT_EQ(dsp2_read(DATA), 0xFF);
    dsp2_bytes({0x12, 0x34});
    EXPECT_EQ(dsp2_drain(), (std::vector<uint8_t>{0x43, 0x21}));
}

// Machine reset clears the port record but keeps the transparent colour and
// the stage of a two-stage command.
TEST_F(DspFixture, ResetKeepsTheDsp2State) {
    dsp2_bytes({0x03, 0x05, 0x05, 0x00});
    dsp1_reset();
    EXPECT_EQ(dsp2_state.transparent, 0x05);
    EXPECT_EQ(dsp2_state.overlay_stage, 1);
}

}  // namespace
