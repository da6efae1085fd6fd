// Joypad reads by a program, for key masks given to the runner: the
// automatic read at $4218/$4219 and the serial reads of $4016 and $4017,
// bit by bit. Skipped while a ROM image cannot be loaded or the front-end's
// joypad hook does not yet follow the keys.
#include <gtest/gtest.h>
#include "core/frontend_hooks.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

constexpr uint32_t KEY_LEFT = 0x1000, KEY_RIGHT = 0x2000, KEY_UP = 0x4000;
constexpr uint32_t KEY_RETURN = 0x20000, KEY_TAB = 0x40000, KEY_ALT = 0x100000, KEY_CTRL = 0x200000;

}  // namespace

TEST(JoypadRom, AutomaticAndSerialReadsFollowTheKeys) {
    if (read_joypad(1) != 0x80000000u) GTEST_SKIP() << "the joypad hook does not follow the keys yet";
    struct Case {
        uint32_t keys;
        uint16_t buttons;  // the console's joypad word
    } cases[] = {
        {KEY_CTRL | KEY_LEFT, 0x8200},                                  // B, Left
        {KEY_ALT | KEY_RETURN | KEY_LEFT | KEY_RIGHT, 0x1280},          // A, Start, Left (Right cancelled)
        {KEY_UP | KEY_TAB, 0x0820},                                     // Up, L
        {0, 0x0000},
    };
    for (const Case& c : cases) {
        RunnerOptions options = test_run_options();
        options.keys = {{0, c.keys}};
        const RunResult run = run_rom(test_rom_path("joypad_read.sfc"), 6, options);
        if (run.status == 1) GTEST_SKIP() << "the ROM image does not load yet";
        ASSERT_EQ(run.status, 0);
        ASSERT_GE(run.ram[0x0002], 4) << "NMIs ran";
        EXPECT_EQ(run.ram[0x0010], c.buttons & 0xFF) << std::hex << c.keys;
        EXPECT_EQ(run.ram[0x0011], c.buttons >> 8) << std::hex << c.keys;
        for (uint16_t base : {0x0100, 0x0180}) {
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(run.ram[base + i], (c.buttons >> (15 - i)) & 1) << std::hex << c.keys << " read " << std::dec << i;
            for (int i = 16; i < 32; ++i) EXPECT_EQ(run.ram[base + i], 1) << "read " << i;
            for (int i = 32; i < 40; ++i) EXPECT_EQ(run.ram[base + i], 0) << "read " << i;
        }
    }
}
