// The main menu's question about battery RAM the game wrote and nobody saved:
// asked at "Exit Application" and before another game is loaded, saving on
// YES, dropping on NO, and keeping the user in the menu when the save fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/battery_ram.h"
#include "core/bus.h"
#include "core/cpu_state.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include "frontend/main_menu.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/window_fixture.h"
#include "tools/headless_platform.h"

namespace {

constexpr uint32_t UP = MENU_KEY_UP, DOWN = MENU_KEY_DOWN, SELECT = MENU_KEY_SELECT, BACK = MENU_KEY_BACK;

// A loaded game with 2 KB of battery RAM that it wrote since the last save.
struct UnsavedFolder : MenuWorkFolder {
    UnsavedFolder() {
        if (!memory.initialised) init_memory(memory);
        std::memset(&menu_options, 0, sizeof menu_options);
        set_default_settings();
        menu_options.sram_saving = SAVING_MANUAL;
        pretend_game_loaded((path() + "/Game.sfc").c_str(), "Game.sfc");
        memory.sram_size_code = 1;
        std::memset(memory.sram, 0, SRAM_BUFFER_SIZE);
        battery_ram_file.stored_valid = 0;
        std::memcpy(memory.sram, "WRITTEN", 7);
        cpu.sram_modified = 1;
    }
    ~UnsavedFolder() {
        memory.sram_size_code = 0;
        cpu.sram_modified = 0;
    }
    std::string sram_file() const { return path() + "/sram/Game.srm"; }
};

struct Seen {
    bool question = false;
    bool failure = false;
};

// Runs the main menu, noting what the screen showed on the way.
int run_menu(const std::vector<uint32_t>& keys, Seen& seen) {
    start_menu_script(keys, [&](size_t) {
        const uint16_t* shown = headless_shown_page();
        if (shows_text(shown, 8, 50, "Battery RAM not saved.", MENU_ITEM_COLOUR) &&
            shows_text(shown, 8, 60, "Save it now?", MENU_ITEM_COLOUR))
            seen.question = true;
        if (shows_text(shown, 8, 50, "Battery RAM could not be saved.", MENU_ITEM_COLOUR)) seen.failure = true;
    });
    int action = main_menu(ACTION_RESUME);
    stop_menu_script();
    return action;
}

const std::vector<uint32_t> EXIT = taps(UP, 1) + tap(SELECT);
const std::vector<uint32_t> SETTLE = std::vector<uint32_t>(4, 0);

}  // namespace

TEST(UnsavedBatteryRam, ExitAsksAndYesSavesTheBytes) {
    UnsavedFolder folder;
    Seen seen;
    EXPECT_EQ(run_menu(EXIT + SETTLE + tap(DOWN) + tap(SELECT), seen), ACTION_EXIT);
    EXPECT_TRUE(seen.question);
    const std::string saved = read_text_file(folder.sram_file());
    ASSERT_EQ(saved.size(), 2048u);
    EXPECT_EQ(saved.substr(0, 7), "WRITTEN");
    EXPECT_EQ(cpu.sram_modified, 0);
}

TEST(UnsavedBatteryRam, ExitAsksAndNoOrBackLeavesNoFile) {
    for (const std::vector<uint32_t>& answer : {tap(SELECT), tap(BACK), tap(DOWN) + tap(BACK)}) {
        UnsavedFolder folder;
        Seen seen;
        EXPECT_EQ(run_menu(EXIT + SETTLE + answer, seen), ACTION_EXIT);
        EXPECT_TRUE(seen.question);
        EXPECT_FALSE(folder.exists("sram/Game.srm"));
    }
}

TEST(UnsavedBatteryRam, NothingIsAskedWhenTheRamIsSavedOrNoGameIsLoaded) {
    {
        UnsavedFolder folder;
        cpu.sram_modified = 0;
        battery_ram_file.stored_valid = 0;
        Seen seen;
        EXPECT_EQ(run_menu(EXIT, seen), ACTION_EXIT);
        EXPECT_FALSE(seen.question);
    }
    {
        UnsavedFolder folder;
        forget_game();
        Seen seen;
        EXPECT_EQ(run_menu(EXIT, seen), ACTION_EXIT);
        EXPECT_FALSE(seen.question);
    }
}

TEST(UnsavedBatteryRam, ChoosingAnotherGameAsksBeforeTheLoad) {
    UnsavedFolder folder;
    folder.write_file("roms/Other.smc", "x");
    std::snprintf(default_rom_dir, sizeof default_rom_dir, "%s/roms", folder.path().c_str());
    Seen seen;
    // "Select Rom", down onto Other.smc, select; then YES.
    EXPECT_EQ(run_menu(tap(DOWN) + tap(SELECT) + tap(DOWN) + tap(SELECT) + SETTLE + tap(DOWN) + tap(SELECT), seen),
              ACTION_LOAD);
    EXPECT_TRUE(seen.question);
    EXPECT_STREQ(rom_file_name, "Other.smc");
    EXPECT_EQ(read_text_file(folder.sram_file()).substr(0, 7), "WRITTEN");
}

TEST(UnsavedBatteryRam, AFailedSaveSaysSoAndStaysInTheMenu) {
    UnsavedFolder folder;
    // The battery-RAM file cannot be written: its folder is a plain file.
    ASSERT_EQ(rmdir((folder.path() + "/sram").c_str()), 0);
    folder.write_file("sram", "not a folder");
    Seen seen;
    // YES fails: the message, a key, and the menu is still there; then Exit
    // again and NO.
    std::vector<uint32_t> keys = EXIT + SETTLE + tap(DOWN) + tap(SELECT) + SETTLE + tap(SELECT) + SETTLE + tap(SELECT) +
                                 SETTLE + tap(SELECT);
    EXPECT_EQ(run_menu(keys, seen), ACTION_EXIT);
    EXPECT_TRUE(seen.question);
    EXPECT_TRUE(seen.failure);
    EXPECT_EQ(cpu.sram_modified, 1);
}
