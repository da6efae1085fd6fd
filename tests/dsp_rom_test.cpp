// The DSP-1 and DSP-2 through the real memory map: self-written test ROMs
// (LoROM and HiROM DSP-1 cartridges, a LoROM one titled "DUNGEON MASTER"
// that gets the DSP-2) drive commands through the data and status ports and
// leave the results in work RAM.
#include <gtest/gtest.h>
#include <vector>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

struct DspRomCase {
    const char* rom;
    std::vector<uint8_t> results;  // work RAM from $0200 on
};

const DspRomCase DSP_ROM_CASES[] = {
    {"dsp1_lorom.sfc",
     {0x80, 0x00, 0x20, 0xFF, 0x56, 0x55, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0xE0, 0x00, 0x00, 0x01, 0x20}},
    {"dsp1_hirom.sfc", {0x80, 0xFF, 0x3F, 0x00, 0x00, 0xCC, 0xED, 0x99, 0xFA, 0x00, 0x00, 0x00, 0x60, 0x00, 0x01}},
    {"dsp2_dungeon.sfc", {0x80, 0xFF, 0x01, 0x00, 0xFE, 0xFF, 0x43, 0x21, 0xFF}},
};

class DspRoms : public ::testing::TestWithParam<DspRomCase> {};

TEST_P(DspRoms, ResultsInWorkRam) {
    const DspRomCase& c = GetParam();
    const RunResult run = run_rom(test_rom_path(c.rom), 3);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.ram.at(0x0100), 0xA5) << "the ROM did not finish";
    const std::vector<uint8_t> results(run.ram.begin() + 0x0200, run.ram.begin() + 0x0200 + c.results.size());
    EXPECT_EQ(results, c.results);
}

INSTANTIATE_TEST_SUITE_P(Coprocessor, DspRoms, ::testing::ValuesIn(DSP_ROM_CASES), [](const auto& info) {
    std::string name = info.param.rom;
    return name.substr(0, name.find('.'));
});

}  // namespace
