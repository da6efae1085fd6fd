// Loading a ROM image from the state loop: the command line's file name and
// folder, the loading texts, the battery-RAM path, the option records, the
// speed-hack option in force before the game's record, and a failed load.
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "frontend/rom_load.h"
#include "frontend/theme.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fixture.h"
#include "tools/headless_platform.h"
#include "tools/runner.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Loads a real test image through load_rom_image, as if it were named on the command line, and
// checks the captured output, the loading page and the globals it leaves behind. The fixture
// points the home, options and battery-RAM folders at a fresh temporary folder, so option records
// and hack lists exist just where a test writes them. Failed loads wait for a key, so those tests
// must reset this counter and install the poll hook before loading, or the wait would see no
// press.
uint32_t scripted_polls;

// A key pressed after 120 released polls: what wait_for_key_press waits for.
void press_after_a_while() {
    // Polls 1 to 120 report nothing held; from poll 121 on Left Ctrl stays down until TearDown
    // clears the mask.
    ++scripted_polls;
    headless.key_mask = scripted_polls > 120 ? KEY_LEFT_CTRL : 0;
}

class RomLoad : public ::testing::Test {
protected:
    void SetUp() override {
        runner_init();
        video_init();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kestrel_load_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::snprintf(home_dir, sizeof home_dir, "%s", dir.c_str());
        std::snprintf(options_dir, sizeof options_dir, "%s/options", dir.c_str());
        std::snprintf(sram_dir, sizeof sram_dir, "%s/sram", dir.c_str());
        mkdir(options_dir, 0777);
        mkdir(sram_dir, 0777);
        std::memset(&menu_options, 0, sizeof menu_options);
        set_default_settings();
        frontend.speed_hack_pause_ms = 0;
        rom = test_rom_path("window_picture.sfc");
    }
    void TearDown() override {
        // The hook is global and would go on pressing keys in later tests of the same program.
        headless.menu_poll_hook = nullptr;
        headless.key_mask = 0;
        std::string command = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        home_dir[0] = options_dir[0] = sram_dir[0] = rom_dir[0] = rom_file_name[0] = 0;
    }
    bool load_from_command_line(const std::string& path, std::string* output = nullptr) {
        std::snprintf(frontend.command_line_path, sizeof frontend.command_line_path, "%s", path.c_str());
        // The load clears this flag, whether it succeeds or fails, so it is set again for each
        // call.
        frontend.from_command_line = 1;
        testing::internal::CaptureStdout();
        bool loaded = load_rom_image();
        // Capturing must end on both outcomes, before the return, or standard output would stay
        // redirected.
        std::string text = testing::internal::GetCapturedStdout();
        if (output) *output = text;
        return loaded;
    }
    void write_game_options(uint8_t speed_hacks) {
        // The record is a whole MenuOptions with the current values, so the speed-hack field is
        // the one difference a load can bring in.
        MenuOptions o = menu_options;
        o.speed_hacks = speed_hacks;
        ASSERT_EQ(save_data_file(options_dir, "window_picture.sfc", "opt", &o, sizeof o, 0), 0);
    }
    void write_hack_list(uint32_t crc) {
        FILE* f = std::fopen((dir + "/hackbase.dat").c_str(), "wb");
        // A fatal assertion in a helper returns from the helper alone; the calling test runs on
        // with the failure recorded.
        ASSERT_NE(f, nullptr);
        // Address and value are both hexadecimal: 7FF0=42 puts 0x42 at offset 0x7FF0 of the image
        // whose checksum opens the line.
        std::fprintf(f, "%08X|window test|7FF0=42\r\n", crc);
        std::fclose(f);
    }
    std::string dir;
    std::string rom;
};

TEST_F(RomLoad, CommandLineImageLoadsWithItsTextsAndFolder) {
    std::string output;
    int first_line = 45;
    ASSERT_TRUE(load_from_command_line(rom, &output)) << output;
    EXPECT_EQ(frontend.from_command_line, 0);
    EXPECT_STREQ(rom_file_name, "window_picture.sfc");
    EXPECT_STREQ(rom_dir, TEST_ROM_DIR);
    EXPECT_EQ(std::string(run_loop.sram_path), std::string(sram_dir) + "/./window_picture.srm");
    const char* texts[] = {"Loading Rom...\nwindow_picture.sfc\n", "Loading ROM...OK!\nLoading SRAM...\n",
                           "Loading ROM options...\nNot found. Loading global options...\n"};
    size_t at = 0;
    for (const char* t : texts) {
        size_t found = output.find(t, at);
        EXPECT_NE(found, std::string::npos) << t << "\n" << output;
        // Searching on from the last match makes the order of the texts count, not just their
        // presence.
        if (found != std::string::npos) at = found;
    }
    // Six lines were printed, 8 pixels apart: two for the name, two for the ROM and the battery
    // RAM, two for the options. The next would start at 45 + 48 = 93.
    EXPECT_EQ(frontend.loading_text_y, first_line + 6 * 8);
    EXPECT_EQ(headless.last_cpu_clock, 66);
}

TEST_F(RomLoad, GameOptionRecordIsLoadedAndBroughtIntoRange) {
    MenuOptions o = menu_options;
    o.volume = 42;
    // 9 is outside the accepted range and comes back as 0, while the valid volume of 42 in the
    // same record survives.
    o.sample_rate = 9;
    ASSERT_EQ(save_data_file(options_dir, "window_picture.sfc", "opt", &o, sizeof o, 0), 0);
    std::string output;
    ASSERT_TRUE(load_from_command_line(rom, &output));
    EXPECT_EQ(output.find("Not found."), std::string::npos);
    EXPECT_EQ(menu_options.volume, 42);
    EXPECT_EQ(menu_options.sample_rate, 0);
}

TEST_F(RomLoad, SpeedHacksFollowTheOptionInForceBeforeTheGameRecord) {
    // The first load is there to learn the image's checksum, which the hack list needs as its key.
    ASSERT_TRUE(load_from_command_line(rom));
    uint32_t crc = memory.image_crc32;
    write_hack_list(crc);

    write_game_options(0);
    menu_options.speed_hacks = 1;
    ASSERT_TRUE(load_from_command_line(rom));
    EXPECT_EQ(memory.rom[0x7FF0], 0x42) << "applied: the option was on before the game's record";
    EXPECT_EQ(menu_options.speed_hacks, 0);

    write_game_options(1);
    menu_options.speed_hacks = 0;
    ASSERT_TRUE(load_from_command_line(rom));
    // This also relies on each load reading the image afresh; otherwise the 0x42 from the load
    // before would still be there.
    EXPECT_NE(memory.rom[0x7FF0], 0x42) << "not applied: the option was off before the game's record";
    EXPECT_EQ(menu_options.speed_hacks, 1);
}

TEST_F(RomLoad, FailedLoadWaitsForAKeyAndClearsTheCommandLine) {
    scripted_polls = 0;
    headless.menu_poll_hook = press_after_a_while;
    std::string output;
    EXPECT_FALSE(load_from_command_line(dir + "/missing.sfc", &output));
    // On standard output the prompt follows the failure directly, although the loading screen has
    // the reason between them.
    EXPECT_NE(output.find("Loading ROM...Failed\n[Press a button to continue]\n"), std::string::npos) << output;
    // The key goes down at poll 121, so the wait must run on for at least 80 polls with it held.
    EXPECT_GE(scripted_polls, 200u);
    EXPECT_EQ(frontend.from_command_line, 0);
    EXPECT_EQ(headless.last_cpu_clock, 66);
}

TEST_F(RomLoad, AFailedLoadShowsTheLoadersReasonAboveTheKeyPrompt) {
    scripted_polls = 0;
    headless.menu_poll_hook = press_after_a_while;
    const std::string tiny = dir + "/tiny.sfc";
    FILE* f = std::fopen(tiny.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("far too small", f);
    std::fclose(f);
    std::string output;
    EXPECT_FALSE(load_from_command_line(tiny, &output));
    EXPECT_NE(output.find("ROM image is too small to be a cartridge."), std::string::npos) << output;
    // Rows 45 and 53: "Loading Rom..." and the name; 61 the failure; then the
    // reason cut to the screen's width, then the prompt.
    const uint16_t* page = frontend.loading_page;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shows_text(page, 20, 61, "Loading ROM...Failed", theme_colours.loading));
    // The reason breaks at a space, which is dropped: the rest starts at the same left edge, 8
    // pixels lower.
    EXPECT_TRUE(shows_text(page, 20, 69, "ROM image is too small to be a", theme_colours.loading));
    EXPECT_TRUE(shows_text(page, 20, 77, "cartridge.", theme_colours.loading));
    EXPECT_TRUE(shows_text(page, 20, 85, "[Press a button to continue]", theme_colours.loading));
}

TEST_F(RomLoad, AnImageThatCannotBeOpenedSaysSoOnTheLoadingScreen) {
    scripted_polls = 0;
    headless.menu_poll_hook = press_after_a_while;
    EXPECT_FALSE(load_from_command_line(dir + "/missing.sfc"));
    EXPECT_TRUE(shows_text(frontend.loading_page, 20, 69, "ROM image cannot be opened.", theme_colours.loading));
}

}  // namespace
