// The program in its own X window, driven with keys as a user would: a state
// saved from the menu into a slot and loaded again brings the game's picture
// back after the game has played on.
#include <gtest/gtest.h>
#include <signal.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "frontend/options.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fixture.h"

namespace {

constexpr uint16_t ITEM = MENU_ITEM_COLOUR;

// The game's 256 columns (32-287) of a picture, or empty when the picture is
// not the game's: one backdrop colour in those columns.
std::vector<uint16_t> game_columns(const std::vector<uint16_t>& p) {
    std::vector<uint16_t> out;
    if (p.size() != 320 * 240) return out;
    for (int y = 0; y < 240; y++)
        for (int x = 32; x < 288; x++) out.push_back(p[y * 320 + x]);
    const uint16_t middle = p[120 * 320 + 160];
    for (int y = 16; y < 208; y += 8)
        for (int x = 32; x < 288; x += 8)
            if (p[y * 320 + x] != middle) return {};
    return out;
}

// The slot screen on slot 3: "FREE" or "Slot used" below it.
std::function<bool(const std::vector<uint16_t>&)> slot_3_shown(bool used) {
    return [used](const std::vector<uint16_t>& p) {
        return shows_text(p, 136, 60, "SLOT 3", ITEM) &&
               (used ? shows_text(p, 124, 145, "Slot used", ITEM) : shows_text(p, 144, 145, "FREE", ITEM));
    };
}

// From the game to the slot screen of "Load State" or "Save State".
void open_slot_screen(Program& program, const char* line) {
    program.key("a");
    ASSERT_TRUE(wait_until(program, titled("Main Menu"), 10));
    program.key("Down", 2);
    ASSERT_TRUE(wait_until(program, highlighted("Manage Save States")));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, titled("Save States")));
    if (line[0] == 'S') program.key("Down");
    ASSERT_TRUE(wait_until(program, highlighted(line)));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, [](const std::vector<uint16_t>& p) { return shows_text(p, 136, 60, "SLOT 0", ITEM); }));
    program.key("Down", 3);
}

// Holds a joypad button (Space) until the game's picture is no longer this one.
bool play_until_changed(Program& program, const std::vector<uint16_t>& from) {
    for (int i = 0; i < 20; i++) {
        program.key("space");
        const std::vector<uint16_t> now = game_columns(program.picture());
        if (!now.empty() && now != from) return true;
    }
    return false;
}

}  // namespace

TEST(WindowSaveState, LoadingSlot3BringsBackThePictureSavedThereAfterTheGamePlayedOn) {
    const std::string missing = window_tools_missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    XServer x;
    ASSERT_TRUE(x.running());
    MenuWorkFolder folder;
    const std::string rom = read_text_file(test_rom_path("held_counter.sfc"));
    ASSERT_FALSE(rom.empty());
    folder.write_file("counter.sfc", rom);
    set_default_settings();
    menu_options.sound = 0;
    folder.write_file("options/menu.opt", std::string(reinterpret_cast<const char*>(&menu_options), 64));

    Program program(folder.path(), {"counter.sfc"});
    ASSERT_TRUE(program.find_window());
    auto game_shown = [](const std::vector<uint16_t>& p) { return !game_columns(p).empty(); };
    ASSERT_TRUE(wait_until(program, game_shown, 10)) << "the game's picture is shown";
    const std::vector<uint16_t> start = game_columns(program.picture());
    // Played a little first, so the saved picture is not the one at start.
    ASSERT_TRUE(play_until_changed(program, start));

    open_slot_screen(program, "Save State");
    ASSERT_TRUE(wait_until(program, slot_3_shown(false)));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, slot_3_shown(true))) << "the slot holds the state";
    EXPECT_TRUE(folder.exists("savestate/counter.sv3"));
    program.key("Shift_R");
    ASSERT_TRUE(wait_until(program, titled("Save States")));
    program.key("Shift_R");
    ASSERT_TRUE(wait_until(program, titled("Main Menu")));
    program.key("Shift_R");

    // No button held: the picture stays the one at the save.
    ASSERT_TRUE(wait_until(program, game_shown, 10)) << "back in the game";
    const std::vector<uint16_t> saved = game_columns(program.picture());
    ASSERT_TRUE(play_until_changed(program, saved)) << "the game plays on";
    const std::vector<uint16_t> later = game_columns(program.picture());

    open_slot_screen(program, "Load State");
    ASSERT_TRUE(wait_until(program, slot_3_shown(true)));
    program.key("Control_L");
    ASSERT_TRUE(wait_until(program, [&](const std::vector<uint16_t>& p) { return game_columns(p) == saved; }, 10))
        << "the picture at the save is shown again";
    pause_ms(500);
    EXPECT_EQ(game_columns(program.picture()), saved) << "and stays while no button is held";
    EXPECT_NE(saved, later);

    kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait_exit(10), 0);
}
