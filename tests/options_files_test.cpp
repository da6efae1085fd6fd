// Option and data files: their names, short and long files, missing files,
// writing beside and renaming, deleting, and refused over-long names.
#include "frontend/options.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the option and data file functions against real files: building a path from folder, name
// and extension, then loading, saving and deleting through such paths. The path tests need only a
// text buffer, while the file tests share a fixture that gives each test its own temporary folder.
// A return of 0 means success and 1 means refused or failed. After a failed load the caller's
// buffer must be as it was, which the tests check by filling it with known values first.
struct NameCase {
    const char* name;
    const char* expected;
};

TEST(OptionFiles, NamesDropTheLastExtension) {
    // A last dot starts an extension only when text stands on both sides of it. So "a.b.smc" loses
    // just ".smc", while ".smc" and "game." are kept whole and become ".smc.opt" and "game..opt".
    const NameCase cases[] = {
        {"Game.smc", "options/Game.opt"}, {"a.b.smc", "options/a.b.opt"}, {".smc", "options/.smc.opt"},
        {"game.", "options/game..opt"},   {"menu", "options/menu.opt"},   {"x", "options/x.opt"},
        {"a.b", "options/a.opt"},         {"", "options/.opt"},
    };
    for (const NameCase& c : cases) {
        char path[256];
        ASSERT_TRUE(make_data_file_path(path, sizeof path, "options", c.name, "opt")) << c.name;
        EXPECT_STREQ(path, c.expected) << c.name;
    }
}

TEST(OptionFiles, OverLongPathIsRefused) {
    // 300 characters cannot fit the 256-byte path. The refusal must also leave an empty string, so
    // that no cut-off name can be opened by mistake.
    std::string name(300, 'n');
    char path[256];
    EXPECT_FALSE(make_data_file_path(path, sizeof path, "options", name.c_str(), "opt"));
    EXPECT_STREQ(path, "");
    std::string huge(2000, 'n');
    uint8_t buffer[4] = {1, 2, 3, 4};
    // Load and save report the same refusal as 1, and the load must not have touched the buffer,
    // whose first byte is still 1.
    EXPECT_EQ(load_data_file(".", huge.c_str(), "opt", buffer, sizeof buffer, 0), 1);
    EXPECT_EQ(save_data_file(".", huge.c_str(), "opt", buffer, sizeof buffer, 0), 1);
    EXPECT_EQ(buffer[0], 1);
}

class OptionFileDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/kestrel_options_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Writes the bytes directly and not through save_data_file, so a test can lay down lengths and
    // contents of its own choice. Size 0 leaves an existing but empty file.
    void write_file(const std::string& name, const void* data, size_t size) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string dir;
};

TEST_F(OptionFileDir, ShortRecordFileCountsAsMissing) {
    // 10 and 16 bytes, and one byte short: none is an option record.
    for (size_t length : {size_t(10), size_t(16), size_t(63), size_t(0)}) {
        std::vector<uint8_t> bytes(length, 0);
        write_file("menu.opt", bytes.data(), bytes.size());
        // Zeroed first because set_default_settings does not write every byte; without this,
        // values from an earlier test would remain in the record.
        std::memset(&menu_options, 0, sizeof menu_options);
        set_default_settings();
        const MenuOptions before = menu_options;
        // Even 63 of 64 bytes count as no file. The comparison with the copy shows that the bytes
        // which could be read were not stored over the defaults.
        EXPECT_EQ(load_data_file(dir.c_str(), "menu", "opt", &menu_options, 64, 0), 1) << length;
        EXPECT_EQ(std::memcmp(&menu_options, &before, sizeof before), 0) << length;
        EXPECT_EQ(menu_options.volume, 100) << length;
    }
}

TEST_F(OptionFileDir, LoadedRecordIsBroughtIntoRange) {
    uint8_t record[64];
    // 0xEE is 238, beyond the range of the fields checked below, so each must come back as its
    // replacement value: the clock index as 8, the volume as 100.
    std::memset(record, 0xEE, sizeof record);
    write_file("Game.opt", record, sizeof record);
    ASSERT_EQ(load_data_file(dir.c_str(), "Game.sfc", "opt", &menu_options, 64, 0), 0);
    EXPECT_EQ(menu_options.cpu_clock, 8);
    EXPECT_EQ(menu_options.sample_rate, 0);
    EXPECT_EQ(menu_options.sram_saving, 0);
    EXPECT_EQ(menu_options.sound, 1);
    EXPECT_EQ(menu_options.volume, 100);
}

TEST_F(OptionFileDir, LongFileIsCutAndMissingFileLeavesBuffer) {
    char text[300];
    std::memset(text, 'd', sizeof text);
    write_file("romdir.opt", text, sizeof text);
    char folder[256] = {};
    // The limit of 255 is one less than the zeroed array, so the last byte stays 0 and ends the
    // text. The 300 characters in the file are cut to 255.
    ASSERT_EQ(load_data_file(dir.c_str(), "romdir", "opt", folder, 255, 0), 0);
    EXPECT_EQ(std::strlen(folder), 255u);
    char untouched[4] = {'k', 'e', 'p', 't'};
    EXPECT_EQ(load_data_file(dir.c_str(), "absent", "opt", untouched, 4, 0), 1);
    EXPECT_EQ(untouched[0], 'k');
}

TEST_F(OptionFileDir, SaveThenLoadThenDelete) {
    uint8_t record[64];
    for (int i = 0; i < 64; ++i) record[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(save_data_file(dir.c_str(), "Some Game.smc", "opt", record, 64, 0), 0);
    struct stat st;
    ASSERT_EQ(stat((dir + "/Some Game.opt").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 64);
    // Saving writes to a ".tmp" name beside the target and then renames it, so after a successful
    // save that name must be gone.
    EXPECT_NE(stat((dir + "/Some Game.opt.tmp").c_str(), &st), 0);
    uint8_t back[64] = {};
    ASSERT_EQ(load_data_file(dir.c_str(), "Some Game.smc", "opt", back, 64, 0), 0);
    // A plain array comes back byte for byte, with no range correction: offset 0x26 holds 38 and
    // returns as 38.
    EXPECT_EQ(std::memcmp(back, record, 64), 0);
    EXPECT_EQ(delete_data_file(dir.c_str(), "Some Game.smc", "opt", 0), 0);
    EXPECT_NE(stat((dir + "/Some Game.opt").c_str(), &st), 0);
    // Deleting a file that is already gone also counts as success, so callers need not check for
    // it first.
    EXPECT_EQ(delete_data_file(dir.c_str(), "Some Game.smc", "opt", 0), 0);
}

TEST_F(OptionFileDir, SaveIntoMissingFolderFails) {
    uint8_t record[4] = {};
    // Saving does not create the folder; it reports 1, and start-up has to make the folder
    // beforehand.
    EXPECT_EQ(save_data_file((dir + "/nowhere").c_str(), "menu", "opt", record, 4, 0), 1);
}

TEST(OptionFiles, ForwardSlashes) {
    char path[] = "C:\\games\\snes/rom.smc";
    to_forward_slashes(path);
    EXPECT_STREQ(path, "C:/games/snes/rom.smc");
}

}  // namespace
