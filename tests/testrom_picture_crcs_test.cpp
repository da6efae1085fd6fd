// Every public test ROM's picture CRC after 120 drawn frames with sound on,
// against the table tests/data/testrom_picture_crcs.txt recorded with
// kestrel-run (tests/record_picture_crcs.sh). Renderer speed work must leave
// every pixel as it was. Skipped when the ROM folder is absent.
#include <gtest/gtest.h>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"
#include "tools/rom_listing.h"

namespace {

struct RecordedCrc {
    std::string rom;  // path below the test-ROM folder
    uint32_t crc;
};

// Each row is a CRC in hex, then a path. The path ends at the first space, and a CRC that is not
// hex makes stoul throw. A missing file gives an empty list, which ListsEveryPublicRomInOrder
// reports.
std::vector<RecordedCrc> recorded_crcs() {
    std::vector<RecordedCrc> rows;
    std::ifstream file(std::string(SOURCE_DIR) + "/tests/data/testrom_picture_crcs.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string crc, rom;
        if (fields >> crc >> rom) rows.push_back({rom, static_cast<uint32_t>(std::stoul(crc, nullptr, 16))});
    }
    return rows;
}

class RecordedPicture : public ::testing::TestWithParam<RecordedCrc> {};

TEST_P(RecordedPicture, KeepsItsCrc) {
    if (!public_testroms_present()) GTEST_SKIP() << public_testroms_missing();
    const RecordedCrc& row = GetParam();
    // Not test_run_options(), which turns sound off: the run has to match the way the table was
    // recorded.
    RunnerOptions options;  // as kestrel-run: every frame drawn, sound on
    const RunResult run = run_rom(public_testroms_dir() + "/" + row.rom, 120, options);
    ASSERT_EQ(run.status, 0) << row.rom;
    char got[16], want[16];
    // Compared as eight hex digits, so that a failure prints the value in readable form.
    std::snprintf(got, sizeof got, "%08X", static_cast<unsigned>(run.picture_crc32));
    std::snprintf(want, sizeof want, "%08X", static_cast<unsigned>(row.crc));
    EXPECT_STREQ(got, want) << row.rom << ": the picture changed; if the change is meant, record the table again "
                            << "with tests/record_picture_crcs.sh";
}

std::string row_name(const ::testing::TestParamInfo<RecordedCrc>& info) {
    // Cuts a four-character ending such as .sfc, so the path must be at least that long.
    std::string name = info.param.rom.substr(0, info.param.rom.size() - 4);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The table is read before any test runs, and each row becomes a test of its own.
INSTANTIATE_TEST_SUITE_P(PublicRoms, RecordedPicture, ::testing::ValuesIn(recorded_crcs()), row_name);

TEST(RecordedPictureTable, ListsEveryPublicRomInOrder) {
    // Checked before the skip, so a missing table fails even on a machine without the ROM folder.
    ASSERT_GE(recorded_crcs().size(), 100u) << "tests/data/testrom_picture_crcs.txt is missing or short";
    if (!public_testroms_present()) GTEST_SKIP() << public_testroms_missing();
    std::vector<std::string> listed;
    for (const RecordedCrc& row : recorded_crcs()) listed.push_back(public_testroms_dir() + "/" + row.rom);
    // Compares order as well as content, so the table must follow the order find_rom_images
    // returns. A ROM added, removed or renamed fails here.
    EXPECT_EQ(listed, find_rom_images(public_testroms_dir(), false))
        << "the table and the ROM folder differ; record the table again with tests/record_picture_crcs.sh";
}

}  // namespace
