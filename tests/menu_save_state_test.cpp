// The save-state screen: slot names and paths, moving over the slots and the
// return row, and saving, loading and deleting in the three modes.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/save_state_screen.h"
#include "tests/support/menu_fixture.h"
#include "tools/headless_platform.h"

namespace {

// Runs save_state_menu with scripted keys in its save, load and delete modes and compares slot
// states, files and drawn pixels. The ten slots live in the global save_slots, which the screen
// fills from the save-state folder and keeps while the image name in built_for stays the same. A
// test that adds a slot file after a run for the same game must therefore clear built_for, as
// SlotFolder does at its start, or the file goes unnoticed.
constexpr uint32_t UP = MENU_KEY_UP, DOWN = MENU_KEY_DOWN, SELECT = MENU_KEY_SELECT, BACK = MENU_KEY_BACK;

struct SlotFolder : MenuWorkFolder {
    SlotFolder() {
        std::snprintf(rom_file_name, sizeof rom_file_name, "%s", "Game.smc");
        save_slots.built_for[0] = 0;
    }
    ~SlotFolder() { rom_file_name[0] = 0; }
};

struct Seen {
    std::vector<int> rows;
    std::vector<SlotDisplay> displays;
};

// The callback runs before a poll's key is handled, so entry n holds the row left by key n - 1. It
// captures the `seen` pointer by value, and a null one records nothing.
int run_slots(int mode, const std::vector<uint32_t>& keys, Seen* seen = nullptr) {
    start_menu_script(keys, [seen](size_t) {
        if (!seen) return;
        seen->rows.push_back(save_state_screen.row);
        seen->displays.push_back(save_state_screen.display);
    });
    int result = save_state_menu(mode);
    stop_menu_script();
    return result;
}

}  // namespace

TEST(SaveSlotsNames, TenSlotsNamedAfterTheImage) {
    SaveSlots slots = {};
    build_save_slots(slots, "Game.smc", "/home/savestate");
    EXPECT_STREQ(slots.slots[0].file_name, "Game.sv0");
    EXPECT_STREQ(slots.slots[3].path, "/home/savestate/Game.sv3");
    EXPECT_STREQ(slots.slots[9].file_name, "Game.sv9");
    EXPECT_STREQ(slots.built_for, "Game.smc");
    struct Case {
        const char* rom;
        const char* slot0;
    };
    // The last dot starts the extension, so a.b.sfc keeps a.b, but a dot in first place does not
    // count: .x becomes .x.sv0.
    const Case cases[] = {{"a.b.sfc", "a.b.sv0"}, {"noext", "noext.sv0"}, {".x", ".x.sv0"}, {"ab", "ab.sv0"}};
    for (const Case& c : cases) {
        build_save_slots(slots, c.rom, "/s");
        EXPECT_STREQ(slots.slots[0].file_name, c.slot0) << c.rom;
    }
}

TEST(SaveSlotsNames, UsedOnlyWhenTheFileExists) {
    SlotFolder folder;
    folder.write_file("savestate/Game.sv4", "state");
    build_save_slots(save_slots, "Game.smc", savestate_dir);
    for (int i = 0; i < 10; i++) EXPECT_EQ(save_slots.slots[i].used, i == 4 ? 1u : 0u) << i;
}

TEST(SaveStateScreenKeys, UpAndDownCycleOverTheReturnRow) {
    SlotFolder folder;
    Seen seen;
    // Row -1 is the return row, between slots 0 and 9 of the cycle. Up and Down pressed together
    // cancel out, so the row stays 0.
    run_slots(MODE_SAVE_STATE, tap(UP) + tap(UP) + tap(DOWN) + tap(DOWN) + tap(UP | DOWN) + tap(BACK), &seen);
    // Rows before each poll: 0, then -1 after Up, 9 after the second Up...
    std::vector<int> expect = {0, -1, -1, 9, 9, -1, -1, 0, 0, 0, 0};
    // Guards the range below, which would run past the end of a shorter record.
    ASSERT_GE(seen.rows.size(), expect.size());
    EXPECT_EQ(std::vector<int>(seen.rows.begin(), seen.rows.begin() + expect.size()), expect);
}

TEST(SaveStateScreenKeys, SelectOnTheReturnRowLeaves) {
    SlotFolder folder;
    EXPECT_EQ(run_slots(MODE_LOAD_STATE, tap(UP) + tap(SELECT)), 0);
}

// A used slot whose file is no state is refused: the screen stays open with
// the reason and does not report a load.
TEST(SaveStateScreenModes, LoadingAFreeSlotDoesNothing_ARefusedStateKeepsTheScreen) {
    SlotFolder folder;
    EXPECT_EQ(run_slots(MODE_LOAD_STATE, tap(SELECT) + tap(BACK)), 0);
    folder.write_file("savestate/Game.sv1", "state");
    // The first run built the slots while Game.sv1 was missing; without this reset the slot would
    // still count as free and nothing would be refused.
    save_slots.built_for[0] = 0;
    EXPECT_EQ(run_slots(MODE_LOAD_STATE, tap(DOWN) + tap(SELECT) + tap(BACK)), 0);
    EXPECT_NE(std::string(save_state_screen.notice).find("State not loaded"), std::string::npos);
}

TEST(SaveStateScreenModes, SavingShowsSavingAndTheSlotStaysFreeWithoutAFile) {
    SlotFolder folder;
    // The picture drawn on the poll of the select holds "Saving..." at (124, 145).
    static uint16_t text[320 * 240];
    std::fill(text, text + 320 * 240, 0);
    draw_text(124, 145, 9, "Saving...", 0xFFFF, text);
    bool saving = false, free_after = false;
    auto watch = [&](size_t poll) {
        // Two idle polls put the select at poll 2, so poll 3 sees the picture drawn for it. After
        // that the display must also fall back to free.
        if (poll == 3) {
            saving = true;
            for (int i = 0; i < 320 * 240; i++)
                if (text[i] && frontend.work_buffer[i] != 0xFFFF) saving = false;
        }
        if (poll > 3 && save_state_screen.display == SLOT_FREE) free_after = true;
    };
    start_menu_script(std::vector<uint32_t>{0, 0} + tap(SELECT) + std::vector<uint32_t>{0, 0} + tap(BACK), watch);
    save_state_menu(MODE_SAVE_STATE);
    stop_menu_script();
    EXPECT_TRUE(saving);
    // The state hooks write nothing yet, so the slot is not shown as used.
    EXPECT_TRUE(free_after);
    EXPECT_EQ(save_slots.slots[0].used, 0u);
    EXPECT_EQ(headless.last_cpu_clock, 66);
}

TEST(SaveStateScreenModes, DeletingAsksAndNoKeepsTheSlot) {
    SlotFolder folder;
    folder.write_file("savestate/Game.sv0", "state");
    // Select, then the question's first choice (NO), or YES and back.
    for (const std::vector<uint32_t>& answer : {tap(SELECT), tap(DOWN) + tap(BACK)}) {
        // Both answers must keep the file: select on the preset NO, and Back even with the
        // highlight on YES. The final Back leaves the slot list.
        run_slots(MODE_DELETE_STATE, std::vector<uint32_t>{0, 0} + tap(SELECT) + answer + tap(BACK));
        EXPECT_TRUE(folder.exists("savestate/Game.sv0"));
        EXPECT_EQ(save_slots.slots[0].used, 1u);
    }
    // Down to YES and select deletes it.
    run_slots(MODE_DELETE_STATE, std::vector<uint32_t>{0, 0} + tap(SELECT) + tap(DOWN) + tap(SELECT) +
                                     std::vector<uint32_t>{0, 0} + tap(BACK));
    EXPECT_FALSE(folder.exists("savestate/Game.sv0"));
    EXPECT_EQ(save_slots.slots[0].used, 0u);
}

TEST(SaveStateScreenModes, SlotsAreRebuiltOnlyForAnotherGame) {
    SlotFolder folder;
    run_slots(MODE_LOAD_STATE, tap(BACK));
    folder.write_file("savestate/Game.sv2", "state");
    run_slots(MODE_LOAD_STATE, tap(BACK));
    EXPECT_EQ(save_slots.slots[2].used, 0u);  // same game: kept as it was
    std::snprintf(rom_file_name, sizeof rom_file_name, "%s", "Other.smc");
    folder.write_file("savestate/Other.sv2", "state");
    run_slots(MODE_LOAD_STATE, tap(BACK));
    EXPECT_EQ(save_slots.slots[2].used, 1u);
    EXPECT_STREQ(save_slots.slots[2].file_name, "Other.sv2");
}

TEST(SaveStateScreenDrawing, TitleAndHintAreDrawnWhateverTheClipBefore) {
    SlotFolder folder;
    // This rectangle would cut off the title at y 35 and the hint at y 230, since it spans 50 to
    // 227; the screen has to set its own clip before drawing them.
    set_clip_rect(8, 50, 312, 227);  // as the save-state list leaves it
    run_slots(MODE_DELETE_STATE, std::vector<uint32_t>{0, 0} + tap(BACK));
    static uint16_t expect[320 * 240];
    std::fill(expect, expect + 320 * 240, 0);
    // The mask drawing obeys the same global clip, so it needs the full screen too.
    set_clip_rect(0, 0, 319, 239);
    draw_text(6, 35, 12, "Delete State", 1, expect);
    draw_text(12, 230, 37, "Press UP and DOWN to change save slot", 2, expect);
    // The mask holds 1 for title pixels and 2 for hint pixels, used here as indexes into the
    // expected colours; 0 is background and is not compared.
    const uint16_t colours[3] = {0, 0xF800, 0xFBC5};
    for (int i = 0; i < 320 * 240; i++) {
        if (expect[i]) {
            ASSERT_EQ(frontend.work_buffer[i], colours[expect[i]]) << i % 320 << "," << i / 320;
        }
    }
}
