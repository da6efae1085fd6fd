// Cartridge layouts: where each kind of cartridge maps ROM, RAM, battery RAM
// and ports, with which speed words, and that no host entry leaves its buffer.
#include <gtest/gtest.h>
#include <cstring>
#include "core/cartridge_layouts.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/memory_map.h"
#include "coproc/coproc.h"
#include "tests/support/cart_loading.h"

namespace {

// Loads one generated cartridge per layout and inspects the memory map the core built for it. The
// 24-bit address space is split into 4 KB blocks, and each entry is either a handler code or a
// pointer into a host buffer, for which HOST is the expected code. Tables of Expect rows
// spot-check chosen addresses, while check_host_entries_stay_inside_buffers sweeps the whole read
// and write maps. The remaining tests cover the SuperFX ROM copies, the SA-1's separate maps, the
// second extended HiROM arrangement and images smaller than a bank.
constexpr uintptr_t HOST = 99;

enum Area { ROM_AREA, RAM_AREA, SRAM_AREA, EXPANSION_AREA, IO_AREA };

// One probe of the read map. Rows that expect a handler code still fill in area and offset, but
// only as placeholders that are not looked at.
struct Expect {
    uint32_t address;
    uintptr_t code;      // HOST, or the handler code expected
    Area area;           // for HOST: the buffer reached
    uint32_t offset;     // for HOST: the offset in that buffer
    int32_t speed;       // -1: not checked
};

// Looks the buffer up at the time of the check, so the table needs to store only an area and an
// offset. All enumerators return from the switch; nullptr is left for a value outside the enum.
const uint8_t* area_base(Area area) {
    switch (area) {
        case ROM_AREA: return memory.rom;
        case RAM_AREA: return memory.ram;
        case SRAM_AREA: return memory.sram;
        case EXPANSION_AREA: return expansion_ram.bytes;
        case IO_AREA: return memory.io_registers;
    }
    return nullptr;
}

void check_expectations(const char* name, const std::vector<Expect>& expects) {
    for (const Expect& e : expects) {
        SCOPED_TRACE(testing::Message() << name << " at $" << std::hex << e.address);
        // The code comes first because a handler entry holds no host address to compare. A failure
        // leaves only this helper, so the calling test goes on to its next check.
        ASSERT_EQ(read_code(e.address), e.code);
        if (e.code == HOST) {
            EXPECT_EQ(read_target(e.address), area_base(e.area) + e.offset);
        }
        if (e.speed >= 0) {
            // The block number is the address without its low 12 bits: 0x7E1234 belongs to block
            // 0x7E1.
            EXPECT_EQ(memory.block_speed[(e.address >> 12) & 0xFFF], static_cast<uint32_t>(e.speed));
        }
    }
}

// Every host entry must keep its whole 4 KB block inside one real buffer.
void check_host_entries_stay_inside_buffers(const char* name) {
    struct Range {
        const uint8_t* begin;
        size_t size;
    };
    // The ROM has no range of its own: the register file lies directly before the image in one
    // allocation, so the range starting at io_registers covers both.
    const Range ranges[] = {{memory.ram, WORK_RAM_SIZE},
                            {memory.sram, SRAM_BUFFER_SIZE},
                            {memory.io_registers, ROM_ALLOCATION_SIZE},
                            {expansion_ram.bytes, EXPANSION_RAM_SIZE}};
    for (int map = 0; map < 2; ++map) {
        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            BlockEntry e = map ? memory.write_map[b] : memory.read_map[b];
            // A handler code is not an address, so no pointer arithmetic may be done on it.
            if (is_handler_code(e)) continue;
            // An entry is shifted so that adding the low 16 bits of an address reaches the byte.
            // Block 0x008 showing ROM offset 0 therefore holds rom - 0x8000, and the block's place
            // within its bank, here 0x8000, must be added back before comparing.
            const uint8_t* first = e + ((b & 0xF) << 12);
            const uint8_t* last = first + 0xFFF;
            bool inside = false;
            // Both ends must lie in the same range, so a block that starts in one buffer and runs
            // over into another is rejected.
            for (const Range& r : ranges) inside = inside || (first >= r.begin && last < r.begin + r.size);
            EXPECT_TRUE(inside) << name << (map ? " write" : " read") << " block " << std::hex << b;
        }
        for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
            // A block marked as ROM must drop writes, otherwise a game could change its own image
            // through the write map.
            if (memory.block_is_rom[b]) {
                EXPECT_EQ(handler_code_of(memory.write_map[b]), MAP_NONE) << name << std::hex << b;
            }
        }
    }
}

class CartLayout : public testing::Test {
protected:
    void SetUp() override { prepare_core_for_cartridge_tests(); }
    ScratchFolder folder;
};

struct LayoutCase {
    const char* name;
    HeaderFields fields;
    std::vector<Expect> expects;
};

// The table is built on the first call and then shared by the tests that walk through all layouts,
// so a new row is covered by both.
const std::vector<LayoutCase>& layout_cases() {
    // In LoROM, bank n without its top bit shows offset n * 0x8000, folded to the image size:
    // 0xE28000 is bank 0x62, giving 0x310000, which in 1 MB becomes 0x10000. In HiROM the bank
    // counts 64 KB steps, so 0xC10000 is offset 0x10000. In the add-on base row, 0x688000 is 0x28
    // banks past 0x40, hence 0x200000 + 0x28 * 0x8000. Speed -1 leaves the speed word unchecked.
    static const std::vector<LayoutCase> cases = {
        {"1 MB LoROM",
         cart_header(0x100000, false, 0x20, 0x02),
         {{0x008000, HOST, ROM_AREA, 0, 0x20},
          {0x018000, HOST, ROM_AREA, 0x8000, 0x20},
          {0x208000, HOST, ROM_AREA, 0, 0x20},
          {0x400000, HOST, ROM_AREA, 0, 0x20},
          {0x408000, HOST, ROM_AREA, 0, 0x20},
          {0xC18000, HOST, ROM_AREA, 0x8000, 0x20},
          {0xC30000, HOST, ROM_AREA, 0x18000, 0x20},
          {0xE28000, HOST, ROM_AREA, 0x10000, 0x20},
          {0x000000, HOST, RAM_AREA, 0, 0x21},
          {0x801FFF, HOST, RAM_AREA, 0x1FFF, 0x21},
          {0x002000, MAP_PPU, ROM_AREA, 0, 0x18},
          {0x004000, MAP_CPU, ROM_AREA, 0, 0x20},
          {0x006000, HOST, EXPANSION_AREA, 0, 0x20},
          {0x707FFF, MAP_LOROM_SRAM, ROM_AREA, 0, 0x21},
          {0x7E1234, HOST, RAM_AREA, 0x1234, 0x21},
          {0x7F0010, HOST, RAM_AREA, 0x10010, 0x21}}},
        {"3 MB LoROM",
         cart_header(0x300000, false, 0x20, 0x00),
         {{0x608000, HOST, ROM_AREA, 0, -1}, {0x600000, HOST, ROM_AREA, 0x100000, -1}}},
        {"LoROM with DSP-1",
         cart_header(0x100000, false, 0x20, 0x03),
         {{0x308000, MAP_COPROC, ROM_AREA, 0, 0x20},
          {0xB06000, MAP_COPROC, ROM_AREA, 0, 0x20},
          {0xE00000, MAP_COPROC, ROM_AREA, 0, 0x20},
          {0x006000, MAP_COPROC, ROM_AREA, 0, 0x20},
          {0x2F8000, HOST, ROM_AREA, 0x78000, 0x20}}},
        {"1 MB HiROM",
         cart_header(0x100000, true, 0x21, 0x02),
         {{0x008000, HOST, ROM_AREA, 0x8000, 0x20},
          {0xC00000, HOST, ROM_AREA, 0, 0x20},
          {0xC10000, HOST, ROM_AREA, 0x10000, 0x20},
          {0x306000, MAP_HIROM_SRAM, ROM_AREA, 0, 0x21},
          {0x206000, MAP_NONE, ROM_AREA, 0, 0x20},
          {0x710000, MAP_LOROM_SRAM, ROM_AREA, 0, 0x21},
          {0x500000, HOST, ROM_AREA, 0x00000, 0x20}}},
        {"HiROM with DSP-1",
         cart_header(0x100000, true, 0x21, 0x05),
         {{0x006000, MAP_COPROC, ROM_AREA, 0, 0x20}, {0x306000, MAP_HIROM_SRAM, ROM_AREA, 0, 0x21}}},
        {"extended HiROM",
         cart_header(0x600000, true, 0x25, 0x02),
         {{0xC00000, HOST, ROM_AREA, 0, 0x20},
          {0x400000, HOST, ROM_AREA, 0x400000, 0x20},
          {0x008000, HOST, ROM_AREA, 0x408000, 0x20},
          {0x018000, HOST, ROM_AREA, 0x418000, 0x20},
          {0x006000, MAP_NONE, ROM_AREA, 0, -1}}},
        {"map mode 0x22",
         cart_header(0x100000, false, 0x22, 0x00),
         {{0x808000, HOST, ROM_AREA, 0, 0x20},
          {0x006000, MAP_COPROC, ROM_AREA, 0, 0x20},
          {0x410000, HOST, ROM_AREA, 0x10000, 0x20},
          {0x700000, MAP_LOROM_SRAM, ROM_AREA, 0, 0x21}}},
        {"SuperFX",
         cart_header(0x100000, false, 0x20, 0x13),
         {{0x000000, HOST, RAM_AREA, 0, 8},
          {0x002000, MAP_PPU, ROM_AREA, 0, 6},
          {0x004000, MAP_CPU, ROM_AREA, 0, 8},
          {0x006000, HOST, SRAM_AREA, 0, 9},
          {0x008000, HOST, ROM_AREA, 0, 0},
          {0x400000, HOST, ROM_AREA, 0, 0x20},
          {0x700000, HOST, SRAM_AREA, 0, 0x21},
          {0x710000, HOST, SRAM_AREA, 0x10000, 0x21},
          {0x720000, HOST, ROM_AREA, 0x20000, 0x20}}},
        {"SA-1",
         cart_header(0x100000, false, 0x23, 0x35),
         {{0x000000, HOST, RAM_AREA, 0, 8},
          {0x002000, MAP_PPU, ROM_AREA, 0, 6},
          {0x003000, HOST, IO_AREA, 0x3000, 6},
          {0x006000, MAP_RAM_WINDOW, ROM_AREA, 0, 8},
          {0x008000, HOST, ROM_AREA, 0, 8},
          {0x400000, HOST, SRAM_AREA, 0, 0x20},
          {0x410000, HOST, SRAM_AREA, 0x10000, 0x20},
          {0x700000, HOST, SRAM_AREA, 0, 0x20},
          {0xC10000, HOST, ROM_AREA, 0x10000, 0x20}}},
        {"battery-RAM pack A",
         cart_header(0x400000, false, 0x20, 0x02, "DERBY STALLION 96"),
         {{0x008000, HOST, ROM_AREA, 0, 0x20},
          {0x808000, HOST, ROM_AREA, 0x200000, 8},
          {0x800000, HOST, RAM_AREA, 0, 8},
          {0x802000, MAP_PPU, ROM_AREA, 0, 6},
          {0xA08000, HOST, ROM_AREA, 0x100000, 0x20},
          {0x400000, HOST, ROM_AREA, 0x200000, 0x20},
          {0x408000, HOST, ROM_AREA, 0x200000, 0x20},
          {0x700000, HOST, SRAM_AREA, 0, 0x21},
          {0x710000, HOST, SRAM_AREA, 0x8000, 0x21},
          {0x738000, HOST, SRAM_AREA, 0, 0x21}}},
        {"battery-RAM pack B",
         cart_header(0x400000, false, 0x20, 0x02, "RPG-TCOOL 2"),
         {{0x808000, HOST, ROM_AREA, 0, 0x20}, {0xC00000, HOST, ROM_AREA, 0x200000, 0x20}}},
        {"battery-RAM pack C",
         cart_header(0x200000, false, 0x20, 0x02, "DEZAEMON  KAKUGO"),
         {{0x400000, HOST, RAM_AREA, 0, 0x21},
          {0x408000, HOST, ROM_AREA, 0, 0x20},
          {0xC12000, MAP_PPU, ROM_AREA, 0, 0x18},
          {0x700000, HOST, SRAM_AREA, 0, 0x19},
          {0x7E0000, HOST, RAM_AREA, 0, 0x19}}},
        {"add-on base",
         cart_header(0x400000, false, 0x20, 0x02, "ADD-ON BASE CASSETE"),
         {{0x600000, MAP_LOROM_SRAM, ROM_AREA, 0, 0x21},
          {0x400000, HOST, ROM_AREA, 0x200000, 0x20},
          {0x688000, HOST, ROM_AREA, 0x200000 + 0x28 * 0x8000, 0x20},
          {0x008000, HOST, ROM_AREA, 0, 0x20},
          {0x006000, MAP_NONE, ROM_AREA, 0, -1}}},
    };
    return cases;
}

}  // namespace

TEST_F(CartLayout, EachLayoutMapsItsAreas) {
    // The layouts are loaded one after another without a new SetUp, so a block that a layout
    // forgets to set would still show the previous cartridge.
    for (const LayoutCase& c : layout_cases()) {
        SCOPED_TRACE(c.name);
        LoadOutcome outcome = load_image_file(make_cart_image(c.fields));
        ASSERT_EQ(outcome.result, 1) << outcome.output;
        check_expectations(c.name, c.expects);
        // The rows above name only a few addresses; this covers the blocks they leave out.
        check_host_entries_stay_inside_buffers(c.name);
    }
}

TEST_F(CartLayout, WritesToRomAreIgnoredInEveryLayout) {
    for (const LayoutCase& c : layout_cases()) {
        ASSERT_EQ(load_image_file(make_cart_image(c.fields)).result, 1) << c.name;
        EXPECT_EQ(write_code(0x008000), MAP_NONE) << c.name;
        EXPECT_EQ(write_code(0x808000), MAP_NONE) << c.name;
        // Work RAM must remain writable, so a write map that simply ignored everything would not
        // pass.
        EXPECT_EQ(write_target(0x7E0000), memory.ram) << c.name;
    }
}

TEST_F(CartLayout, SuperFxBuildsItsLoRomView) {
    ASSERT_EQ(load_image_file(make_cart_image(cart_header(0x100000, false, 0x20, 0x13))).result, 1);
    // Page n is the 32 KB at n * 0x8000, and it must appear in both halves of bank n of a view
    // that starts at 2 MB. Page 17, at 0x88000, is thus expected at 0x310000 and again at
    // 0x318000. Page 31 is the last one of a 1 MB image.
    for (uint32_t n : {0u, 1u, 17u, 31u}) {
        const uint8_t* bank = memory.rom + 0x200000 + n * 0x10000;
        EXPECT_EQ(0, std::memcmp(bank, memory.rom + n * 0x8000, 0x8000)) << n;
        EXPECT_EQ(0, std::memcmp(bank + 0x8000, memory.rom + n * 0x8000, 0x8000)) << n;
    }
    EXPECT_EQ(settings.has_superfx, 1);
    EXPECT_EQ(cpu.sram_mask, 0xFFFFu);
}

// Below 2 MB the image repeats up to the LoROM view, so the chip's banks past
// the end read the image again, whatever was loaded before.
TEST_F(CartLayout, SuperFxMirrorsASmallImageUpTo2Mb) {
    // Stands in for the remains of an earlier, larger image; any place the mirroring misses would
    // still read 0xEE.
    std::memset(memory.rom, 0xEE, 0x200000);
    Bytes image = make_cart_image(cart_header(0x60000, false, 0x20, 0x13));
    // i >> 15 is the 32 KB page number, so the 12 pages all differ and a copy from the wrong page
    // is noticed. Page 0, which holds the LoROM header, is XORed with 0 and stays readable.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(image[i] ^ (i >> 15));
    ASSERT_EQ(load_image_file(image).result, 1);
    // Mirroring fills the buffer but must not enlarge the recorded image size.
    ASSERT_EQ(memory.image_size, 0x60000u);
    // The copies repeat every 0x60000 bytes. 0x1FFFFF, the last byte below the LoROM view, is five
    // whole copies plus 0x1FFFF, so the last copy is cut short.
    for (uint32_t offset : {0x60000u, 0x7FFFFu, 0xC0000u, 0x1FFFFFu})
        EXPECT_EQ(memory.rom[offset], memory.rom[offset % 0x60000]) << offset;
    // LoROM view page 12 (past the image's 12 pages) shows page 0.
    EXPECT_EQ(0, std::memcmp(memory.rom + 0x200000 + 12 * 0x10000, memory.rom, 0x8000));
}

TEST_F(CartLayout, Sa1MapsItsOwnView) {
    ASSERT_EQ(load_image_file(make_cart_image(cart_header(0x100000, false, 0x23, 0x35))).result, 1);
    EXPECT_EQ(settings.has_sa1, 1);
    // Applies the same shifted-entry rule to the SA-1's own maps, which read_target does not take
    // as an argument. A handler entry gives nullptr and so fails a comparison with a buffer
    // address.
    auto sa1_target = [](const BlockEntry* map, uint32_t address) -> const uint8_t* {
        BlockEntry e = map[(address >> 12) & 0xFFF];
        return is_handler_code(e) ? nullptr : e + (address & 0xFFFF);
    };
    auto sa1_code = [](const BlockEntry* map, uint32_t address) {
        BlockEntry e = map[(address >> 12) & 0xFFF];
        return is_handler_code(e) ? handler_code_of(e) : HOST;
    };
    // Both the bottom of bank 0 and 0x3000 reach the same 4 KB at io_registers + 0x3000. The main
    // CPU sees work RAM at 0x000000 instead, so the two maps must not be swapped.
    EXPECT_EQ(sa1_target(sa1_read_map, 0x000000), memory.io_registers + 0x3000);
    EXPECT_EQ(sa1_target(sa1_read_map, 0x003000), memory.io_registers + 0x3000);
    EXPECT_EQ(sa1_code(sa1_read_map, 0x001000), MAP_NONE);
    EXPECT_EQ(sa1_code(sa1_read_map, 0x002000), MAP_PPU);
    EXPECT_EQ(sa1_code(sa1_read_map, 0x006000), MAP_RAM_WINDOW);
    EXPECT_EQ(sa1_target(sa1_read_map, 0x008000), memory.rom);
    EXPECT_EQ(sa1_code(sa1_write_map, 0x008000), MAP_NONE);
    EXPECT_EQ(sa1_target(sa1_read_map, 0x410000), memory.sram + 0x10000);
    EXPECT_EQ(sa1_code(sa1_read_map, 0x600000), MAP_BWRAM_BITMAP_1);
    EXPECT_EQ(sa1_target(sa1_write_map, 0x7F0000), memory.ram + 0x10000);
    EXPECT_EQ(sa1_target(sa1_read_map, 0xC10000), memory.rom + 0x10000);
    EXPECT_EQ(sa1_code(sa1_write_map, 0xC10000), MAP_NONE);
}

TEST_F(CartLayout, ExtendedHiRomKindOneOffsets) {
    Bytes image = make_cart_image(cart_header(0x600000, true, 0x25, 0x02));
    // The last argument selects the other arrangement. In the table's extended HiROM row, 0xC00000
    // shows offset 0 and 0x008000 shows 0x408000; here the banks from 0xC0 start at 0x200000 and
    // the low banks show the start of the image.
    init_image(image, true, 1);
    EXPECT_EQ(read_target(0x008000), memory.rom + 0x8000);
    EXPECT_EQ(read_target(0x400000), memory.rom);
    EXPECT_EQ(read_target(0xC00000), memory.rom + 0x200000);
    // 0x200000 + 0x3F * 0x10000 is 0x5F0000, the last 64 KB of the 6 MB image.
    EXPECT_EQ(read_target(0xFF0000), memory.rom + 0x5F0000);
}

TEST_F(CartLayout, LayoutsWrapSmallImages) {
    // 8 KB image: every ROM page folds onto offset 0 and stays inside the buffer.
    Bytes image(0x2000, 0xEA);
    init_image(image, false);
    EXPECT_EQ(read_target(0x008000), memory.rom);
    // Bank 0x7F would ask for offset 0x3F8000, a multiple of the 0x2000-byte image, so it folds to
    // 0.
    EXPECT_EQ(read_target(0xFF8000), memory.rom);
    check_host_entries_stay_inside_buffers("8 KB LoROM");
    init_image(image, true);
    EXPECT_EQ(read_target(0xC00000), memory.rom);
    check_host_entries_stay_inside_buffers("8 KB HiROM");
}
