// DMA sources stay inside the buffer that holds a transfer's first byte:
// a small window of another unit, a window not yet set, the register file,
// battery RAM, an S-DD1 pack entry near the end of its data.
#include <gtest/gtest.h>
#include <vector>
#include "coproc/coproc.h"
#include "core/core_settings.h"
#include "core/cpu_ports.h"
#include "core/dma.h"
#include "core/memory_map.h"
#include "tests/support/port_fixture.h"

namespace {

// Sends count bytes from a_address to $2181 and returns the last one sent.
uint8_t last_byte_sent(uint8_t control, uint32_t a_address, uint16_t count) {
    program_channel(0, {control, 0x81, a_address, count, 0});
    write_cpu_port(0x01, 0x420B);
    return register_file[0x2181];
}

}  // namespace

class DmaBounds : public ::testing::Test {
protected:
    void SetUp() override { set_up_flat_console(); }
};

TEST_F(DmaBounds, SmallWindowOfAnotherUnit) {
    // 8 KB at $00:6000-$7FFF through a bank base that points before the buffer.
    std::vector<uint8_t> window(0x2000);
    for (size_t i = 0; i < window.size(); ++i) window[i] = static_cast<uint8_t>(i ^ 0xC3);
    map_blocks(0x006, 0x007, window.data() - 0x6000, 8);
    EXPECT_EQ(last_byte_sent(0x00, 0x007FF0, 0x10), window[0x1FFF]);
    EXPECT_EQ(last_byte_sent(0x00, 0x007FF0, 0x20), 0x80) << "past the window: open bus, not the ROM behind it";
    EXPECT_EQ(last_byte_sent(0x10, 0x006005, 0x06), window[0]);
    EXPECT_EQ(last_byte_sent(0x10, 0x006005, 0x10), 0x5F) << "below the window";
    // A whole 64 KB from inside the window wraps around the bank and never leaves it.
    EXPECT_EQ(last_byte_sent(0x00, 0x006000, 0), 0x5F);
}

TEST_F(DmaBounds, WindowNotYetSetReadsTheRomImage) {
    map_blocks(0x006, 0x007, map_code(MAP_RAM_WINDOW), 8);
    memory.ram_window = nullptr;
    EXPECT_EQ(last_byte_sent(0x00, 0x006100, 0x10), memory.rom[0x610F]);
    memory.ram_window = memory.sram + 0x4000;
    memory.sram[0x4000 + 0x10F] = 0x3C;
    EXPECT_EQ(last_byte_sent(0x00, 0x006100, 0x10), 0x3C);
}

TEST_F(DmaBounds, HandlerPagesReadTheirBuffers) {
    // The processor page's base is the register file - 0x4000.
    register_file[0x1FFF] = 0x12;
    register_file[0x2000] = 0x34;
    EXPECT_EQ(last_byte_sent(0x00, 0x005FFE, 2), 0x12);
    EXPECT_EQ(last_byte_sent(0x00, 0x005FFE, 3), 0x34);
    map_blocks(0x306, 0x307, map_code(MAP_HIROM_SRAM), 8);
    memory.sram[0x0010] = 0x56;
    EXPECT_EQ(last_byte_sent(0x00, 0x306000, 0x11), 0x56);
    EXPECT_EQ(last_byte_sent(0x10, 0x306001, 0x03), 0x5F) << "below the battery RAM";
    EXPECT_EQ(last_byte_sent(0x00, 0x076000, 0x10), memory.rom[0x600F]) << "open bus blocks read the ROM image";
}

TEST_F(DmaBounds, Sdd1PackEntryIsBoundedByItsData) {
    settings.has_sdd1 = 1;
    settings.sdd1_builtin_decoder = 0;
    std::vector<uint8_t> index = {0x42, 0x23, 0x01, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0};  // key 0x012342 -> offset 2
    std::vector<uint8_t> data = {0x00, 0x00, 0xD1, 0xD2, 0xD3};
    memory.sdd1_pack_index = index.data();
    memory.sdd1_pack_count = 1;
    memory.sdd1_pack_data = data.data();
    memory.sdd1_pack_data_size = static_cast<uint32_t>(data.size());
    register_file[0x4804] = 2;

    register_file[0x4801] = 1;
    EXPECT_EQ(last_byte_sent(0x08, 0xC01234, 3), 0xD3);
    EXPECT_EQ(register_file[0x4801], 0) << "every transfer clears the enable";
    register_file[0x4801] = 1;
    EXPECT_EQ(last_byte_sent(0x08, 0xC01234, 5), 0x00) << "past the data: open bus";
    register_file[0x4801] = 1;
    EXPECT_EQ(last_byte_sent(0x08, 0xC01235, 2), memory.rom[0x1236]) << "no entry: the plain source, stepping";
    memory.sdd1_pack_index = nullptr;
    memory.sdd1_pack_data = nullptr;
    memory.sdd1_pack_count = 0;
}

TEST_F(DmaBounds, ConversionFromAnUnmappedBitmapGivesZeros) {
    settings.has_sa1 = 1;
    sa1.conversion_counter = 1;
    map_blocks(0x400, 0x40F, map_code(MAP_BWRAM_BITMAP_1), 8);
    program_channel(0, {0x01, 0x18, 0x400000, 0x40, 0});
    write_cpu_port(0x01, 0x420B);
    EXPECT_EQ(register_file[0x2119], 0);
    sa1.conversion_counter = 0;
}
