// Themes: colour strings, the theme file's pictures and the refusal of
// incomplete themes and of names that would leave the themes folder.
#include <gtest/gtest.h>
#include <lodepng.h>
#include <string>
#include <vector>
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/theme.h"
#include "tests/support/menu_fixture.h"

namespace {

// Writes an opaque picture with one red value, which lets a test tell from a pixel which file was
// loaded. The assert returns from this helper alone, so after a failure the calling test goes on.
void write_png(const MenuWorkFolder& folder, const std::string& relative, unsigned w, unsigned h, uint8_t red) {
    // The cast makes the product a size_t calculation instead of an unsigned one.
    std::vector<unsigned char> pixels((size_t)w * h * 4, 0);
    for (size_t i = 0; i < (size_t)w * h; i++) {
        pixels[i * 4] = red;
        pixels[i * 4 + 3] = 255;
    }
    std::string path = folder.path() + "/" + relative;
    // lodepng creates no folders, so the path is first made through the fixture as an empty file,
    // which the encoder then overwrites.
    folder.write_file(relative, "");
    ASSERT_EQ(lodepng_encode32_file(path.c_str(), pixels.data(), w, h), 0u);
}

}  // namespace

// A colour comes back as RGB565 in an int. The refusal value -1 lies outside 0 to 0xFFFF, so it
// can't be confused with black.
TEST(ThemeColour, ParsesOnlyRgbWithComponentsInRange) {
    struct Case {
        const char* text;
        int expect;
    };
    // RGB(8, 4, 8) is the smallest step in each component: 8 >> 3 = 1, 4 >> 2 = 1 and 8 >> 3 = 1
    // give 0x0800 + 0x0020 + 0x0001 = 0x0821. One less in each, RGB(7, 3, 7), truncates to 0.
    const Case cases[] = {
        {"RGB(255, 0, 0)", 0xF800}, {"RGB(0, 255, 0)", 0x07E0}, {"RGB(0, 0, 255)", 0x001F},
        {"RGB(255,255,255)", 0xFFFF}, {"RGB(8, 4, 8)", 0x0821}, {"RGB(7, 3, 7)", 0x0000},
        {"RGB(256, 0, 0)", -1},     {"RGB(-1, 0, 0)", -1},      {"rgb(1,2,3)", -1},
        {"RGB(1, 2)", -1},          {"none", -1},               {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_theme_colour(c.text), c.expect) << c.text;
}

TEST(ThemeColour, ReadsTheColorsSection) {
    MenuWorkFolder folder;
    // The value 300 is out of range and text_info is absent; both read as -1, so a caller can't
    // tell a bad entry from a missing one.
    folder.write_file("t.ini", "[colors]\ntext_title=RGB(255, 0, 0)\ntext_item=RGB(300, 0, 0)\n");
    std::string file = folder.path() + "/t.ini";
    EXPECT_EQ(read_theme_colour(file.c_str(), "text_title"), 0xF800);
    EXPECT_EQ(read_theme_colour(file.c_str(), "text_item"), -1);
    EXPECT_EQ(read_theme_colour(file.c_str(), "text_info"), -1);
}

TEST(ThemeNames, PathPartsAreRefused) {
    struct Case {
        const char* name;
        bool safe;
    };
    // A single dot inside a name is fine, but two in a row are refused even in the middle of a
    // word, as are both kinds of slash and the empty name.
    const Case cases[] = {{"default", true}, {"my.theme", true}, {"", false}, {"a/b", false},
                          {"..", false},     {"x..y", false},    {"/etc", false}, {"a\\b", false}};
    for (const Case& c : cases) EXPECT_EQ(theme_name_is_safe(c.name), c.safe) << c.name;
}

TEST(ThemeLoad, InstallsPicturesAndColours) {
    MenuWorkFolder folder;
    folder.write_file("themes/blue.ini",
                      "[colors]\ntext_title=RGB(0, 0, 255)\ntext_focus=RGB(255, 255, 255)\nbackground=RGB(8, 4, 8)\n"
                      "text_item=bad\n[bitmaps]\nbackground=bg.png\nbar=bar.png\n");
    // Picture names in the ini are relative to a folder named after the theme: bg.png in
    // themes/blue.ini means themes/blue/bg.png.
    write_png(folder, "themes/blue/bg.png", 320, 240, 10);
    write_png(folder, "themes/blue/bar.png", 320, 16, 20);
    // The theme is global state, so the test first makes sure that none is active.
    EXPECT_FALSE(theme_active());
    ASSERT_EQ(load_theme("blue"), 0);
    EXPECT_TRUE(theme_active());
    // An assert, because the next line dereferences the pointer.
    ASSERT_NE(theme_images.bar, nullptr);
    EXPECT_EQ(theme_images.bar->height, 16);
    EXPECT_EQ(theme_images.loading, nullptr);  // the optional pictures may be missing
    EXPECT_EQ(theme_images.ingame, nullptr);
    EXPECT_EQ(theme_colours.title, 0x001F);
    // The focus and background colours are stored with the pictures, not in theme_colours. The key
    // "background" occurs twice in the ini: a colour under [colors], a file under [bitmaps].
    EXPECT_EQ(theme_images.focus_colour, 0xFFFF);
    EXPECT_EQ(theme_images.background_colour, 0x0821);
    EXPECT_EQ(theme_colours.item, 0xFFFF);  // unparsable: unchanged
    reset_theme();
    EXPECT_FALSE(theme_active());
    // The reset brings back the built-in colours as well as dropping the pictures.
    EXPECT_EQ(theme_colours.title, 0xF800);
    EXPECT_EQ(theme_images.focus_colour, 0x0000);
}

TEST(ThemeLoad, IncompleteOrUnsafeThemesLeaveTheOldOne) {
    MenuWorkFolder folder;
    folder.write_file("themes/good.ini", "[bitmaps]\nbackground=bg.png\nbar=bar.png\n");
    write_png(folder, "themes/good/bg.png", 320, 240, 10);
    write_png(folder, "themes/good/bar.png", 320, 16, 20);
    // This picture really exists, so the "escape" theme can't fail merely because its file is
    // missing.
    write_png(folder, "themes/outside.png", 320, 16, 30);
    // The title colour and the red 99 background are valid; had the loader applied them before
    // noticing the missing bar, the checks below would see 0x07E0 or 99.
    folder.write_file("themes/nobar.ini", "[colors]\ntext_title=RGB(0, 255, 0)\n[bitmaps]\nbackground=bg.png\n");
    write_png(folder, "themes/nobar/bg.png", 320, 240, 99);
    folder.write_file("themes/brokenbar.ini", "[bitmaps]\nbackground=bg.png\nbar=missing.png\n");
    write_png(folder, "themes/brokenbar/bg.png", 320, 240, 99);
    folder.write_file("themes/escape.ini", "[bitmaps]\nbackground=bg.png\nbar=../outside.png\n");
    write_png(folder, "themes/escape/bg.png", 320, 240, 99);
    folder.write_file("themes/nobg.ini", "[bitmaps]\nbar=bar.png\n");
    ASSERT_EQ(load_theme("good"), 0);
    const RgbaImage* background = theme_images.background;
    // "../themes/good" would lead to a theme that loads, so its refusal must come from the name.
    for (const char* name : {"nobar", "brokenbar", "escape", "nobg", "missing", "../themes/good", "a/b"}) {
        EXPECT_EQ(load_theme(name), -1) << name;
        // The same pointer and the same first red byte, 10, show that the old picture was neither
        // replaced nor overwritten.
        EXPECT_EQ(theme_images.background, background) << name;
        EXPECT_EQ(theme_images.background->pixels[0], 10) << name;
        // good.ini sets no colours, so the built-in title colour is the one to survive.
        EXPECT_EQ(theme_colours.title, 0xF800) << name;
    }
}

TEST(ThemeLoad, TheNameComesFromConfigIni) {
    MenuWorkFolder folder;
    folder.write_file("themes/mine.ini", "[bitmaps]\nbackground=bg.png\nbar=bar.png\n");
    write_png(folder, "themes/mine/bg.png", 320, 240, 10);
    write_png(folder, "themes/mine/bar.png", 320, 16, 20);
    load_theme_from_config();  // "default" does not exist
    EXPECT_FALSE(theme_active());
    config_set(CONFIG_THEME, "mine");
    load_theme_from_config();
    EXPECT_TRUE(theme_active());
}

TEST(ThemeDrawing, BackgroundHeaderAndBarComeFromTheTheme) {
    MenuWorkFolder folder;
    folder.write_file("themes/t.ini", "[bitmaps]\nbackground=bg.png\nbar=bar.png\n");
    // Background: red 80 in rows 0-49, red 160 below; the bar half transparent white.
    std::vector<unsigned char> bg(320 * 240 * 4, 0), bar(320 * 16 * 4, 255);
    for (int i = 0; i < 320 * 240; i++) {
        // i / 320 is the row. The two reds reveal which part of the picture a drawer copied.
        bg[i * 4] = i / 320 < 50 ? 80 : 160;
        bg[i * 4 + 3] = 255;
    }
    for (int i = 0; i < 320 * 16; i++) bar[i * 4 + 3] = 128;
    folder.write_file("themes/t/bg.png", "");
    folder.write_file("themes/t/bar.png", "");
    ASSERT_EQ(lodepng_encode32_file((folder.path() + "/themes/t/bg.png").c_str(), bg.data(), 320, 240), 0u);
    ASSERT_EQ(lodepng_encode32_file((folder.path() + "/themes/t/bar.png").c_str(), bar.data(), 320, 16), 0u);
    ASSERT_EQ(load_theme("t"), 0);
    uint16_t* work = frontend.work_buffer;
    // A marker that neither picture produces, so untouched pixels can be recognised.
    std::fill(work, work + 320 * 240, 0x0001);
    draw_menu_background(0);
    EXPECT_EQ(work[49 * 320], 0x0001);  // the background starts at row 50
    EXPECT_EQ(work[50 * 320], (160 >> 3) << 11);
    EXPECT_EQ(work[239 * 320 + 319], (160 >> 3) << 11);
    clear_header_flags();
    draw_menu_header(0);
    // The header takes rows 0-49 of the same picture: 80 >> 3 = 10 in the red field, against 20
    // for the rows below.
    EXPECT_EQ(work[0], (80 >> 3) << 11);
    EXPECT_EQ(work[49 * 320], (80 >> 3) << 11);
    draw_menu_bar(work, 100);
    // Half of white over red 160: each component (d * 256 + (255 - d) * 128) / 256.
    const int r = (160 * 256 + (255 - 160) * 128) / 256, g = (255 * 128) / 256, b = g;
    // With d = 160, r = 53120 / 256 = 207 and g = b = 127, so the fields are 25, 31 and 15:
    // 0xCBEF.
    EXPECT_EQ(work[100 * 320 + 5], (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    // The bar is 16 rows high and covers 100-115, so row 116 still shows the background.
    EXPECT_EQ(work[116 * 320 + 5], (160 >> 3) << 11);
}
