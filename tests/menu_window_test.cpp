// The program in a real X window (its own Xvfb): keys sent with xdotool, the
// window read back with xwd, the files checked on disk. Start with no image,
// switch an option, save the global settings, choose a ROM in the browser,
// see its picture, back to the menu, save a screenshot, exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <lodepng.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "frontend/draw.h"
#include "frontend/options.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint16_t FOCUS = MENU_FOCUS_COLOUR;
// The test ROM's backdrop (red 31, green 16, blue 4) as the console places it.
constexpr uint16_t BACKDROP = 31 << 11 | 16 << 6 | 4;

}  // namespace

TEST(MenuWindow, OptionsBrowserGameScreenshotAndExit) {
    const std::string missing = window_tools_missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    XServer x;
    ASSERT_TRUE(x.running());
    MenuWorkFolder folder;
    std::string rom = read_text_file(test_rom_path("menu_picture.sfc"));
    ASSERT_FALSE(rom.empty());
    folder.write_file("picture.sfc", rom);
    rmdir((folder.path() + "/options").c_str());
    rmdir((folder.path() + "/sram").c_str());
    rmdir((folder.path() + "/savestate").c_str());

    Program program(folder.path());
    ASSERT_TRUE(program.find_window());
    ASSERT_TRUE(wait_until(program, titled("Main Menu"))) << "the main menu opens";
    EXPECT_TRUE(folder.exists("options") && folder.exists("sram") && folder.exists("savestate"));
    EXPECT_TRUE(shows_text(program.picture(), 8, 112, "Return To Game", FOCUS));

    // "SNES Options", sound switched off on its first line.
    program.key("Down", 5);
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, titled("SNES Options")));
    program.key("Right");
    ASSERT_TRUE(wait_until(program, [](const std::vector<uint16_t>& p) { return shows_text(p, 8, 112, "Sound: OFF", FOCUS); }));

    // "Save Global Settings": the 64-byte record with the sound byte changed.
    program.key("Down", 13);
    ASSERT_TRUE(wait_until(program, highlighted("Save Global Settings")));
    program.key("Control_L");
    const std::string record_path = folder.path() + "/options/menu.opt";
    ASSERT_TRUE(wait_for_file(record_path, 64));
    std::memset(&menu_options, 0, sizeof menu_options);
    set_default_settings();
    std::string expect(reinterpret_cast<const char*>(&menu_options), 64);
    expect[2] = 0;
    EXPECT_EQ(read_text_file(record_path), expect);

    // Back to the main menu, "Select Rom", and up from the empty row onto the
    // last entry: the image below the folders options, savestate and sram.
    program.key("Shift_R");
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    program.key("Up", 4);
    ASSERT_TRUE(wait_until(program, highlighted("Select Rom")));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, titled("Select Rom:")));
    program.key("Up", 4);
    ASSERT_TRUE(wait_until(program, highlighted("picture.sfc")));
    program.key("Control_L");

    // The game's picture: the backdrop colour in the 256 middle columns.
    auto game_shown = [](const std::vector<uint16_t>& p) {
        if (p.size() != 320 * 240) return false;
        for (int y = 16; y < 208; y += 8)
            for (int x = 32; x < 288; x += 8)
                if (p[y * 320 + x] != BACKDROP) return false;
        return true;
    };
    ASSERT_TRUE(wait_until(program, game_shown, 10)) << "the game's picture is shown";

    // The menu key leaves the game; "Save Screenshot" names the PNG after it.
    program.key("a");
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    program.key("Down", 4);
    ASSERT_TRUE(wait_until(program, highlighted("Save Screenshot")));
    program.key("Control_L");
    const std::string shot = folder.path() + "/screenshots/picture.png";
    const auto end = Clock::now() + std::chrono::seconds(6);
    while (access(shot.c_str(), F_OK) != 0 && Clock::now() < end) pause_ms(100);
    pause_ms(300);
    unsigned char* pixels = nullptr;
    unsigned w = 0, h = 0;
    ASSERT_EQ(lodepng_decode32_file(&pixels, &w, &h, shot.c_str()), 0u);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 240u);
    int backdrop = 0;
    for (unsigned y = 16; y < 208; y++)
        for (unsigned x = 0; x < 256; x++) {
            const unsigned char* q = pixels + (y * 256 + x) * 4;
            backdrop += q[0] == 248 && q[1] == 128 && q[2] == 32 && q[3] == 255;
        }
    std::free(pixels);
    EXPECT_EQ(backdrop, 192 * 256) << "the screenshot holds the game's picture";
    EXPECT_TRUE(wait_until(program, highlighted("[Screenshot already saved]")));

    // "Exit Application" ends the program with status 0.
    program.key("Down", 3);
    ASSERT_TRUE(wait_until(program, highlighted("Exit Application")));
    program.key("Control_L");
    EXPECT_EQ(program.wait_exit(10), 0);
}
