// The options and hacks lists: every line's Left/Right cycle and its text,
// and the lists driven by keys with their option-file commands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/memory_map.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/main_menu.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "frontend/start_up.h"
#include "tests/support/menu_fixture.h"

namespace {

// Checks the options and hacks lists first as plain data, by calling change_option, change_hack
// and the text functions on a record the test owns, then through main_menu itself, fed with
// scripted keys. After a script the tests look at the returned action, shared globals such as
// menu_options and rom_dir, and the files in the fixture's working folder. A MenuFolder must exist
// before a script runs, since it resets the options. The scripts count menu lines, so moving a
// line breaks them.
constexpr uint32_t UP = MENU_KEY_UP, DOWN = MENU_KEY_DOWN, LEFT = MENU_KEY_LEFT, RIGHT = MENU_KEY_RIGHT;
constexpr uint32_t SELECT = MENU_KEY_SELECT, BACK = MENU_KEY_BACK;

std::string text_of(const MenuOptions& o, int line) {
    char out[MENU_LINE_SIZE];
    option_text(o, line, out, sizeof out);
    return out;
}

std::string hack_of(const MenuOptions& o, int line) {
    char out[MENU_LINE_SIZE];
    hack_text(o, line, out, sizeof out);
    return out;
}

// Zeroes the global record first, so bytes that set_default_settings leaves alone are 0 and not an
// earlier test's; the 64-byte file comparison below needs that. The global stays reset; the caller
// gets a copy.
MenuOptions defaults() {
    std::memset(&menu_options, 0, sizeof menu_options);
    set_default_settings();
    return menu_options;
}

// Texts seen while pressing one key `steps` times from the defaults' value.
std::vector<std::string> cycle(int line, int direction, int steps, MenuOptions o) {
    // The text before any press is entry 0, so `steps` presses give steps + 1 texts: Volume with
    // two Rights gives 100, 0, 1.
    std::vector<std::string> seen = {text_of(o, line)};
    for (int i = 0; i < steps; i++) {
        change_option(o, line, direction);
        seen.push_back(text_of(o, line));
    }
    return seen;
}


}  // namespace

// Each row starts from a fresh copy of the defaults, so its first text also pins the default.
// Sound Rate runs through six pairs, mono before stereo at each rate: Right from 44100 stereo
// wraps to 22050 mono. Saving SRAM moves forwards on Left as well, so its two rows list the same
// texts.
TEST(MenuOptionCycles, EveryLinesLeftAndRight) {
    const MenuOptions d = defaults();
    using V = std::vector<std::string>;
    struct Case {
        int line;
        int direction;
        int steps;
        V texts;
    };
    const Case cases[] = {
        {OPTION_SOUND, 1, 2, {"Sound: ON", "Sound: OFF", "Sound: ON"}},
        {OPTION_SOUND, -1, 1, {"Sound: ON", "Sound: OFF"}},
        {OPTION_SOUND_RATE, 1, 6,
         {"Sound Rate: 22050 stereo", "Sound Rate: 32000 mono", "Sound Rate: 32000 stereo", "Sound Rate: 44100 mono",
          "Sound Rate: 44100 stereo", "Sound Rate: 22050 mono", "Sound Rate: 22050 stereo"}},
        {OPTION_SOUND_RATE, -1, 2, {"Sound Rate: 22050 stereo", "Sound Rate: 22050 mono", "Sound Rate: 44100 stereo"}},
        {OPTION_VOLUME, 1, 2, {"Volume: 100", "Volume: 0", "Volume: 1"}},
        {OPTION_VOLUME, -1, 1, {"Volume: 100", "Volume: 99"}},
        {OPTION_FRAME_SKIP, 1, 6,
         {"Frameskip: 0", "Frameskip: 1", "Frameskip: 2", "Frameskip: 3", "Frameskip: 4", "Frameskip: 5",
          "Frameskip: AUTO"}},
        {OPTION_FRAME_SKIP, -1, 2, {"Frameskip: 0", "Frameskip: AUTO", "Frameskip: 5"}},
        {OPTION_REGION, 1, 3, {"Region: AUTO", "Region: NTSC", "Region: PAL", "Region: AUTO"}},
        {OPTION_REGION, -1, 1, {"Region: AUTO", "Region: PAL"}},
        {OPTION_SHOW_FPS, -1, 2, {"Show FPS: ON", "Show FPS: OFF", "Show FPS: ON"}},
        {OPTION_TRANSPARENCIES, 1, 1, {"Transparencies: ON", "Transparencies: OFF"}},
        {OPTION_RENDER_MODE, 1, 3,
         {"Render Mode: Unscaled", "Render Mode: Scaled", "Render Mode: Horizontal Scaled", "Render Mode: Unscaled"}},
        {OPTION_RENDER_MODE, -1, 1, {"Render Mode: Unscaled", "Render Mode: Horizontal Scaled"}},
        {OPTION_ACTION_BUTTONS, 1, 2, {"Action Buttons: Normal", "Action Buttons: Swapped", "Action Buttons: Normal"}},
        {OPTION_EMULATION, -1, 2,
         {"Emulation (Reset Required): Compatible", "Emulation (Reset Required): Fast",
          "Emulation (Reset Required): Compatible"}},
        {OPTION_SAVING_SRAM, 1, 3,
         {"Saving SRAM: Manual", "Saving SRAM: Automatic", "Saving SRAM: Manual + indicator", "Saving SRAM: Manual"}},
        {OPTION_SAVING_SRAM, -1, 3,
         {"Saving SRAM: Manual", "Saving SRAM: Automatic", "Saving SRAM: Manual + indicator", "Saving SRAM: Manual"}},
        {OPTION_ADVANCED_HACKS, 1, 1, {"Advanced hacks", "Advanced hacks"}},
        {OPTION_LOAD_GLOBAL, 1, 1, {"Load Global Settings", "Load Global Settings"}},
    };
    for (const Case& c : cases) EXPECT_EQ(cycle(c.line, c.direction, c.steps, d), c.texts) << "line " << c.line;
}

TEST(MenuOptionCycles, StoredBytes) {
    MenuOptions o = defaults();
    // Two Lefts from the default pass AUTO and reach the choice shown as 5, stored as 6: one above
    // the number on screen.
    change_option(o, OPTION_FRAME_SKIP, -1);
    change_option(o, OPTION_FRAME_SKIP, -1);
    EXPECT_EQ(o.frame_skip, 6);  // Left on AUTO stores 6
    // 44100 stereo is the last pair, so Right must wrap the rate and clear stereo together;
    // wrapping the rate alone would skip 22050 mono.
    o.sample_rate = 2;
    o.stereo = 1;
    change_option(o, OPTION_SOUND_RATE, 1);
    EXPECT_EQ(o.sample_rate, 0);
    EXPECT_EQ(o.stereo, 0);
    o.volume = 0;
    change_option(o, OPTION_VOLUME, -1);
    EXPECT_EQ(o.volume, 100);
    // Left goes forwards here, from 2 (Manual + indicator) to 0 (Manual), not back to 1
    // (Automatic).
    o.sram_saving = 2;
    change_option(o, OPTION_SAVING_SRAM, -1);
    EXPECT_EQ(o.sram_saving, 0);
}

TEST(MenuOptionCycles, CommandLinesTexts) {
    const MenuOptions d = defaults();
    const char* expect[] = {"Load Global Settings",           "Save Global Settings",
                            "Delete Global Settings",         "Load Settings For Current Game",
                            "Save Settings For Current Game", "Delete Settings For Current Game",
                            "Save Current Rom Directory",     "Reset Default Rom Directory",
                            "Back"};
    // Adding i to the first command needs the nine lines to have consecutive numbers in this
    // order, 12 to 20; the key scripts below count on them too.
    for (int i = 0; i < 9; i++) EXPECT_EQ(text_of(d, OPTION_LOAD_GLOBAL + i), expect[i]);
}

TEST(MenuHackCycles, EveryLineTogglesItsSwitch) {
    struct Case {
        int line;
        const char* on;
        const char* off;
        int byte;
        int mask;
    };
    const Case cases[] = {
        {0, "Audio Performance hack: ON", "Audio Performance hack: OFF", 0x33, 1},
        {1, "Apply hackbase.dat on ROM load: ON", "Apply hackbase.dat on ROM load: OFF", 0x37, 1},
        {2, "Delayed Raster FX: ON", "Delayed Raster FX: OFF", 0x39, 1},
        {3, "Ignore Palette writes: ON", "Ignore Palette writes: OFF", 0x34, 0x08},
        {4, "Ignore Fixed Colour: ON", "Ignore Fixed Colour: OFF", 0x34, 0x01},
        {5, "Ignore Windows clipping: ON", "Ignore Windows clipping: OFF", 0x34, 0x02},
        {6, "Ignore Add/Sub modes: ON", "Ignore Add/Sub modes: OFF", 0x34, 0x04},
        {7, "Ignore objects layer: ON", "Ignore objects layer: OFF", 0x34, 0x10},
        {8, "Ignore background layer 0: ON", "Ignore background layer 0: OFF", 0x34, 0x20},
        {9, "Ignore background layer 1: ON", "Ignore background layer 1: OFF", 0x34, 0x40},
        {10, "Ignore background layer 2: ON", "Ignore background layer 2: OFF", 0x34, 0x80},
        {11, "Ignore background layer 3: ON", "Ignore background layer 3: OFF", 0x35, 0x01},
    };
    for (const Case& c : cases) {
        MenuOptions o = {};
        EXPECT_EQ(hack_of(o, c.line), c.off);
        change_hack(o, c.line);
        EXPECT_EQ(hack_of(o, c.line), c.on);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&o);
        // The record started as zeros, so a byte equals its mask only if no other bit in it
        // changed. Looking at all 64 bytes catches a toggle that touches a neighbour.
        for (int b = 0; b < 64; b++) EXPECT_EQ(bytes[b], b == c.byte ? c.mask : 0) << "line " << c.line << " byte " << b;
        change_hack(o, c.line);
        EXPECT_EQ(hack_of(o, c.line), c.off);
    }
    MenuOptions o = {};
    EXPECT_EQ(hack_of(o, 12), "Back");
}

namespace {

struct MenuFolder : MenuWorkFolder {
    MenuFolder() { defaults(); }
};

int run_main_menu(const std::vector<uint32_t>& keys, int entry = ACTION_NONE) {
    start_menu_script(keys);
    int action = main_menu(entry);
    stop_menu_script();
    return action;
}

// From the main menu: down to "SNES Options" (line 5) and open it.
std::vector<uint32_t> open_options() { return taps(DOWN, 5) + tap(SELECT); }
// Leave the options list with back, then "Exit Application" (two lines below).
std::vector<uint32_t> back_and_exit() { return tap(BACK) + taps(DOWN, 2) + tap(SELECT); }

}  // namespace

TEST(MainMenuScreen, WithoutAGameOnlyExitLeaves) {
    MenuFolder folder;
    // Return To Game, back, save states, SRAM and reset do nothing; then Exit.
    std::vector<uint32_t> keys = tap(SELECT) + tap(BACK) + taps(DOWN, 2) + tap(SELECT) + tap(DOWN) + tap(SELECT) +
                                 taps(DOWN, 3) + tap(SELECT) + tap(DOWN) + tap(SELECT);
    EXPECT_EQ(run_main_menu(keys), ACTION_EXIT);
    EXPECT_FALSE(folder.exists("screenshots/.png"));
}

TEST(MainMenuScreen, AFailedLoadLeavesNoGameToReturnToOrReset) {
    MenuFolder folder;
    // The loader kept the name and path of the image it failed to load.
    pretend_game_loaded("/roms/Broken.sfc", "Broken.sfc");
    memory.rom_loaded = 0;
    std::vector<uint32_t> keys = tap(SELECT) + tap(BACK) + taps(UP, 2) + tap(SELECT) + tap(DOWN) + tap(SELECT);
    EXPECT_EQ(run_main_menu(keys, ACTION_RESUME), ACTION_EXIT);
}

TEST(MainMenuScreen, WithAGameReturnResetAndBack) {
    MenuFolder folder;
    pretend_game_loaded("/roms/Game.sfc", "Game.sfc");
    EXPECT_EQ(run_main_menu(tap(SELECT), ACTION_RESUME), ACTION_RESUME);
    EXPECT_EQ(run_main_menu(tap(BACK), ACTION_RESUME), ACTION_RESUME);
    EXPECT_EQ(run_main_menu(taps(UP, 2) + tap(SELECT), ACTION_RESUME), ACTION_RESET);
}

TEST(MainMenuScreen, UpOnTheFirstLineJumpsToExitWithoutGliding) {
    MenuFolder folder;
    static uint16_t text[320 * 240];
    std::fill(text, text + 320 * 240, 0);
    // Serves as a mask: pixels that are not 0 belong to the letters. Place and length must match
    // what the menu draws for its last line.
    draw_text(8, 113, 16, "Exit Application", 1, text);
    bool at_once = false;
    // Polls count from 0, so Up is poll 1 and the callback at poll 2 sees the picture drawn in
    // answer. at_once starts false, so a run that never gets there fails as well.
    start_menu_script(std::vector<uint32_t>{0, UP, 0, SELECT}, [&](size_t poll) {
        if (poll != 2) return;  // the picture of the poll that saw Up
        at_once = true;
        for (int i = 0; i < 320 * 240; i++)
            if (text[i] && frontend.work_buffer[i] != 0x0000) at_once = false;
    });
    EXPECT_EQ(main_menu(ACTION_NONE), ACTION_EXIT);
    stop_menu_script();
    EXPECT_TRUE(at_once);
}

// Select is held for 50 polls after choosing Exit, then released for 100. That makes 3 + 50 + 100
// = 153 entries read, and the final select, number 153 counted from 0, stays unread.
TEST(MainMenuScreen, LeavesOnlyAfterAHundredIdlePolls) {
    MenuFolder folder;
    std::vector<uint32_t> keys = {UP, 0, SELECT};
    keys.insert(keys.end(), 50, SELECT);
    keys.insert(keys.end(), 100, 0);
    keys.push_back(SELECT);
    EXPECT_EQ(run_main_menu(keys), ACTION_EXIT);
    // The leaving wait ends after the 100 idle polls, before the last entry.
    EXPECT_EQ(menu_script_position(), 153u);
}

TEST(MainMenuScreen, SelectRomLeavesWithLoad) {
    MenuFolder folder;
    folder.write_file("roms/Game.smc", "x");
    std::snprintf(default_rom_dir, sizeof default_rom_dir, "%s/roms", folder.path().c_str());
    // rom_dir points elsewhere so that Game.smc is found only if the browser opens in
    // default_rom_dir; picking it must then move rom_dir to that folder. A one-byte file is
    // enough, as the menu just reports ACTION_LOAD.
    std::snprintf(rom_dir, sizeof rom_dir, "%s", "/somewhere/else");
    EXPECT_EQ(run_main_menu(tap(DOWN) + tap(SELECT) + tap(DOWN) + tap(SELECT)), ACTION_LOAD);
    EXPECT_STREQ(rom_file_name, "Game.smc");
    EXPECT_EQ(rom_dir, folder.path() + "/roms");
}

TEST(MainMenuScreen, OptionsChangeAndSaveTheGlobalRecord) {
    MenuFolder folder;
    MenuOptions expect = menu_options;
    expect.sound = 0;
    // Sound off (Right on line 0), then down to "Save Global Settings" (13).
    std::vector<uint32_t> keys = open_options() + tap(RIGHT) + taps(DOWN, 13) + tap(SELECT) + back_and_exit();
    EXPECT_EQ(run_main_menu(keys), ACTION_EXIT);
    std::string saved = read_text_file(folder.path() + "/options/menu.opt");
    ASSERT_EQ(saved.size(), 64u);
    EXPECT_EQ(std::memcmp(saved.data(), &expect, 64), 0);
    EXPECT_EQ(menu_options.sound, 0);
}

TEST(MainMenuScreen, LoadAndDeleteGlobalSettings) {
    MenuFolder folder;
    MenuOptions stored = defaults();
    // 42 goes into the copy while the global keeps 100, so it can arrive there only through the
    // file. Deleting that file later must not undo it.
    stored.volume = 42;
    folder.write_file("options/menu.opt", std::string(reinterpret_cast<const char*>(&stored), 64));
    // Load (line 12), then Delete (line 14).
    std::vector<uint32_t> keys =
        open_options() + taps(UP, 9) + tap(SELECT) + taps(DOWN, 2) + tap(SELECT) + back_and_exit();
    EXPECT_EQ(run_main_menu(keys), ACTION_EXIT);
    EXPECT_EQ(menu_options.volume, 42);
    EXPECT_FALSE(folder.exists("options/menu.opt"));
}

TEST(MainMenuScreen, GameSettingsNeedAGame) {
    MenuFolder folder;
    // Up from line 0 wraps: 5 steps reach line 16 (save), 4 line 17 (delete).
    std::vector<uint32_t> save_game = open_options() + taps(UP, 5) + tap(SELECT) + back_and_exit();
    run_main_menu(save_game);
    EXPECT_FALSE(folder.exists("options/Game.opt"));
    pretend_game_loaded("/roms/Game.sfc", "Game.sfc");
    run_main_menu(save_game);
    EXPECT_TRUE(folder.exists("options/Game.opt"));
    run_main_menu(open_options() + taps(UP, 4) + tap(SELECT) + back_and_exit());
    EXPECT_FALSE(folder.exists("options/Game.opt"));
}

TEST(MainMenuScreen, RomDirectoryCommands) {
    MenuFolder folder;
    std::snprintf(rom_dir, sizeof rom_dir, "%s", "/mnt/roms");
    run_main_menu(open_options() + taps(UP, 3) + tap(SELECT) + back_and_exit());
    EXPECT_EQ(read_text_file(folder.path() + "/options/romdir.opt"), "/mnt/roms");
    EXPECT_STREQ(default_rom_dir, "/mnt/roms");
    run_main_menu(open_options() + taps(UP, 2) + tap(SELECT) + back_and_exit());
    EXPECT_FALSE(folder.exists("options/romdir.opt"));
    EXPECT_EQ(default_rom_dir, folder.path());
}

// Straight after start-up no folder has been browsed yet: the current ROM
// folder is the default one, so saving it keeps the default as it was.
TEST(MainMenuScreen, SavingTheRomDirectoryRightAfterStartUpKeepsTheDefault) {
    const struct {
        const char* romdir_file;  // nullptr: no romdir.opt
        const char* expected;     // relative to the working folder
    } cases[] = {{"/roms", "/roms"}, {nullptr, ""}, {"/missing", ""}};
    for (const auto& c : cases) {
        MenuFolder folder;
        mkdir((folder.path() + "/roms").c_str(), 0777);
        if (c.romdir_file) folder.write_file("options/romdir.opt", folder.path() + c.romdir_file);
        // Nothing browsed means an empty rom_dir, which load_start_options has to fill; saved as
        // it was, it would store an empty path. A file naming /missing falls back to the working
        // folder, and the save below replaces it.
        rom_dir[0] = 0;
        load_start_options();
        const std::string expected = folder.path() + c.expected;
        EXPECT_STREQ(default_rom_dir, expected.c_str()) << expected;
        EXPECT_STREQ(rom_dir, expected.c_str()) << expected;
        run_main_menu(open_options() + taps(UP, 3) + tap(SELECT) + back_and_exit());
        EXPECT_EQ(read_text_file(folder.path() + "/options/romdir.opt"), expected);
        EXPECT_STREQ(default_rom_dir, expected.c_str());
    }
}

TEST(MainMenuScreen, HacksListTogglesAndReturnsToLine10) {
    MenuFolder folder;
    // Advanced hacks (line 10): toggle line 0, down to Back (Up wraps), select;
    // the options highlight is back on line 10: Down reaches Saving SRAM.
    std::vector<uint32_t> keys = open_options() + taps(DOWN, 10) + tap(SELECT) + tap(LEFT) + tap(UP) + tap(SELECT) +
                                 tap(DOWN) + tap(RIGHT) + back_and_exit();
    EXPECT_EQ(run_main_menu(keys), ACTION_EXIT);
    EXPECT_EQ(menu_options.audio_performance, 1);
    EXPECT_EQ(menu_options.sram_saving, 1);
    // Main menu and options share menu_lines, so the main menu must refill it on return or entry 4
    // would keep an options text.
    EXPECT_STREQ(main_menu_state.menu_lines[4], "Save Screenshot");
}

TEST(MainMenuScreen, OptionTextsFollowTheRecord) {
    MenuFolder folder;
    menu_options.region = REGION_PAL;
    update_option_texts();
    EXPECT_STREQ(main_menu_state.menu_lines[OPTION_REGION], "Region: PAL");
    EXPECT_STREQ(main_menu_state.menu_lines[OPTION_BACK], "Back");
}

TEST(MainMenuScreen, AClosedWindowLeavesEveryScreenAndExits) {
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;  // to the screen that is open when the window closes
    };
    const Case cases[] = {
        {"main menu", {}},
        {"options", open_options()},
        {"hacks", open_options() + taps(DOWN, 10) + tap(SELECT)},
        {"browser", tap(DOWN) + tap(SELECT)},
    };
    for (const Case& c : cases) {
        MenuFolder folder;
        // Quit is set on the third poll after the keys run out, with the screen under test open.
        // For no keys that is poll 3, and main_menu must return before poll 8, so a nested screen
        // has to pass the quit on and not wait for keys.
        const size_t close_at = c.keys.size() + 3;
        size_t polls = 0;
        start_menu_script(c.keys, [&polls, close_at](size_t) {
            if (++polls >= close_at) port_state.quit_requested = 1;
        });
        EXPECT_EQ(main_menu(ACTION_NONE), ACTION_EXIT) << c.name;
        EXPECT_LT(polls, close_at + 5) << c.name;
        stop_menu_script();
        // The flag is global and would close the next case from its first poll.
        port_state.quit_requested = 0;
    }
}
