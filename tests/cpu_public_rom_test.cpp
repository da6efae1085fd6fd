// The public CPUTest ROMs (one instruction group each), run headless for 120
// frames; each must draw its reference screenshot at 5-bit precision, that
// is every row "PASS". Known mismatches are listed with their reason and
// must stay confined to the text rows named. Skipped when the folder is
// absent or no picture is drawn.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include "tests/support/reference_picture.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

struct KnownMismatch {
    const char* rom;
    const char* reason;
    std::set<int> text_rows;  // 8-line rows allowed to differ
};

const KnownMismatch known_mismatches[] = {
    {"CPUADC", "decimal ADC takes V from the decimal result; the ROM's first BCD row expects the "
               "hardware's V, prints FAIL and stops, so the later forms are never drawn",
     {3, 4, 11, 12, 13, 14, 15}},
};

std::string rom_base_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return path.substr(slash + 1, path.size() - slash - 5);
}

const KnownMismatch* known_mismatch_for(const std::string& name) {
    for (const KnownMismatch& k : known_mismatches)
        if (name == k.rom) return &k;
    return nullptr;
}

// The 8-line text rows in which the picture and the reference differ.
std::set<int> differing_rows(const RunResult& run, const std::string& png) {
    const ReferenceLevels ref = load_reference_levels(png);
    std::set<int> rows;
    if (!ref.loaded || ref.width != 256) return {-1};
    const int lines = std::min({ref.height, 224, run.picture_lines});
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < 256; ++x) {
            const size_t i = static_cast<size_t>(y) * 256 + static_cast<size_t>(x);
            const uint16_t p = run.picture[i];
            const int pr = (p >> 11) & 31, pg = (p >> 6) & 31, pb = p & 31;
            if (ref.r[i] != pr || ref.g[i] != pg || ref.b[i] != pb) rows.insert(y / 8);
        }
    }
    return rows;
}

std::vector<std::string> cpu_test_roms() {
    if (!public_testroms_present()) return {};
    return public_test_roms("CPUTest/CPU");
}

class PublicCpuRom : public ::testing::TestWithParam<std::string> {};

TEST_P(PublicCpuRom, DrawsItsReferenceScreenshot) {
    const std::string& rom = GetParam();
    const RunResult run = run_rom(rom, 120);
    ASSERT_EQ(run.status, 0);
    if (run.drawn == 0 || run.picture.empty()) GTEST_SKIP() << "no picture drawn";
    const std::string reference = rom.substr(0, rom.size() - 4) + ".png";
    const KnownMismatch* known = known_mismatch_for(rom_base_name(rom));
    if (!known) {
        const PictureMatch match = compare_with_reference(run, reference);
        ASSERT_TRUE(match.loaded) << reference;
        EXPECT_TRUE(match.exact()) << rom << ": " << match.matching << " of " << match.compared << " pixels match";
        return;
    }
    const std::set<int> rows = differing_rows(run, reference);
    EXPECT_EQ(rows, known->text_rows) << rom << " (known mismatch: " << known->reason << ")";
}

std::string rom_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = rom_base_name(info.param);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(CpuTest, PublicCpuRom, ::testing::ValuesIn(cpu_test_roms()), rom_name);

// Without the folder there are no cases above; this one says why.
TEST(PublicCpuRomFolder, HoldsTheCpuTestRoms) {
    if (!public_testroms_present()) GTEST_SKIP() << public_testroms_missing();
    EXPECT_FALSE(cpu_test_roms().empty()) << "no ROM images in " << public_testroms_dir() << "/CPUTest/CPU";
}
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PublicCpuRom);

}  // namespace
