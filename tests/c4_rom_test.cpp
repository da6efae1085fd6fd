// A C4 cartridge run by the processor: the title and cartridge type select
// the C4, whose window answers at $6000-$7FFF; results land in work RAM.
#include <gtest/gtest.h>
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/frame_loop.h"
#include "core/memory_map.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

TEST(C4Rom, CommandsAndDmaFromTheProcessor) {
    const RunResult run = run_rom(test_rom_path("c4_commands.sfc"), 2);
    if (run.status == 1) GTEST_SKIP() << "the ROM image does not load yet";
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.ram[0x0100], 0xA5) << "the program finished";
    const uint8_t expected[] = {
        0x36, 0x43, 0x05,                    // identification
        0x90, 0x5A, 0x4B, 0x01, 0x00, 0x00,  // 0x1234 squared
    };
    for (size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(run.ram[0x0200 + i], expected[i]) << "byte " << i;
    const uint8_t copied[] = {0xC4, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    for (size_t i = 0; i < sizeof copied; ++i) EXPECT_EQ(run.ram[0x0210 + i], copied[i]) << "DMA byte " << i;
    EXPECT_EQ(run.ram[0x0218], 0x00) << "$7F5E reads 0";
    EXPECT_EQ(run.ram[0x0219], 0x5C) << "C4 RAM reads back";
}

// After the run the cartridge stays loaded: the window of both bank halves,
// a word write that ends on the command register, and the reset rule.
TEST(C4Rom, WindowWordWritesAndReset) {
    const RunResult run = run_rom(test_rom_path("c4_commands.sfc"), 1);
    if (run.status == 1) GTEST_SKIP() << "the ROM image does not load yet";
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(settings.has_c4, 1);
    EXPECT_EQ(read_byte_mapped(0x007F83), 0x90) << "the square left by the program";
    EXPECT_EQ(read_byte_mapped(0xBF7F84), 0x5A) << "banks $80-$BF show the same RAM";
    EXPECT_EQ(read_byte_mapped(0x3F7F5E), 0x00);

    // Low byte first: $7F4E, then $7F4F with the command 0x89.
    write_byte_mapped(0x00, 0x007F80);
    write_word_mapped(0x8900, 0x807F4E);
    EXPECT_EQ(read_byte_mapped(0x007F80), 0x36);
    EXPECT_EQ(memory.c4_ram[0x1F4F], 0x89);

    settings.has_c4 = 0;
    reset_machine();
    EXPECT_EQ(memory.c4_ram[0x1F80], 0x36) << "without the C4 a reset leaves its RAM";
    settings.has_c4 = 1;
    reset_machine();
    for (uint32_t i = 0; i < 0x2000; ++i) ASSERT_EQ(memory.c4_ram[i], 0x00) << "reset clears byte " << i;
}
