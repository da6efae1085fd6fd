// Screenshots: the capture's pixels, the PNG's size and pixels, its name
// after the loaded image, and nothing written without a game.
#include <gtest/gtest.h>
#include <lodepng.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/screenshot.h"
#include "tests/support/menu_fixture.h"

// Fills 320x240 pages of 16-bit pixels, captures them and checks the RGBA copy, then saves
// captures as PNG files and decodes them again to compare pixels with the page. The capture and
// the loaded game are state that outlives a single call, so a save needs both set beforehand, and
// the tests that set them clear them again at their end.
TEST(ScreenshotCapture, TakesColumns32To287AsRgba) {
    static uint16_t page[320 * 240];
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) page[y * 320 + x] = (uint16_t)(x * 97 + y * 31);
    page[0 * 320 + 32] = 0xFFFF;
    // Page column 40 is capture column 8, since the capture starts at column 32. Pure red, 31 in
    // the top five bits, becomes 31 << 3 = 248 with green and blue at 0.
    page[5 * 320 + 40] = 0xF800;
    RgbaImage* shot = capture_screen(page);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width, 256);
    EXPECT_EQ(shot->height, 240);
    const uint8_t* p = shot->pixels;
    EXPECT_EQ(p[0], 248);
    EXPECT_EQ(p[1], 252);
    EXPECT_EQ(p[2], 248);
    EXPECT_EQ(p[3], 255);
    const uint8_t* q = shot->pixels + (5 * 256 + 8) * 4;
    EXPECT_EQ(q[0], 248);
    EXPECT_EQ(q[1], 0);
    EXPECT_EQ(q[2], 0);
    // Steps of 17 and 23 sample scattered pixels; x starts at 1 because column 0 of row 0 was
    // checked above.
    for (int y = 0; y < 240; y += 17)
        for (int x = 1; x < 256; x += 23) {
            uint16_t v = page[y * 320 + 32 + x];
            const uint8_t* r = shot->pixels + (y * 256 + x) * 4;
            ASSERT_EQ(r[0], (v >> 11) << 3);
            ASSERT_EQ(r[1], ((v >> 5) & 63) << 2);
            ASSERT_EQ(r[2], (v & 31) << 3);
        }
    EXPECT_EQ(capture_screen(page), shot);  // kept between captures
    release_screen_capture();
}

TEST(ScreenshotName, ReplacesTheLastExtension) {
    struct Case {
        const char* name;
        const char* png;
    };
    // Only the last dot counts, a name without one gains the extension, and a trailing dot is not
    // doubled.
    const Case cases[] = {{"Game.sfc", "Game.png"}, {"a.b.smc", "a.b.png"}, {"plain", "plain.png"}, {"x.", "x.png"}};
    for (const Case& c : cases) {
        char out[64];
        ASSERT_TRUE(png_name_for(out, sizeof out, c.name));
        EXPECT_STREQ(out, c.png);
    }
}

TEST(ScreenshotSave, WritesA256x240PngNamedAfterTheLoadedImage) {
    MenuWorkFolder folder;
    static uint16_t page[320 * 240];
    // The cast wraps after 65535, in row 204; the expected values are read back from the page, so
    // this does no harm.
    for (int i = 0; i < 320 * 240; i++) page[i] = (uint16_t)i;
    capture_screen(page);
    // "last_loaded" names another game: the loaded image gives the name.
    config_set(CONFIG_LAST_LOADED, "/elsewhere/Other.smc");
    pretend_game_loaded("/roms/sub/Game.sfc", "Game.sfc");
    ASSERT_EQ(save_screenshot(), 0);
    EXPECT_FALSE(folder.exists("screenshots/Other.png"));
    std::string file = folder.path() + "/screenshots/Game.png";
    unsigned char* pixels = nullptr;
    unsigned w = 0, h = 0;
    ASSERT_EQ(lodepng_decode32_file(&pixels, &w, &h, file.c_str()), 0u);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 240u);
    for (int y = 0; y < 240; y += 13)
        for (int x = 0; x < 256; x += 11) {
            uint16_t v = page[y * 320 + 32 + x];
            const unsigned char* r = pixels + (y * 256 + x) * 4;
            ASSERT_EQ(r[0], (v >> 11) << 3);
            ASSERT_EQ(r[1], ((v >> 5) & 63) << 2);
            ASSERT_EQ(r[2], (v & 31) << 3);
            ASSERT_EQ(r[3], 255);
        }
    // lodepng allocates the decoded pixels with malloc by default, so free releases them.
    std::free(pixels);
    EXPECT_FALSE(folder.exists("screenshots/Game.png.tmp"));
    forget_game();
    release_screen_capture();
}

TEST(ScreenshotSave, NothingWithoutAGameOrACapture) {
    MenuWorkFolder folder;
    static uint16_t page[320 * 240];
    config_set(CONFIG_LAST_LOADED, "/roms/Other.smc");
    forget_game();
    EXPECT_NE(save_screenshot(), 0);  // no capture
    // With a capture now held, the missing game alone must make the save fail.
    capture_screen(page);
    EXPECT_NE(save_screenshot(), 0);  // no game
    EXPECT_FALSE(folder.exists("screenshots/Other.png"));
    release_screen_capture();
    // The reverse case: a game is loaded, so only the released capture can stop the save.
    pretend_game_loaded("/roms/Game.sfc", "Game.sfc");
    EXPECT_NE(save_screenshot(), 0);  // capture released
    forget_game();
}
