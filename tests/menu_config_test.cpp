// "config.ini": the two keys, their defaults and a write read back.
#include <gtest/gtest.h>
#include <cstring>
#include "frontend/menu_kit.h"
#include "tests/support/menu_fixture.h"

// Checks that menu settings read as defaults when no file exists, and that written values come
// back, cut to the size of the caller's buffer.
TEST(MenuConfig, MissingFileGivesTheDefaults) {
    MenuWorkFolder folder;
    // Preset so that the empty default must really be written.
    char text[256] = "junk";
    config_get(CONFIG_LAST_LOADED, text, sizeof text);
    EXPECT_STREQ(text, "");
    config_get(CONFIG_THEME, text, sizeof text);
    EXPECT_STREQ(text, "default");
}

TEST(MenuConfig, WritesAreReadBackUnderGeneral) {
    MenuWorkFolder folder;
    config_set(CONFIG_LAST_LOADED, "/roms/Game.sfc");
    config_set(CONFIG_THEME, "night");
    char text[256];
    config_get(CONFIG_LAST_LOADED, text, sizeof text);
    EXPECT_STREQ(text, "/roms/Game.sfc");
    config_get(CONFIG_THEME, text, sizeof text);
    EXPECT_STREQ(text, "night");
    char small[5];
    // Five bytes hold four characters of the path and the terminator.
    config_get(CONFIG_LAST_LOADED, small, sizeof small);
    EXPECT_EQ(std::strlen(small), 4u);
    EXPECT_TRUE(folder.exists("options/config.ini"));
}
