// The joypad hook: the key mask to joypad word in both button layouts, pad 1,
// and the menu key that ends the run.
#include "frontend/core_hooks.h"
#include "core/frontend_hooks.h"
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "tools/headless_platform.h"
#include <gtest/gtest.h>

namespace {

// Checks how held keys become a joypad word, first through the pure mapping joypad_word_for_keys
// and then through read_joypad, which takes the keys from the headless mask and the layout from
// the menu options. Reading pad 0 also raises quit_to_menu for the menu key or a quit request.
// These are globals without a fixture, so each test puts back what it changed.
struct PadCase {
    uint32_t keys;
    // Both expected words leave out PAD_CONNECTED, which the test adds when comparing.
    uint32_t normal;
    uint32_t swapped;
};

TEST(JoypadHook, KeyMaskToWordInBothLayouts) {
    // The swapped layout moves the four action keys round, Left Alt from A to Y for instance, and
    // leaves the rest alone. With all keys held both layouts therefore give the same twelve
    // buttons, bits 4 to 15, or 0xFFF0.
    const PadCase cases[] = {
        {0, 0, 0},
        {KEY_LEFT_ALT, PAD_A, PAD_Y},
        {KEY_LEFT_CTRL, PAD_B, PAD_A},
        {KEY_RIGHT_SHIFT, PAD_X, PAD_B},
        {KEY_SPACE, PAD_Y, PAD_X},
        {KEY_UP, PAD_UP, PAD_UP},
        {KEY_DOWN, PAD_DOWN, PAD_DOWN},
        {KEY_LEFT, PAD_LEFT, PAD_LEFT},
        {KEY_RIGHT, PAD_RIGHT, PAD_RIGHT},
        {KEY_RETURN, PAD_START, PAD_START},
        {KEY_ESCAPE, PAD_SELECT, PAD_SELECT},
        {KEY_TAB, PAD_L, PAD_L},
        {KEY_BACKSPACE, PAD_R, PAD_R},
        {KEY_MENU, 0, 0},
        {KEY_LEFT_ALT | KEY_SPACE | KEY_UP, PAD_A | PAD_Y | PAD_UP, PAD_Y | PAD_X | PAD_UP},
        {0xFFFFFFFF, 0xFFF0, 0xFFF0},
    };
    for (const PadCase& c : cases) {
        EXPECT_EQ(joypad_word_for_keys(c.keys, BUTTONS_NORMAL), PAD_CONNECTED | c.normal) << std::hex << c.keys;
        EXPECT_EQ(joypad_word_for_keys(c.keys, BUTTONS_SWAPPED), PAD_CONNECTED | c.swapped) << std::hex << c.keys;
    }
}

TEST(JoypadHook, ReadsTheKeyMaskAndTheLayoutOption) {
    headless.key_mask = KEY_LEFT_CTRL | KEY_RETURN;
    menu_options.action_buttons = BUTTONS_NORMAL;
    EXPECT_EQ(read_joypad(0), PAD_CONNECTED | PAD_B | PAD_START);
    menu_options.action_buttons = BUTTONS_SWAPPED;
    EXPECT_EQ(read_joypad(0), PAD_CONNECTED | PAD_A | PAD_START);
    menu_options.action_buttons = BUTTONS_NORMAL;
    headless.key_mask = 0;
}

TEST(JoypadHook, SecondPadIsConnectedWithNothingPressed) {
    headless.key_mask = 0xFFFFFF;
    frontend.quit_to_menu = 0;
    EXPECT_EQ(read_joypad(1), PAD_CONNECTED);
    EXPECT_EQ(frontend.quit_to_menu, 0u);
    headless.key_mask = 0;
}

TEST(JoypadHook, MenuKeySetsQuitToMenu) {
    frontend.quit_to_menu = 0;
    // An ordinary key comes first, to show that the flag does not rise on just any press.
    headless.key_mask = KEY_UP;
    read_joypad(0);
    EXPECT_EQ(frontend.quit_to_menu, 0u);
    headless.key_mask = KEY_MENU;
    read_joypad(0);
    EXPECT_EQ(frontend.quit_to_menu, 1u);
    frontend.quit_to_menu = 0;
    headless.key_mask = 0;
}

}  // namespace

namespace {

TEST(JoypadHook, QuitRequestEndsTheRunLikeTheMenuKey) {
    frontend.quit_to_menu = 0;
    headless.key_mask = 0;
    port_state.quit_requested = 1;
    EXPECT_EQ(read_joypad(0), PAD_CONNECTED);
    EXPECT_EQ(frontend.quit_to_menu, 1u);
    // Reading the pad does not use up the request, so code further out can still see it.
    EXPECT_TRUE(platform_quit_requested());
    port_state.quit_requested = 0;
    frontend.quit_to_menu = 0;
}

}  // namespace
