// The public SPC700 instruction ROMs, run headless with sound on by either
// sound-processor core; each must draw its reference screenshot at 5-bit
// precision (its last table with every row "PASS"). The ROMs hold each case
// on screen for 256 periods of sound timer 0 at target 32 (about one second),
// so the last table appears after about 30 seconds of emulated time, not
// within the first 120 frames. Skipped when the folder is absent.
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include "tests/support/reference_picture.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int FRAMES = 2000;
constexpr int OPTION_SOUND = 0x02;
constexpr int OPTION_FAST_EMULATION = 0x36;

std::vector<std::string> spc700_test_roms() {
    if (!public_testroms_present()) return {};
    return public_test_roms("CPUTest/SPC700");
}

class PublicSpc700Rom : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(PublicSpc700Rom, DrawsItsReferenceScreenshot) {
    const std::string& rom = std::get<0>(GetParam());
    RunnerOptions options = test_run_options();
    options.sound = true;
    options.option_bytes = {{OPTION_SOUND, 1}, {OPTION_FAST_EMULATION, std::get<1>(GetParam())}};
    const RunResult run = run_rom(rom, FRAMES, options);
    ASSERT_EQ(run.status, 0);
    ASSERT_GT(run.drawn, 0);
    const std::string reference = rom.substr(0, rom.size() - 4) + ".png";
    const PictureMatch match = compare_with_reference(run, reference);
    ASSERT_TRUE(match.loaded) << reference;
    EXPECT_TRUE(match.exact()) << rom << ": " << match.matching << " of " << match.compared << " pixels match";
}

std::string rom_name(const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
    const std::string& path = std::get<0>(info.param);
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash + 1, path.size() - slash - 5);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + (std::get<1>(info.param) ? "_Fast" : "_Compatible");
}

INSTANTIATE_TEST_SUITE_P(Spc700Test, PublicSpc700Rom,
                         ::testing::Combine(::testing::ValuesIn(spc700_test_roms()), ::testing::Values(0, 1)),
                         rom_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PublicSpc700Rom);

}  // namespace
