// MenuInput's auto-repeat over held-key sequences, the key waits, the glide,
// the confirmation screen and the drawing of the bar, header and background.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/platform.h"
#include "frontend/theme.h"
#include "tests/support/menu_fixture.h"
#include "tools/headless_platform.h"

namespace {

// Drives the menu's input, drawing and confirmation code with prepared key masks and checks exact
// poll counts, pixels and results. The repeat tests pass one mask per poll to update_menu_input;
// the key wait and the confirmation screen take theirs from a script, started before the call and
// stopped after it. Drawn rows are compared with the bar, header and tile pictures in menu_screen.
// Input state, clip rectangle, header flags and background phase are global, so a test that
// depends on one sets, clears or restores it.
int bit_of(uint32_t key) {
    for (int i = 0; i < 32; i++)
        if (key == 1u << i) return i;
    return -1;
}

// The polls (1-based) on which the key counts as pressed over n polls of holding it.
std::vector<int> fire_polls(const std::vector<uint32_t>& masks, uint32_t key) {
    // A zeroed input starts the repeat divider at 0, so the poll numbers depend on the masks
    // alone.
    MenuInput input = {};
    std::vector<int> fired;
    for (size_t p = 0; p < masks.size(); p++) {
        update_menu_input(input, masks[p]);
        if (input.pressed[bit_of(key)]) fired.push_back((int)p + 1);
    }
    return fired;
}

}  // namespace

TEST(MenuInputRepeat, HeldKeysFireFirstThenEverySixteenDividerSteps) {
    struct Case {
        const char* name;
        std::vector<uint32_t> masks;
        uint32_t key;
        std::vector<int> fired;
    };
    const uint32_t down = MENU_KEY_DOWN, up = MENU_KEY_UP;
    const std::vector<uint32_t> hold_down(80, down);
    const std::vector<uint32_t> hold_both(60, down | up);
    std::vector<uint32_t> release = std::vector<uint32_t>(40, down);
    release.push_back(0);
    // The 40 polls stop short of the first repeat at 47. After the single empty poll 41 the key
    // counts as new and fires at once on 42.
    release.insert(release.end(), 3, down);
    const Case cases[] = {
        // First poll, then polls 32..: the divider reaches 16 on poll 47, 63, 79.
        {"one key", hold_down, down, {1, 47, 63, 79}},
        // Two held keys advance the shared divider twice per poll, Up (the lower
        // bit) first: Down always makes the even step that reaches 16 (polls 39,
        // 47, 55), so Up never repeats at all.
        {"two keys, down", hold_both, down, {1, 39, 47, 55}},
        {"two keys, up", hold_both, up, {1}},
        {"released and pressed again", release, down, {1, 42}},
        {"uncounted bit", std::vector<uint32_t>(40, 0x400), 0x400, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fire_polls(c.masks, c.key), c.fired) << c.name;
}

TEST(MenuInputRepeat, OnlyCountedBitsAreHeld) {
    MenuInput input = {};
    update_menu_input(input, 0xFFFFFFFF);
    // The shift binds tighter than the bitwise and. The mask has bits 4, 5 and 11 to 23, so bit
    // 10, for example, must stay unheld.
    for (int i = 0; i < 32; i++) EXPECT_EQ(input.held[i], (0xFFF830u >> i & 1) ? 1u : 0u) << i;
}

TEST(MenuInputRepeat, ClearingKeepsTheDivider) {
    MenuWorkFolder folder;
    for (int i = 0; i < 40; i++) update_menu_input(menu_input, MENU_KEY_DOWN);
    const uint32_t divider = menu_input.repeat_divider;
    EXPECT_NE(divider, 0u);
    clear_menu_input();
    EXPECT_EQ(menu_input.held[bit_of(MENU_KEY_DOWN)], 0u);
    EXPECT_EQ(menu_input.pressed[bit_of(MENU_KEY_DOWN)], 0);
    // A later hold goes on from this value, so its first repeat can come earlier than from a fresh
    // state.
    EXPECT_EQ(menu_input.repeat_divider, divider);
}

TEST(MenuWaitForKey, NeedsARelease_ThenAPress_OfAHundredPollsEach) {
    MenuWorkFolder folder;
    // Held on entry for 30 polls, released 100, pressed 100.
    std::vector<uint32_t> masks(30, MENU_KEY_SELECT);
    masks.insert(masks.end(), 100, 0);
    masks.insert(masks.end(), 99, MENU_KEY_SELECT);
    // The last of the 100 pressed polls has another key: what counts is that some key is down, not
    // that it is the same one.
    masks.insert(masks.end(), 1, MENU_KEY_BACK);
    masks.insert(masks.end(), 50, 0);
    start_menu_script(masks);
    wait_for_key_press();
    // 30 held, 100 released and 100 pressed polls make 230; the 50 behind them stay unread.
    EXPECT_EQ(menu_script_position(), 230u);
    stop_menu_script();
}

TEST(MenuGlideTest, FollowsTheHighlightAndJumpsOnWrap) {
    MenuGlide g = {0, 0};
    struct Step {
        int highlight;
        int position, offset;
    };
    // p' = (7p + 256h) >> 3, s = (7p + 256h) >> 7.
    const Step steps[] = {{1, 32, 2}, {1, 60, 3}, {1, 84, 5}, {2, 137, 8}, {2, 183, 11}};
    // Each step starts from the position the last one left. The first sum is 0 + 256, giving 32
    // and 2; the second is 7 * 32 + 256 = 480, giving 60 and 3.
    for (const Step& s : steps) {
        glide_follow(g, s.highlight);
        EXPECT_EQ(g.position, s.position);
        EXPECT_EQ(g.offset, s.offset);
    }
    glide_jump(g, 7);
    EXPECT_EQ(g.position, 7 * 256 - 1);
    EXPECT_EQ(g.offset, 7 * 16 - 1);
    // Rounding down keeps a position that is 0 to 7 below 256 * highlight: 7 * 1791 + 1792 =
    // 14329, and 14329 >> 3 is 1791 again.
    glide_follow(g, 7);  // a jumped glide stays put
    EXPECT_EQ(g.position, 7 * 256 - 1);
    EXPECT_EQ(glide_line_y(g, 7), 113);
    glide_jump(g, 0);
    EXPECT_EQ(g.offset, -1);
    EXPECT_TRUE(glide_line_visible(g, 0));
    EXPECT_TRUE(glide_line_visible(g, 7));
    EXPECT_FALSE(glide_line_visible(g, 8));
    EXPECT_FALSE(glide_line_visible(g, -5));
}

TEST(MenuBar, IsClippedToThePictureAtEveryRow) {
    MenuWorkFolder folder;
    // The 8192 words before and after the picture are guards: a changed 0x5A5A there means the bar
    // was drawn outside the picture.
    std::vector<uint16_t> memory(SCREEN_PIXELS + 2 * 8192, 0x5A5A);
    uint16_t* picture = memory.data() + 8192;
    for (int y = -40; y <= 260; y++) {
        draw_menu_bar(picture, y);
        for (int i = 0; i < 8192; i++) {
            ASSERT_EQ(memory[i], 0x5A5A) << "above, y " << y;
            ASSERT_EQ(memory[8192 + SCREEN_PIXELS + i], 0x5A5A) << "below, y " << y;
        }
    }
    std::fill(picture, picture + SCREEN_PIXELS, 0);
    draw_menu_bar(picture, 230);
    EXPECT_EQ(picture[229 * 320], 0);
    EXPECT_EQ(picture[230 * 320], menu_screen.bar[0]);
    EXPECT_EQ(picture[239 * 320 + 319], menu_screen.bar[9 * 320 + 319]);
}

TEST(MenuBar, StaysWithinTheClipRectanglesRows) {
    MenuWorkFolder folder;
    static uint16_t picture[SCREEN_PIXELS];
    std::fill(picture, picture + SCREEN_PIXELS, 0);
    set_clip_rect(8, 50, 312, 227);  // a list screen's
    draw_menu_bar(picture, 40);
    EXPECT_EQ(picture[49 * 320 + 100], 0);  // the header rows stay
    // The top ten bar rows fall above row 50 and are skipped, not moved down, so row 50 shows bar
    // row 10.
    EXPECT_EQ(picture[50 * 320 + 100], menu_screen.bar[10 * 320 + 100]);
    EXPECT_EQ(picture[50 * 320], menu_screen.bar[10 * 320]);  // full width: columns are not clipped
    draw_menu_bar(picture, 220);
    // The bottom of the rectangle is inclusive: row 227 is still drawn, as bar row 227 - 220 = 7.
    EXPECT_EQ(picture[227 * 320 + 100], menu_screen.bar[7 * 320 + 100]);
    EXPECT_EQ(picture[228 * 320 + 100], 0);
    // The rectangle is global and would clip later drawing, so the full picture is restored.
    set_clip_rect(0, 0, 319, 239);
}

TEST(MenuPictures, BarIsLightEnoughForBlackTextAndTileDarkForWhite) {
    MenuWorkFolder folder;
    // Luma 0-255 with the usual 30/59/11 weights, from the RGB565 components.
    auto luma = [](uint16_t p) {
        // Shifting 5 and 6 bits up to 8 leaves the low bits 0, so 0xFFFF gives (7440 + 14868 +
        // 2728) / 100 = 250, not 255.
        return (30 * ((p >> 11) << 3) + 59 * (((p >> 5) & 63) << 2) + 11 * ((p & 31) << 3)) / 100;
    };
    // The text rows of the bar (a line's text sits 4 rows below the bar's top).
    for (int y = 4; y < 12; y++)
        for (int x = 0; x < MENU_BAR_WIDTH; x++) ASSERT_GE(luma(menu_screen.bar[y * MENU_BAR_WIDTH + x]), 140) << x << "," << y;
    for (uint16_t p : menu_screen.tile) ASSERT_LE(luma(p), 100);
    // Stored words lose nothing but the unused bit 0 when converted.
    EXPECT_EQ(stored_to_rgb565(stored_pixel(31, 31, 31)), 0xFFDF);
    // Green has 5 stored bits but 6 in RGB565, so its value is shifted by 6 and bit 5 stays 0.
    EXPECT_EQ(stored_to_rgb565(stored_pixel(1, 2, 3)), 1 << 11 | 2 << 6 | 3);
}

TEST(MenuHeader, IsDrawnOncePerPageWithTheVersion) {
    MenuWorkFolder folder;
    uint16_t* work = frontend.work_buffer;
    std::fill(work, work + SCREEN_PIXELS, 0x1234);
    set_clip_rect(8, 50, 312, 227);  // as a list screen leaves it
    // The header covers rows 0 to 47, above the clip top of 50, so it has to be drawn in spite of
    // the list's rectangle, which must be in force again afterwards.
    draw_menu_header(0);
    EXPECT_EQ(port_state.clip_top, 50);
    // "v 7.2.1 compatible" at (175, 15) in the version colour, blue.
    int blue = 0;
    for (int y = 15; y < 23; y++)
        for (int x = 175; x < 320; x++) blue += work[y * 320 + x] == 0x001F;
    EXPECT_GT(blue, 60);
    EXPECT_EQ(work[47 * 320 + 3], menu_screen.header[47 * 320 + 3]);
    EXPECT_EQ(work[48 * 320], 0x1234);
    std::fill(work, work + SCREEN_PIXELS, 0x1234);
    draw_menu_header(0);
    EXPECT_EQ(work[0], 0x1234);  // already drawn for page 0
    draw_menu_header(1);
    EXPECT_NE(work[0], 0x1234);
    // The flags record the pages that already have the header; once they are cleared, page 0 is
    // drawn again.
    clear_header_flags();
    std::fill(work, work + SCREEN_PIXELS, 0x1234);
    draw_menu_header(0);
    EXPECT_NE(work[0], 0x1234);
}

TEST(MenuBackground, TileDriftsDiagonallyEverySixthCall) {
    MenuWorkFolder folder;
    menu_screen.phase_x = menu_screen.phase_y = menu_screen.phase_divider = 0;
    uint16_t* work = frontend.work_buffer;
    draw_menu_background(0);
    for (int y = 48; y < 240; y += 37)
        for (int x = 0; x < 320; x += 13) ASSERT_EQ(work[y * 320 + x], menu_screen.tile[((y - 48) & 63) * 64 + (x & 63)]);
    // With the first call above, these make six, so both phases have stepped once and the next
    // call starts the tile at its pixel (1, 1).
    for (int i = 0; i < 5; i++) draw_menu_background(0);
    EXPECT_EQ(menu_screen.phase_x, 1);
    EXPECT_EQ(menu_screen.phase_y, 1);
    draw_menu_background(0);
    EXPECT_EQ(work[48 * 320], menu_screen.tile[1 * 64 + 1]);
}

TEST(MenuPresent, ShowsWhatWasDrawnAtTheNextFlip) {
    MenuWorkFolder folder;
    uint16_t* work = frontend.work_buffer;
    std::fill(work, work + SCREEN_PIXELS, 0x4321);
    uint32_t flips = headless.flips;
    present_menu_screen();
    EXPECT_EQ(headless.flips, flips + 1);
    EXPECT_EQ(screen_buffers[0][100], 0x4321);
    // After the first flip the picture is in page 0 but not yet checked as shown; the second flip
    // brings it to the screen.
    present_menu_screen();
    EXPECT_EQ(headless_shown_page()[100], 0x4321);
}

TEST(MenuConfirm, StartsOnNoAndOnlySelectTakesTheChoice) {
    MenuWorkFolder folder;
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;
        int result;
    };
    // There are two choices, so one step up or down from NO lands on YES and two lead back.
    const Case cases[] = {
        {"select at once gives NO", tap(MENU_KEY_SELECT), CONFIRM_NO},
        {"back at once gives NO", tap(MENU_KEY_BACK), CONFIRM_NO},
        {"down then select gives YES", tap(MENU_KEY_DOWN) + tap(MENU_KEY_SELECT), CONFIRM_YES},
        {"up wraps as well", tap(MENU_KEY_UP) + tap(MENU_KEY_SELECT), CONFIRM_YES},
        {"back on YES still gives NO", tap(MENU_KEY_UP) + tap(MENU_KEY_BACK), CONFIRM_NO},
        {"up and down together cancel", tap(MENU_KEY_UP | MENU_KEY_DOWN) + tap(MENU_KEY_SELECT), CONFIRM_NO},
        {"twice down is NO again", taps(MENU_KEY_DOWN, 2) + tap(MENU_KEY_SELECT), CONFIRM_NO},
    };
    for (const Case& c : cases) {
        start_menu_script(c.keys);
        EXPECT_EQ(confirm_dialog("Are you sure", "line", "", 0), c.result) << c.name;
        stop_menu_script();
        // Held and pressed states are global, so a key left from one case could act in the next.
        clear_menu_input();
    }
}

TEST(MenuConfirm, DrawsTheLinesAndTheBarBehindTheChoice) {
    MenuWorkFolder folder;
    // Select without a move ends the screen on NO, so the work buffer still shows the state it
    // opened with.
    start_menu_script(std::vector<uint32_t>{0, 0, MENU_KEY_SELECT});
    confirm_dialog("Line one", "", "", 0);
    stop_menu_script();
    uint16_t* work = frontend.work_buffer;
    // The screen opens on NO: the bar at rows 136-151, YES in the item colour.
    EXPECT_EQ(work[150 * 320 + 300], menu_screen.bar[14 * 320 + 300]);
    EXPECT_NE(work[130 * 320 + 300], menu_screen.bar[14 * 320 + 300]);
    int white = 0;
    for (int y = 50; y < 58; y++)
        for (int x = 8; x < 72; x++) white += work[y * 320 + x] == 0xFFFF;
    EXPECT_GT(white, 20);
}
