// The mapped access routines: host-pointer and handler-code reads and
// writes, their costs, the 8 KB word split, open bus, battery-RAM masks and
// windows, the idle-loop candidate and the SA-1 wake bytes.
#include "core/bus.h"
#include "core/cpu_state.h"
#include "coproc/coproc.h"
#include "picture/ppu_state.h"
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A speed word holds the cycle cost shifted left by two, so both values come to 8 cycles: 33 >> 2
// and 32 >> 2 are each 8. The low bit set for RAM changes no cost.
constexpr uint32_t RAM_SPEED = (8 << 2) | 1;
constexpr uint32_t ROM_SPEED = 8 << 2;

// Gives each test the same small map in the global memory, cpu and sa1 objects, which the access
// routines read and change. A test adjusts the map or processor state, calls a routine, then
// checks buffers and cycle count. The count adds up across calls, so a test with several
// measurements either resets it or expects the sum.
class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(init_memory(memory), 1);
        // Every entry starts as open bus at speed 0, so a block that a test leaves unmapped cannot
        // lead into a buffer from an earlier test.
        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            memory.read_map[b] = memory.write_map[b] = map_code(MAP_NONE);
            memory.block_speed[b] = 0;
            memory.block_is_ram[b] = memory.block_is_rom[b] = 0;
        }
        std::memset(&cpu, 0, sizeof cpu);
        std::memset(&sa1, 0, sizeof sa1);
        std::memset(memory.io_registers, 0, IO_REGISTER_SIZE);
        std::memset(memory.sram, 0, SRAM_BUFFER_SIZE);
        std::memset(memory.ram, 0, WORK_RAM_SIZE);
        // Bank $00 as in the LoROM system area: work RAM, the two port pages, ROM.
        map_host(0x000, 2, memory.ram, RAM_SPEED, true);
        map_code_block(0x002, 2, MAP_PPU);
        map_code_block(0x004, 2, MAP_CPU);
        // An entry points to where offset 0 of its bank would lie, and the full 16-bit offset is
        // added to it. $00:8000 thus lands on rom - 0x8000 + 0x8000, the first image byte.
        map_host(0x008, 8, memory.rom - 0x8000, ROM_SPEED, false);
        map_host(0x010, 16, memory.rom, ROM_SPEED, false);
        map_host(0x7E0, 16, memory.ram, RAM_SPEED, true);
        map_host(0x7F0, 16, memory.ram + 0x10000, RAM_SPEED, true);
        // The idle-loop test compares wait_address with this pointer. Left null by the memset
        // above, it could not be told from a cleared candidate.
        cpu.opcode_start = memory.rom + 0x1234;
    }
    void TearDown() override { free_memory(memory); }

    // Blocks are 4 KB, so block 0x7E0 is $7E:0000. All blocks of a call share one bank pointer;
    // banks $7E and $7F therefore need separate calls, with pointers 0x10000 apart.
    static void map_host(uint32_t first, uint32_t count, uint8_t* bank, uint32_t speed, bool ram) {
        for (uint32_t b = first; b < first + count; ++b) {
            memory.read_map[b] = memory.write_map[b] = bank;
            memory.block_speed[b] = speed;
            memory.block_is_ram[b] = ram;
            memory.block_is_rom[b] = !ram;
        }
    }
    // Changes only the map entries and leaves block_speed and the RAM and ROM flags as they were.
    // Handler costs do not come from the speed word: the port pages stand at speed 0 and still
    // cost 6 cycles.
    static void map_code_block(uint32_t first, uint32_t count, uintptr_t code) {
        for (uint32_t b = first; b < first + count; ++b) memory.read_map[b] = memory.write_map[b] = map_code(code);
    }
    // A plain function pointer takes only lambdas without captures, so the access must work on
    // globals and constants.
    int32_t cost_of(void (*access)()) {
        cpu.cpu_cycles = 0;
        access();
        return cpu.cpu_cycles;
    }
};

TEST_F(BusTest, WordReadAtEndOfEightKbUnitTakesHighByteFromNextEntry) {
    // The three values tell the possible paths apart: 0x7711 would mean the RAM pointer was simply
    // followed, 0x5A11 that the register file was read raw. The cost of 8 + 6 shows that each byte
    // is charged by its own entry.
    memory.ram[0x1FFF] = 0x11;
    memory.ram[0x2000] = 0x77;
    memory.io_registers[0x2000] = 0x5A;
    // The high byte comes through the picture-port dispatch, where $2000 reads 0.
    EXPECT_EQ(read_word_mapped(0x001FFF), 0x0011);
    EXPECT_EQ(cpu.cpu_cycles, 8 + 6);
}

// Writes differ from reads here: the entry of the first byte serves both, so the high byte goes to
// RAM at 0x2000 and the cost is twice 8, with no port access.
TEST_F(BusTest, WordWriteAtEndOfEightKbUnitStaysInFirstEntry) {
    write_word_mapped(0xBEEF, 0x001FFF);
    EXPECT_EQ(memory.ram[0x1FFF], 0xEF);
    EXPECT_EQ(memory.ram[0x2000], 0xBE);
    EXPECT_EQ(memory.io_registers[0x2000], 0);
    EXPECT_EQ(cpu.cpu_cycles, 16);
}

// $00:FFFF is image offset 0x7FFF. The next address is $01:0000, looked up in its own entry, so
// the high byte comes from offset 0.
TEST_F(BusTest, WordReadAtBankEndContinuesInNextBank) {
    memory.rom[0x7FFF] = 0x34;   // $00:FFFF
    memory.rom[0x0000] = 0x12;   // $01:0000: bank $01 maps the image from its start here
    EXPECT_EQ(read_word_mapped(0x00FFFF), 0x1234);
}

// The high byte goes back to offset 0 of bank $7E. Following the address into bank $7F would have
// put it at ram[0x10000] instead.
TEST_F(BusTest, WordWriteAtBankEndWrapsInsideTheEntry) {
    write_word_mapped(0xA1B2, 0x7EFFFF);
    EXPECT_EQ(memory.ram[0xFFFF], 0xB2);
    EXPECT_EQ(memory.ram[0x0000], 0xA1);
}

// 0x1000005 loses its top bit and becomes $00:0005. Without that, the block number would lie
// beyond the end of the map.
TEST_F(BusTest, SumsBeyondTwentyFourBitsWrap) {
    memory.ram[0x0005] = 0x77;
    EXPECT_EQ(read_byte_mapped(0x1000005), 0x77);
}

// The expected word is (address >> 8) | (address & 0xFF00), cut to 16 bits. For 0x123456 that is
// 0x1234 | 0x3400 = 0x3634, so the high byte mixes the bank with the address high byte.
struct OpenBusCase {
    uintptr_t code;
    uint32_t address;
    uint8_t byte;
    uint16_t word;
};

TEST_F(BusTest, OpenBusCodesReturnTheAddressHighByte) {
    const OpenBusCase cases[] = {
        {MAP_NONE, 0x123456, 0x34, 0x3634},
        {MAP_RESERVED, 0x400000, 0x00, 0x4000},
        {MAP_BWRAM_BITMAP_1, 0x60ABCD, 0xAB, 0xEBAB},
        {MAP_BWRAM_BITMAP_2, 0x6F0000, 0x00, 0x6F00},
    };
    for (const OpenBusCase& c : cases) {
        SCOPED_TRACE(c.address);
        map_code_block(block_of(c.address), 1, c.code);
        cpu.cpu_cycles = 0;
        EXPECT_EQ(read_byte_mapped(c.address), c.byte);
        EXPECT_EQ(cpu.cpu_cycles, 8);
        cpu.cpu_cycles = 0;
        EXPECT_EQ(read_word_mapped(c.address), c.word);
        EXPECT_EQ(cpu.cpu_cycles, 16);
        cpu.cpu_cycles = 0;
        // A store that goes nowhere still takes its time: two bytes at 8 cycles each.
        write_word_mapped(0xFFFF, c.address);
        EXPECT_EQ(cpu.cpu_cycles, 16);
    }
}

TEST_F(BusTest, RamReadsSetTheIdleCandidateAndWritesClearIt) {
    // A ROM read leaves the candidate alone. It is still null here because SetUp cleared the whole
    // cpu structure.
    read_byte_mapped(0x008000);
    EXPECT_EQ(cpu.wait_address, nullptr);
    read_byte_mapped(0x7E0010);
    EXPECT_EQ(cpu.wait_address, cpu.opcode_start);
    write_byte_mapped(0, 0x123456);  // ignored open-bus write
    EXPECT_EQ(cpu.wait_address, nullptr);
    read_word_mapped(0x000010);
    EXPECT_EQ(cpu.wait_address, cpu.opcode_start);
    write_word_mapped(0, 0x000010);
    EXPECT_EQ(cpu.wait_address, nullptr);
}

TEST_F(BusTest, PicturePageIsFreeDuringDmaButProcessorPageIsNot) {
    struct Case {
        uint8_t in_dma;
        uint32_t address;
        int32_t byte_cost;
        int32_t word_cost;
    };
    const Case cases[] = {
        {0, 0x002100, 6, 12}, {1, 0x002100, 0, 0}, {0, 0x004200, 6, 12}, {1, 0x004200, 6, 12},
    };
    for (const Case& c : cases) {
        // The addresses are even, so adding the flag gives each row its own number in a failure
        // message.
        SCOPED_TRACE(c.address + c.in_dma);
        cpu.in_dma = c.in_dma;
        cpu.cpu_cycles = 0;
        read_byte_mapped(c.address);
        write_byte_mapped(1, c.address);
        // One read and one write were made since the reset, hence twice the cost of a single
        // access.
        EXPECT_EQ(cpu.cpu_cycles, 2 * c.byte_cost);
        cpu.cpu_cycles = 0;
        read_word_mapped(c.address);
        write_word_mapped(1, c.address);
        EXPECT_EQ(cpu.cpu_cycles, 2 * c.word_cost);
    }
}

TEST_F(BusTest, PortWordWriteDeliversLowByteThenHighByteAtNextOffset) {
    write_word_mapped(0x2211, 0x002118);
    EXPECT_EQ(memory.io_registers[0x2118], 0x11);
    EXPECT_EQ(memory.io_registers[0x2119], 0x22);
}

// A mask of 0 stands for no battery RAM, but masking alone would turn every address into byte 0.
// Stores are therefore dropped, though still charged, while reads do go through the mask and find
// the 0x42 planted there.
TEST_F(BusTest, BatteryRamCodesWithoutBatteryRamOnlyCost) {
    map_code_block(0x700, 16, MAP_LOROM_SRAM);
    map_code_block(0x306, 2, MAP_HIROM_SRAM);
    cpu.sram_mask = 0;
    memory.sram[0] = 0x42;
    for (uint32_t address : {0x700000u, 0x306000u}) {
        SCOPED_TRACE(address);
        cpu.cpu_cycles = 0;
        write_byte_mapped(0x99, address);
        EXPECT_EQ(cpu.cpu_cycles, 8);
        write_word_mapped(0x9999, address);
        // The counter was not reset after the byte write, so its 8 cycles are still included.
        EXPECT_EQ(cpu.cpu_cycles, 8 + 16);
        EXPECT_EQ(memory.sram[0], 0x42);
        EXPECT_EQ(cpu.sram_modified, 0);
        EXPECT_EQ(read_byte_mapped(address + 5), 0x42);  // mask 0 reads byte 0
    }
}

// The mask is applied to the full address, bank included: 0x710002 & 0x1FFFF is 0x10002. It is
// applied to each byte of a word separately, so with mask 0x7FF the word at 0x7007FF puts its high
// byte at 0x700800 & 0x7FF = 0.
TEST_F(BusTest, LoromBatteryRamUsesWholeAddressUnderMask) {
    map_code_block(0x700, 32, MAP_LOROM_SRAM);
    cpu.sram_mask = 0x1FFFF;
    write_byte_mapped(0xAB, 0x710002);
    EXPECT_EQ(memory.sram[0x10002], 0xAB);
    EXPECT_EQ(cpu.sram_modified, 1);
    cpu.sram_mask = 0x7FF;
    write_word_mapped(0xCDEF, 0x7007FF);
    EXPECT_EQ(memory.sram[0x7FF], 0xEF);
    EXPECT_EQ(memory.sram[0x000], 0xCD);
}

// Masks are cut to 0x1FFFF, which turns address 0xFFFFFF into offset 0x1FFFF. Smaller masks such
// as 0x7FF pass unchanged.
TEST_F(BusTest, OversizedMaskStaysInsideBatteryRam) {
    map_code_block(0xFF0, 16, MAP_LOROM_SRAM);
    cpu.sram_mask = 0xFFFFFFFF;
    write_byte_mapped(0x5C, 0xFFFFFF);
    EXPECT_EQ(memory.sram[0x1FFFF], 0x5C);
    EXPECT_EQ(clamp_sram_mask(0xFFFFFFFF), 0x1FFFFu);
    EXPECT_EQ(clamp_sram_mask(0x3FFFF), 0x1FFFFu);
    EXPECT_EQ(clamp_sram_mask(0x7FF), 0x7FFu);
}

// Each bank shows 8 KB at $6000, so $30:6000 is offset 0 and $31:6000 is offset 0x2000. The mask
// must be at least 0x3FFF to keep these two slices apart.
TEST_F(BusTest, HiromBatteryRamSlicesByBank) {
    map_code_block(0x306, 2, MAP_HIROM_SRAM);
    map_code_block(0x316, 2, MAP_HIROM_SRAM);
    cpu.sram_mask = 0x3FFF;
    write_byte_mapped(0x01, 0x306000);
    write_byte_mapped(0x02, 0x316000);
    EXPECT_EQ(memory.sram[0x0000], 0x01);
    EXPECT_EQ(memory.sram[0x2000], 0x02);
    write_word_mapped(0x0403, 0x316000);
    EXPECT_EQ(memory.sram[0x2000], 0x03);
    EXPECT_EQ(memory.sram[0x2001], 0x04);
    EXPECT_EQ(read_word_mapped(0x306000), 0x0001);
    EXPECT_EQ(read_word_mapped(0x316000), 0x0403);
}

// A word write is charged 8 cycles although the word read costs 16. Each write also sets executing
// to the opposite of stopped, and sram_modified stays clear, unlike with the other battery-RAM
// codes.
TEST_F(BusTest, SaBwramWordWriteCostsEightAndWakesTheSa1) {
    map_code_block(0x400, 16, MAP_SA1_BWRAM);
    cpu.sram_mask = 0xFFFF;
    sa1.stopped = 0;
    EXPECT_EQ(cost_of([] { write_word_mapped(0x1234, 0x400010); }), 8);
    EXPECT_EQ(memory.sram[0x10], 0x34);
    EXPECT_EQ(memory.sram[0x11], 0x12);
    EXPECT_EQ(sa1.executing, 1);
    EXPECT_EQ(cpu.sram_modified, 0);
    EXPECT_EQ(cost_of([] { read_word_mapped(0x400010); }), 16);
    sa1.stopped = 1;
    write_byte_mapped(0, 0x400000);
    EXPECT_EQ(sa1.executing, 0);
}

// The window is a movable host pointer that init_memory sets to the start of battery RAM. A word
// at its last byte simply runs on: from slice 7 the high byte goes to offset 8 * 0x2000 = 0x10000,
// the start of slice 8.
TEST_F(BusTest, RamWindowStartsAtFirstSliceAndWordStoreAtItsEndStaysInBatteryRam) {
    map_code_block(0x006, 2, MAP_RAM_WINDOW);
    EXPECT_EQ(memory.ram_window, memory.sram);
    write_byte_mapped(0x11, 0x006000);
    EXPECT_EQ(memory.sram[0], 0x11);
    memory.ram_window = memory.sram + 7 * 0x2000;
    write_word_mapped(0x2233, 0x007FFF);
    EXPECT_EQ(memory.sram[7 * 0x2000 + 0x1FFF], 0x33);
    EXPECT_EQ(memory.sram[8 * 0x2000], 0x22);
    EXPECT_EQ(cpu.sram_modified, 1);
}

TEST_F(BusTest, HostPointerWordStoreAtEndOfSmallBufferLandsInItsGuard) {
    // Static storage keeps the buffer alive after the test body ends, while map entries still
    // point to it until TearDown.
    static GuardedBuffer<0x2000> expansion;
    map_host(0x006, 2, expansion.bytes - 0x6000, RAM_SPEED, true);
    write_word_mapped(0x5566, 0x007FFF);
    EXPECT_EQ(expansion.bytes[0x1FFF], 0x66);
    EXPECT_EQ(expansion.back_guard[0], 0x55);
}

// The wake byte is compared as a host pointer, so $00:0040 and its mirror $7E:0040 both match. A
// match always clears wait_counter here, but executing is set only when the SA-1 has an opcode
// table. The neighbouring byte at $0041 has no effect.
TEST_F(BusTest, HostWriteToSa1WakeByteRestartsIt) {
    sa1.wait_byte_1 = memory.ram + 0x40;
    sa1.wait_counter = 5;
    sa1.opcode_table = cpu_opcode_tables;
    write_byte_mapped(1, 0x000040);
    EXPECT_EQ(sa1.executing, 1);
    EXPECT_EQ(sa1.wait_counter, 0u);
    sa1.executing = 0;
    sa1.opcode_table = nullptr;
    sa1.wait_counter = 3;
    write_word_mapped(1, 0x7E0040);
    EXPECT_EQ(sa1.executing, 0);
    EXPECT_EQ(sa1.wait_counter, 0u);
    sa1.wait_counter = 3;
    write_byte_mapped(1, 0x000041);
    EXPECT_EQ(sa1.wait_counter, 3u);
}

// Block speeds hold a copy of the ROM cost, so a change of fastrom_speed needs a refresh to take
// effect. Only ROM blocks from bank $80 up are rewritten, as 6 << 2 = 24; RAM there and ROM in
// bank $00 keep theirs.
TEST_F(BusTest, FastRomRefreshRewritesOnlyRomBlocksOfUpperBanks) {
    map_host(0x808, 8, memory.rom - 0x8000, ROM_SPEED, false);
    map_host(0x800, 2, memory.ram, RAM_SPEED, true);
    cpu.fastrom_speed = 6;
    refresh_fastrom_speed(memory);
    EXPECT_EQ(memory.block_speed[0x808], 6u << 2);
    EXPECT_EQ(memory.block_speed[0x800], RAM_SPEED);
    EXPECT_EQ(memory.block_speed[0x008], ROM_SPEED);
    cpu.fastrom_speed = 8;
    refresh_fastrom_speed(memory);
    EXPECT_EQ(memory.block_speed[0x80F], 8u << 2);
}

// pc_base is the bank pointer, not the block's first byte, so that a 16-bit program counter can be
// added directly: rom - 0x8000 + 0x8123 is rom + 0x123.
TEST_F(BusTest, SetPcBaseTakesPointerAndFetchCost) {
    set_pc_base(0x008123);
    EXPECT_EQ(cpu.pc_base, memory.rom - 0x8000);
    EXPECT_EQ(cpu.pc_pointer, memory.rom + 0x123);
    EXPECT_EQ(cpu.mem_speed, 8u);
    EXPECT_EQ(cpu.mem_speed_x2, 16u);
}

// Code may be fetched where no host pointer is mapped, so each handler code needs a buffer to
// fetch from. One block serves for all rows, since only the code picks the base and the offset
// 0x6010 is then added whatever the code.
TEST_F(BusTest, SetPcBaseOnHandlerCodesFetchesFromTheNamedBuffer) {
    struct Case {
        uintptr_t code;
        uint8_t* base;
        uint32_t speed;
    };
    const Case cases[] = {
        {MAP_PPU, memory.io_registers - 0x2000, 6},     {MAP_CPU, memory.io_registers - 0x4000, 6},
        {MAP_COPROC, memory.io_registers - 0x6000, 8},  {MAP_HIROM_SRAM, memory.sram - 0x6000, 8},
        {MAP_C4, memory.c4_ram - 0x6000, 8},            {MAP_RAM_WINDOW, memory.ram_window - 0x6000, 8},
        {MAP_LOROM_SRAM, memory.sram, 8},               {MAP_NONE, memory.sram, 8},
        {MAP_RESERVED, memory.sram, 8},                 {MAP_SA1_BWRAM, memory.sram, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        map_code_block(0x206, 1, c.code);
        set_pc_base(0x206010);
        EXPECT_EQ(cpu.pc_base, c.base);
        EXPECT_EQ(cpu.pc_pointer, c.base + 0x6010);
        EXPECT_EQ(cpu.mem_speed, c.speed);
        EXPECT_EQ(cpu.mem_speed_x2, 2 * c.speed);
    }
}

// Speed words below 4 give a fetch cost of 0 (the SuperFX layout's ROM);
// the frame loop, not the fetch cost, guarantees progress there.
TEST_F(BusTest, FetchCostFollowsTheSpeedWordDownToZero) {
    for (uint32_t speed : {0u, 1u, 2u, 3u}) {
        map_host(0x400, 1, memory.rom, speed, false);
        set_pc_base(0x400000);
        EXPECT_EQ(cpu.mem_speed, 0u);
        EXPECT_EQ(cpu.mem_speed_x2, 0u);
    }
    // The word 8 is taken unshifted here, so it costs 8 >> 2 = 2 cycles, not 8.
    map_host(0x400, 1, memory.rom, 8, false);
    set_pc_base(0x400000);
    EXPECT_EQ(cpu.mem_speed, 2u);
}

// Works without the fixture, so that it sees the buffers exactly as init_memory leaves them and
// must release them itself.
TEST(MemoryInit, PublishesBuffersWithZeroGuardsAndFreesThem) {
    ASSERT_EQ(init_memory(memory), 1);
    EXPECT_EQ(memory.initialised, 1);
    EXPECT_EQ(memory.rom, memory.io_registers + 0x8000);
    EXPECT_EQ(memory.c4_ram, memory.rom + 0x410000);
    EXPECT_EQ(register_file, memory.io_registers);
    EXPECT_EQ(rom_image, memory.rom);
    EXPECT_EQ(sram_image, memory.sram);
    EXPECT_EQ(fx_setup.register_space, memory.io_registers + 0x3000);
    EXPECT_EQ(fx_setup.ram, memory.sram);
    EXPECT_EQ(fx_setup.rom, memory.rom);
    EXPECT_EQ(fx_setup.ram_banks, 1u);
    EXPECT_EQ(fx_setup.rom_banks, 64u);
    // The farthest a fetch can reach on either side of each buffer is guard.
    for (uint8_t* buffer : {memory.ram, memory.sram, memory.vram, memory.io_registers}) {
        // The cast makes the guard size signed before it is negated, so the index is truly
        // negative.
        EXPECT_EQ(buffer[-static_cast<ptrdiff_t>(HOST_GUARD_FRONT)], 0);
    }
    EXPECT_EQ(memory.ram[WORK_RAM_SIZE + HOST_GUARD_BACK - 1], 0);
    EXPECT_EQ(memory.io_registers[ROM_ALLOCATION_SIZE + HOST_GUARD_BACK - 1], 0);
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth) {
        ASSERT_NE(ppu_render.tile_cache.slots[depth], nullptr);
        ASSERT_NE(ppu_render.tile_cache.status[depth], nullptr);
        EXPECT_EQ(ppu_render.tile_cache.status[depth][TILE_STATUS_BYTES[depth] - 1], 0);
    }
    // Filling the map with live pointers first gives the check below something to find if
    // free_memory skipped an entry.
    for (uint32_t block = 0; block < NUM_BLOCKS; ++block)
        memory.read_map[block] = memory.write_map[block] = memory.ram;
    memory.sdd1_pack_count = 12;
    free_memory(memory);
    // No map entry may point into the freed buffers, and no pack is left.
    for (uint32_t block = 0; block < NUM_BLOCKS; ++block) {
        ASSERT_EQ(memory.read_map[block], map_code(MAP_NONE)) << block;
        ASSERT_EQ(memory.write_map[block], map_code(MAP_NONE)) << block;
    }
    EXPECT_EQ(memory.sdd1_pack_count, 0u);
    EXPECT_EQ(ppu_render.tile_cache.slots[0], nullptr);
    EXPECT_EQ(ppu_render.tile_cache.status[2], nullptr);
    EXPECT_EQ(memory.ram, nullptr);
    EXPECT_EQ(memory.rom, nullptr);
    EXPECT_EQ(memory.io_registers, nullptr);
    EXPECT_EQ(memory.rom_allocation, nullptr);
    EXPECT_EQ(register_file, nullptr);
    EXPECT_EQ(memory.initialised, 0);
    free_memory(memory);  // a second release is harmless
}

}  // namespace

namespace {

// Address space limited to just above what the process uses: the large
// allocations fail, and init_memory must free what it got and report 0.
[[noreturn]] void init_memory_under_tight_limit() {
    // Buffers from earlier tests would count towards current use and could leave room for the new
    // ones once the limit is set.
    free_memory(memory);
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The first field of statm is the total program size in pages, which is the quantity
        // RLIMIT_AS limits.
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    // The 3 MB of headroom is less than the ROM allocation needs: C4 RAM alone begins 0x418000
    // bytes after io_registers, so that block cannot be obtained.
    const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + 0x300000;
    const rlimit rl{limit, limit};
    setrlimit(RLIMIT_AS, &rl);
    const int result = init_memory(memory);
    const bool all_null = !memory.ram && !memory.sram && !memory.vram && !memory.rom && !memory.io_registers &&
                          !memory.rom_allocation && !memory.ram_allocation && !ppu_render.tile_cache.slots[0] &&
                          !memory.initialised;
    // _Exit skips exit handlers and destructors, which might fail under the limit and hide the
    // result. The exit status is all the parent process sees.
    std::_Exit(result == 0 && all_null ? 0 : 1);
}

TEST(MemoryInitDeathTest, FailedAllocationFreesWhatItGotAndReportsFailure) {
    if (std::getenv("KESTREL_EMULATED"))
        GTEST_SKIP() << "under user-mode emulation the address-space limit applies to the emulator itself";
    // The threadsafe style runs the test binary again for the child, so the limit binds a fresh
    // process and not the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(init_memory_under_tight_limit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
