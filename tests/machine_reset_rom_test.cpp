// Resetting a game that chose FastROM: the reset brings the ROM speed words
// of banks $80-$FF back to 8 cycles, as its $420D byte is 0 again.
#include <gtest/gtest.h>
#include "core/bus.h"
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"
#include "core/memory_map.h"
#include "frontend/rom_load.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

// Cycles per byte of every ROM block of banks $80-$FF, or -1 when they differ.
int high_rom_cost() {
    int cost = 0;
    for (uint32_t block = 0x800; block < NUM_BLOCKS; ++block) {
        if (!memory.block_is_rom[block]) continue;
        const int c = static_cast<int>(memory.block_speed[block] >> 2);
        if (cost && c != cost) return -1;
        cost = c;
    }
    return cost;
}

TEST(MachineReset, ResetFromTheMenuDropsFastRom) {
    const RunResult run = run_rom(test_rom_path("fastrom_select.sfc"), 3);
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.ram[0], 1) << "the ROM runs on in bank $80";
    ASSERT_EQ(high_rom_cost(), 6);
    const uint32_t low_block_speed = memory.block_speed[0x008];

    reset_game();
    EXPECT_EQ(cpu.fastrom_speed, 8u);
    EXPECT_EQ(high_rom_cost(), 8);
    EXPECT_EQ(memory.block_speed[0x008], low_block_speed) << "banks $00-$7F keep their words";

    // $420D = 0 changes no bit now and refreshes nothing: the words stay 8.
    write_cpu_port(0x00, 0x420D);
    EXPECT_EQ(high_rom_cost(), 8);
    write_cpu_port(0x01, 0x420D);
    EXPECT_EQ(high_rom_cost(), 6);
}

}  // namespace
