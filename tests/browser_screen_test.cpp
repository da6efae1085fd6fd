// The ROM browser screen driven by scripted keys: moving and wrapping,
// folders, choosing, the default folder, deletion and the preview.
#include <gtest/gtest.h>
#include <lodepng.h>
#include <string>
#include <vector>
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/rom_browser.h"
#include "frontend/screenshot.h"
#include "frontend/main_menu.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/window_fixture.h"
#include "tools/headless_platform.h"
#include <cstring>

namespace {

constexpr uint32_t UP = MENU_KEY_UP, DOWN = MENU_KEY_DOWN, LEFT = MENU_KEY_LEFT, RIGHT = MENU_KEY_RIGHT;
constexpr uint32_t SELECT = MENU_KEY_SELECT, BACK = MENU_KEY_BACK, DEL = MENU_KEY_DELETE;

// The base class makes the work folder first, so path() can be used here. Setting rom_dir decides
// where the browser opens, and since the browser changes it when it enters a folder, each new
// object points it back to the start.
struct BrowserFolder : MenuWorkFolder {
    BrowserFolder() {
        for (const char* f : {"roms/a.smc", "roms/b.smc", "roms/c.smc", "roms/sub/inner.smc"}) write_file(f, "rom");
        roms = path() + "/roms";
        std::snprintf(rom_dir, sizeof rom_dir, "%s", roms.c_str());
    }
    std::string roms;
};

// The script hands out one key value per poll and calls on_poll with the poll number. The result
// is 1 when a file was chosen and 0 when the browser was left. rom_browser_state and rom_list keep
// their last values, so tests can read them afterwards.
int run_browser(const std::vector<uint32_t>& keys, std::function<void(size_t)> on_poll = nullptr) {
    start_menu_script(keys, std::move(on_poll));
    int result = rom_browser(1);
    stop_menu_script();
    return result;
}

void write_png(const std::string& path, unsigned w, unsigned h) {
    // Every channel is 200, which gives one flat grey that a test can look for on screen. The cast
    // makes the product size_t before it is multiplied further.
    std::vector<unsigned char> pixels((size_t)w * h * 4, 200);
    ASSERT_EQ(lodepng_encode32_file(path.c_str(), pixels.data(), w, h), 0u);
}


}  // namespace

// The list is 0-2 commands, 3 empty, 4 +sub, 5 a.smc, 6 b.smc, 7 c.smc.
TEST(BrowserScreen, MovesWrapAndStopAsTheKeysSay) {
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;
        int highlight;
    };
    // Each case starts on row 3. Four times Up goes 2, 1, 0 and then wraps to 7; five times Down
    // goes 4, 5, 6, 7 and wraps to 0. Left and Right jump towards the ends and do not wrap.
    const Case cases[] = {
        {"starts on the empty row", {}, 3},
        {"down", tap(DOWN), 4},
        {"up past the first wraps to the last", taps(UP, 4), 7},
        {"down past the last wraps to the first", taps(DOWN, 5), 0},
        {"right stops at the last", tap(RIGHT), 7},
        {"left stops at the first", tap(LEFT), 0},
        {"right then left", tap(RIGHT) + tap(LEFT), 0},
    };
    for (const Case& c : cases) {
        BrowserFolder folder;
        // Back ends the browser without moving the highlight, so the row read afterwards is where
        // the keys led.
        EXPECT_EQ(run_browser(c.keys + tap(BACK)), 0) << c.name;
        EXPECT_EQ(rom_browser_state.highlight, c.highlight) << c.name;
    }
}

TEST(BrowserScreen, ChoosingAFileGivesItsName) {
    BrowserFolder folder;
    // Three steps down from row 3 reach row 6. The file name and the folder are handed over
    // separately, in rom_file_name and rom_dir.
    EXPECT_EQ(run_browser(taps(DOWN, 3) + tap(SELECT)), 1);
    EXPECT_STREQ(rom_file_name, "b.smc");
    EXPECT_EQ(rom_dir, folder.roms);
}

TEST(BrowserScreen, BackToMainMenuAndTheEmptyRow) {
    BrowserFolder folder;
    // The name is a global that another test may have filled, so it is emptied before checking
    // that nothing was chosen.
    rom_file_name[0] = 0;
    // Select on the empty row 3 does nothing. Two steps up lead to row 1, Back To Main Menu, which
    // ends the browser with 0.
    EXPECT_EQ(run_browser(tap(SELECT) + taps(UP, 2) + tap(SELECT)), 0);
    EXPECT_STREQ(rom_file_name, "");
}

TEST(BrowserScreen, EntersFoldersAndGoesBackUp) {
    BrowserFolder folder;
    // Row 4 is the folder; entering it puts the highlight back on row 3, so the next Down lands on
    // its first entry, inner.smc.
    EXPECT_EQ(run_browser(tap(DOWN) + tap(SELECT) + tap(DOWN) + tap(SELECT)), 1);
    EXPECT_EQ(rom_dir, folder.roms + "/sub");
    EXPECT_STREQ(rom_file_name, "inner.smc");
    // The second run opens in the subfolder because rom_dir still names it. One step up is row 2,
    // Parent Directory.
    EXPECT_EQ(run_browser(tap(UP) + tap(SELECT) + tap(BACK)), 0);
    EXPECT_EQ(rom_dir, folder.roms);
    EXPECT_EQ(rom_browser_state.highlight, 3);
}

TEST(BrowserScreen, SavesTheFolderAsTheDefault) {
    BrowserFolder folder;
    default_rom_dir[0] = 0;
    // Three steps up reach row 0. Saving the default does not leave the browser, which is why Back
    // follows.
    run_browser(taps(UP, 3) + tap(SELECT) + tap(BACK));
    EXPECT_EQ(read_text_file(folder.path() + "/options/romdir.opt"), folder.roms);
    EXPECT_EQ(default_rom_dir, folder.roms);
}

TEST(BrowserScreen, PreselectsTheLastLoadedGame) {
    BrowserFolder folder;
    // The last game is stored with its full path. Its folder has to match rom_dir before the name
    // is looked up, and c.smc is row 7.
    config_set(CONFIG_LAST_LOADED, (folder.roms + "/c.smc").c_str());
    run_browser(tap(BACK));
    EXPECT_EQ(rom_browser_state.highlight, 7);
}

TEST(BrowserScreen, DeletesOnlyAfterChoosingYes) {
    BrowserFolder folder;
    // Escape on a.smc, then at once select, back, or YES and back: all keep it.
    for (const std::vector<uint32_t>& answer : {tap(SELECT), tap(BACK), tap(DOWN) + tap(BACK)}) {
        // The question opens with the answer that keeps the file, so Select at once deletes
        // nothing, and YES does nothing until Select confirms it. The last Back leaves the browser
        // itself.
        run_browser(taps(DOWN, 2) + tap(DEL) + answer + tap(BACK));
        EXPECT_TRUE(folder.exists("roms/a.smc"));
        // Four fixed rows, one folder and three files make eight.
        EXPECT_EQ(rom_list.count, 8);
    }
    // Escape on a.smc, then down to YES and select: file and row go, the
    // highlight stays on row 5.
    run_browser(taps(DOWN, 2) + tap(DEL) + tap(DOWN) + tap(SELECT) + tap(BACK));
    EXPECT_FALSE(folder.exists("roms/a.smc"));
    EXPECT_EQ(rom_list.count, 7);
    EXPECT_STREQ(rom_list.entries[5].name, "b.smc");
    EXPECT_EQ(rom_browser_state.highlight, 5);
}

TEST(BrowserScreen, FoldersAndFixedRowsAreNotDeleted) {
    BrowserFolder folder;
    // Delete is pressed on the empty row 3, on the folder in row 4 and on Parent Directory in row
    // 2. None of them may remove anything.
    run_browser(tap(DEL) + tap(DOWN) + tap(DEL) + tap(UP) + tap(UP) + tap(DEL) + tap(BACK));
    EXPECT_TRUE(folder.exists("roms/sub/inner.smc"));
    EXPECT_EQ(rom_list.count, 8);
}

TEST(BrowserScreen, AFailedDeletionKeepsTheEntry) {
    BrowserFolder folder;
    std::vector<uint32_t> keys = taps(DOWN, 2) + tap(DEL) + tap(DOWN) + tap(SELECT) + tap(BACK);
    // Just before Escape, a.smc becomes a folder with something in it, which
    // the removal cannot take away.
    auto swap = [&](size_t poll) {
        // The two steps down take polls 0 to 3, so poll 4 is the one that delivers Escape. The
        // list has been read by then and still shows a.smc as a file.
        if (poll != 4) return;
        std::remove((folder.roms + "/a.smc").c_str());
        folder.write_file("roms/a.smc/keep", "x");
    };
    run_browser(keys, swap);
    EXPECT_TRUE(folder.exists("roms/a.smc/keep"));
    // The row goes only if the removal worked; otherwise the list would hide something that is
    // still in the folder.
    EXPECT_EQ(rom_list.count, 8);
    EXPECT_STREQ(rom_list.entries[5].name, "a.smc");
}

TEST(BrowserScreen, PreviewLoadsAfterTheCountdownAndSlidesIn) {
    BrowserFolder folder;
    std::string shots = screenshot_dir();
    // The picture carries the ROM's name with its extension exchanged for .png, so a.png belongs
    // to a.smc.
    write_png(shots + "/a.png", 256, 240);
    std::vector<int> xs;
    int width = 0, height = 0;
    auto watch = [&](size_t) {
        // The preview stays null during the countdown, so positions are collected from the poll in
        // which it is loaded.
        if (rom_browser_state.preview) {
            xs.push_back(rom_browser_state.preview_x);
            width = rom_browser_state.preview->width;
            height = rom_browser_state.preview->height;
        }
    };
    // The idle polls let the countdown run out and the picture slide all the way in before Back is
    // read.
    std::vector<uint32_t> keys = taps(DOWN, 2) + std::vector<uint32_t>(40, 0) + tap(BACK);
    run_browser(keys, watch);
    EXPECT_EQ(height, 176);
    // The height is brought to 176 and the width follows in whole numbers: 256 * 176 / 240 = 187.
    EXPECT_EQ(width, 256 * 176 / 240);
    ASSERT_GE(xs.size(), 20u);
    // Drawn first at x 318 in the poll that loads it, then 8 further left each poll.
    EXPECT_EQ(xs.front(), 310);
    EXPECT_EQ(xs[1], 302);
    // The slide ends with the first step that reaches x 316 - 187 = 129 or less. From 310 in steps
    // of 8 that is 126, so the end may pass the mark by less than one step.
    EXPECT_LE(xs.back(), 316 - width);
    EXPECT_GT(xs.back(), 316 - width - 8);
    EXPECT_EQ(rom_browser_state.preview, nullptr);  // freed on leaving
}

TEST(BrowserScreen, MissingAndFlatPreviewsFailWithoutRetrying) {
    BrowserFolder folder;
    std::string shots = screenshot_dir();
    write_png(shots + "/b.png", 1, 200);  // 1 * 176 / 200 = 0 columns
    bool failed_b = false, failed_a = false;
    // The failure is noted per row while the browser runs, because the state describes the row
    // highlighted at that poll. Row 5 has no picture at all, and row 6 has one too narrow to
    // scale.
    auto watch = [&](size_t) {
        if (rom_browser_state.highlight == 6 && rom_browser_state.preview_failed) failed_b = true;
        if (rom_browser_state.highlight == 5 && rom_browser_state.preview_failed) failed_a = true;
        EXPECT_EQ(rom_browser_state.preview, nullptr);
    };
    // Each row is held for 30 idle polls, long enough for its countdown to end and the load to be
    // tried.
    run_browser(taps(DOWN, 2) + std::vector<uint32_t>(30, 0) + tap(DOWN) + std::vector<uint32_t>(30, 0) + tap(BACK),
                watch);
    EXPECT_TRUE(failed_a);
    EXPECT_TRUE(failed_b);
}

TEST(BrowserScreen, LongNamesScrollLeftThenBack) {
    BrowserFolder folder;
    std::string name = std::string(50, 'L') + ".smc";
    folder.write_file("roms/" + name, "x");
    int lowest = 0, last = 0;
    bool came_back = false;
    auto watch = [&](size_t) {
        // The offset is zero or negative. The watch keeps its lowest value and notes any later
        // rise, which is the way back.
        int off = rom_browser_state.name_offset;
        if (off < lowest) lowest = off;
        if (lowest < 0 && off > last) came_back = true;
        last = off;
    };
    // List: 4 +sub, 5 a.smc, 6 b.smc, 7 c.smc, 8 LLL...smc; Up from row 3 wraps onto it.
    run_browser(taps(UP, 4) + std::vector<uint32_t>(4 * 200, 0) + tap(BACK), watch);
    EXPECT_EQ(rom_browser_state.highlight, 8);
    // 54 characters end at 8 + offset + 432; they pass x 312 at offset -129.
    EXPECT_EQ(lowest, -129);
    EXPECT_TRUE(came_back);
}

TEST(BrowserScreen, AnUnreadableFolderShowsItsMessageAndLeavesTheFixedRows) {
    BrowserFolder folder;
    std::snprintf(rom_dir, sizeof rom_dir, "%s/missing", folder.path().c_str());
    std::vector<uint32_t> keys(100, 0);
    // Select is held well after the message appears, so the wait first sees the key up and then
    // down.
    keys.insert(keys.end(), 100, SELECT);  // the key press the message waits for
    keys = keys + tap(BACK);
    // While the program waits for the key, the message is the page on screen.
    bool shown = false;
    // Poll 50 lies in the stretch without keys, while the message is waiting. The page has to be
    // looked at there, since the list is drawn over it later.
    EXPECT_EQ(run_browser(keys, [&](size_t poll) {
                  if (poll == 50) shown = shows_text(headless_shown_page(), 8, 120, "Failed to open directory!", 0xFFFF);
              }),
              0);
    EXPECT_EQ(rom_list.count, 4);
    EXPECT_TRUE(shown);
}

TEST(BrowserScreen, TheLimitMessageIsOnScreenWhileItWaits) {
    BrowserFolder folder;
    // ROM_LIST_MAX files fill the limit on their own, so with the four fixed rows the folder is
    // sure to exceed it.
    for (int i = 0; i < ROM_LIST_MAX; i++) folder.write_file("roms/many/g" + std::to_string(i) + ".sfc", "");
    std::snprintf(rom_dir, sizeof rom_dir, "%s/many", folder.roms.c_str());
    std::vector<uint32_t> keys(100, 0);
    keys.insert(keys.end(), 100, SELECT);
    keys = keys + tap(BACK);
    bool shown = false;
    run_browser(keys, [&](size_t poll) {
        if (poll == 50)
            shown = shows_text(headless_shown_page(), 8, 120, "Max rom limit exceeded! 3000 max", 0xFFFF) &&
                    shows_text(headless_shown_page(), 8, 130, "Please reduce number of roms", 0xFFFF);
    });
    EXPECT_EQ(rom_list.count, ROM_LIST_MAX);
    EXPECT_TRUE(shown);
}

TEST(BrowserScreen, TitleNamesTheModeAndKeepsTheEndOfALongFolder) {
    struct Case {
        const char* title;
        const char* folder;
        const char* shown;
    };
    // The title may take 39 characters and "Select Rom:" uses 11, which leaves 28 for the folder.
    // A path of 28 is shown whole; one of 29 becomes three dots and its last 25 characters, so the
    // innermost folder stays readable.
    const Case cases[] = {
        {"Select Rom", "/mnt/roms", "Select Rom:/mnt/roms"},
        {"Delete Rom", "/mnt/roms", "Delete Rom:/mnt/roms"},
        {"Select Rom", "/012345678901234567890123456", "Select Rom:/012345678901234567890123456"},
        {"Select Rom", "/0123456789012345678901234567", "Select Rom:...3456789012345678901234567"},
        {"Select Rom", "/media/card/games/snes/japanese/rpg/final", "Select Rom:...s/snes/japanese/rpg/final"},
    };
    for (const Case& c : cases) {
        char out[40];
        browser_title(out, sizeof out, c.title, c.folder);
        EXPECT_STREQ(out, c.shown) << c.folder;
        EXPECT_LE(std::strlen(out), 39u);
    }
}

TEST(BrowserScreen, TheMainMenuOpensItForSelecting) {
    BrowserFolder folder;
    // The main menu opens the browser in the default folder, so this global is set here besides
    // rom_dir.
    std::snprintf(default_rom_dir, sizeof default_rom_dir, "%s", folder.roms.c_str());
    bool titled = false;
    start_menu_script(tap(DOWN) + tap(SELECT) + std::vector<uint32_t>(6, 0) + tap(BACK) + tap(UP) + tap(UP) +
                          tap(SELECT),
                      [&](size_t poll) {
                          // Down and Select take polls 0 to 3 and six idle polls follow, so at
                          // poll 8 the browser is open and drawn.
                          if (poll == 8) titled = shows_text(headless_shown_page(), 6, 35, "Select Rom:", 0xF800);
                      });
    // Back returns to the menu, and the two Ups and Select then choose the entry that ends it with
    // ACTION_EXIT.
    EXPECT_EQ(main_menu(ACTION_NONE), ACTION_EXIT);
    stop_menu_script();
    EXPECT_TRUE(titled);
}

TEST(BrowserScreen, OtherLinesStopShortOfThePreview) {
    BrowserFolder folder;
    // The name has 49 characters of 8 pixels, 392 in all, so unless it is cut it runs through the
    // area of the preview.
    folder.write_file("roms/" + std::string(45, 'W') + ".smc", "x");
    write_png(std::string(screenshot_dir()) + "/a.png", 256, 240);
    // Highlight a.smc (row 5); the long name is row 8, drawn below it.
    const uint16_t grey = (200 >> 3) << 11 | (200 >> 2) << 5 | (200 >> 3);
    // The -1 remains if the preview was not there at poll 60, so the check for 0 also fails when
    // nothing was measured.
    int covered = -1, preview_x = 0;
    auto watch = [&](size_t poll) {
        if (poll != 60 || !rom_browser_state.preview) return;
        preview_x = rom_browser_state.preview_x;
        covered = 0;
        // Lines move while the list glides, so the position of row 8 is asked for at this poll.
        // Its text is 8 pixels high, and each pixel from the preview's left edge to x 311 that is
        // not grey counts as covered.
        const int y = glide_line_y(rom_browser_state.glide, 8);
        for (int row = y; row < y + 8; row++)
            for (int x = preview_x; x < 312; x++) covered += frontend.work_buffer[row * 320 + x] != grey;
    };
    run_browser(taps(DOWN, 2) + std::vector<uint32_t>(60, 0) + tap(BACK), watch);
    // The preview must have slid well to the left; further right it might not meet the long name,
    // and the next check would prove little.
    EXPECT_LT(preview_x, 200);
    EXPECT_EQ(covered, 0) << "the long name is drawn over the preview";
}
