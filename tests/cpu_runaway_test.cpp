// Programs that run off the end of a buffer through the real memory
// buffers: the fetch must stay inside the guarded allocations, meet the
// zero guard (BRK) and leave through the vector.
#include <gtest/gtest.h>
#include <cstring>
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/cpu.h"
#include "core/frame_loop.h"
#include "picture/ppu_state.h"
#include "tools/runner.h"
#include "tests/support/cpu_harness.h"

namespace {

bool inside(const uint8_t* p, const uint8_t* raw, uint32_t size) {
    return p >= raw && p + 4 <= raw + HOST_GUARD_FRONT + size + HOST_GUARD_BACK;
}

class Runaway : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(init_memory(memory), 1);
        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            memory.read_map[b] = memory.write_map[b] = map_code(MAP_NONE);
            memory.block_speed[b] = 8 << 2;
            memory.block_is_ram[b] = memory.block_is_rom[b] = 0;
        }
        map(0x000, 2, memory.ram, (8 << 2) | 1);
        map(0x008, 8, memory.rom - 0x8000, 8 << 2);
        map(0x7E0, 16, memory.ram, (8 << 2) | 1);
        map(0x7F0, 16, memory.ram + 0x10000, (8 << 2) | 1);
        map(0x5F0, 16, memory.rom + 0x5F0000, 8 << 2);
        map(0x710, 16, memory.sram + 0x10000, (8 << 2) | 1);
        std::memset(memory.ram, 0xEA, WORK_RAM_SIZE);   // NOP everywhere
        std::memset(memory.sram, 0xEA, SRAM_BUFFER_SIZE);
        std::memset(memory.rom + 0x5F0000, 0xEA, 0x10000);
        std::memset(&cpu, 0, sizeof cpu);
        settings.idle_loop_skip = 0;
        settings.has_sa1 = 0;
        cpu.registers.s = 0x1FF;
        cpu.next_event_cycle = 0x7FFFFFFF;
        // Emulation-mode BRK vector: $00:9000, which holds STP.
        memory.rom[0x7FFE] = 0x00;
        memory.rom[0x7FFF] = 0x90;
        memory.rom[0x1000] = 0xDB;
        cpu.registers.p = P_EMULATION | P_MEMORY8 | P_INDEX8;
        cpu_select_opcode_table();
    }
    void TearDown() override { free_memory(memory); }
    static void map(uint32_t first, uint32_t count, uint8_t* bank, uint32_t speed) {
        for (uint32_t b = first; b < first + count; ++b) {
            memory.read_map[b] = memory.write_map[b] = bank;
            memory.block_speed[b] = speed;
            memory.block_is_ram[b] = speed & 1;
        }
    }
    void run_from(uint32_t address, const uint8_t* raw, uint32_t size) {
        cpu.registers.pb = static_cast<uint8_t>(address >> 16);
        cpu_decode.pb_shifted = address & 0xFF0000;
        set_pc_base(address);
        for (int i = 0; i < 64; ++i) {
            const bool in_start_buffer = inside(cpu.pc_pointer, raw, size);
            const bool in_rom = inside(cpu.pc_pointer, memory.rom_allocation, ROM_ALLOCATION_SIZE);
            ASSERT_TRUE(in_start_buffer || in_rom) << "instruction " << i;
            cpu.opcode_start = cpu.pc_pointer;
            const uint8_t opcode = *cpu.pc_pointer++;
            cpu.cpu_cycles += cpu.mem_speed;
            cpu_decode.opcode_table[opcode]();
        }
        EXPECT_EQ(cpu.registers.pb, 0);
        EXPECT_EQ(cpu.pc_pointer - cpu.pc_base, 0x9000);
        EXPECT_NE(cpu.cpu_flags & CPU_FLAG_STOPPED, 0u);
    }
};

TEST_F(Runaway, OffTheEndOfWorkRam) { run_from(0x7FFFF0, memory.ram_allocation, WORK_RAM_SIZE); }

TEST_F(Runaway, OffTheEndOfBatteryRamWindow) { run_from(0x71FFF0, memory.sram_allocation, SRAM_BUFFER_SIZE); }

TEST_F(Runaway, OffTheEndOfTheRomAllocation) { run_from(0x5FFFF0, memory.rom_allocation, ROM_ALLOCATION_SIZE); }

// Relative branches reach the whole bank behind a fetch base, so every base
// that set_pc_base can choose must have 64 KB plus an instruction behind it.
TEST_F(Runaway, EveryFetchBaseCoversAWholeBank) {
    for (uintptr_t code = 0; code < MAP_LAST; ++code) {
        SCOPED_TRACE(code);
        memory.read_map[0x006] = map_code(code);
        set_pc_base(0x006000);
        const uint8_t* low = cpu.pc_base;
        const uint8_t* high = cpu.pc_base + 0xFFFF;
        const bool in_rom = inside(low, memory.rom_allocation, ROM_ALLOCATION_SIZE) &&
                            inside(high, memory.rom_allocation, ROM_ALLOCATION_SIZE);
        const bool in_sram = inside(low, memory.sram_allocation, SRAM_BUFFER_SIZE) &&
                             inside(high, memory.sram_allocation, SRAM_BUFFER_SIZE);
        EXPECT_TRUE(in_rom || in_sram);
    }
    memory.read_map[0x006] = map_code(MAP_RAM_WINDOW);
    for (uint32_t slice = 0; slice < 8; ++slice) {
        memory.ram_window = memory.sram + slice * 0x2000;
        set_pc_base(0x006000);
        EXPECT_TRUE(inside(cpu.pc_base, memory.sram_allocation, SRAM_BUFFER_SIZE));
        EXPECT_TRUE(inside(cpu.pc_base + 0xFFFF, memory.sram_allocation, SRAM_BUFFER_SIZE));
    }
}

}  // namespace

namespace {

// Blocks whose speed word is 0 (as the SuperFX layout stores): a tight loop
// there must still reach the scan-line events and end the frame.
TEST(ZeroCostBlocks, TightLoopStillEndsTheFrame) {
    runner_init();
    reset_machine();
    CpuHarness h;
    h.reset();
    h.set_block_speed(0x000, 0xFFF, 0);
    ppu_render.render_this_frame = 0;
    ppu.screen_height = 224;
    h.poke(0x008000, {0x4C, 0x00, 0x80});  // JMP to itself: no internal cycles
    h.jump_to(0x008000);
    cpu.next_event_cycle = static_cast<int32_t>(settings.hblank_start);
    settings.sound_mode = 0;
    settings.has_sa1 = 0;
    run_frame();
    EXPECT_EQ(cpu.v_counter, 0u);
    EXPECT_EQ(h.pc(), 0x8000u);
}

}  // namespace
