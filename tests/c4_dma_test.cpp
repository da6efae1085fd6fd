// The C4's ROM-to-RAM DMA, started by a write of $7F47: the LoROM source,
// the destination offset and the limits at the ends of the image and of
// C4 RAM.
#include "tests/support/c4_fixture.h"
#include <cstring>

namespace {

class C4Dma : public C4Fixture {
protected:
    // An image whose byte at offset i is (i * 7 + i / 256) & 0xFF.
    void set_pattern_image(uint32_t size) {
        std::vector<uint8_t> bytes(size);
        for (uint32_t i = 0; i < size; ++i) bytes[i] = pattern(i);
        set_image(bytes);
    }
    static uint8_t pattern(uint32_t i) { return static_cast<uint8_t>(i * 7 + i / 256); }
    void start(uint32_t source, uint16_t length, uint16_t dest) {
        preset({{0x7F40, {static_cast<uint8_t>(source), static_cast<uint8_t>(source >> 8),
                          static_cast<uint8_t>(source >> 16), static_cast<uint8_t>(length),
                          static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(dest),
                          static_cast<uint8_t>(dest >> 8)}}});
        c4_write(0x12, 0x7F47);
    }
};

}  // namespace

TEST_F(C4Dma, CopiesFromTheLoRomOffset) {
    set_pattern_image(0x20000);
    start(0x028010, 4, 0x0200);  // $02:8010 is image offset 0x10010
    EXPECT_EQ(bytes_at(0x6200, 5), (std::vector<uint8_t>{pattern(0x10010), pattern(0x10011), pattern(0x10012),
                                                         pattern(0x10013), 0x00}));
    EXPECT_EQ(ram(0x7F47), 0x12) << "the trigger byte is stored";
}

TEST_F(C4Dma, TheDestinationOffsetKeepsThirteenBits) {
    set_pattern_image(0x8000);
    start(0x008000, 2, 0xE100);
    EXPECT_EQ(bytes_at(0x6100, 2), (std::vector<uint8_t>{pattern(0), pattern(1)}));
}

TEST_F(C4Dma, StopsAtTheEndOfC4Ram) {
    set_pattern_image(0x8000);
    ram(0x6000) = 0x5A;
    start(0x008000, 0x100, 0xFFFF);  // offset 0x1FFF: one byte fits
    EXPECT_EQ(ram(0x7FFF), pattern(0));
    EXPECT_EQ(ram(0x6000), 0x5A) << "nothing wraps to the start of C4 RAM";
}

TEST_F(C4Dma, StopsAtTheEndOfTheImage) {
    set_pattern_image(0x8000);
    ram(0x6010) = 0x5A;
    start(0x00FFF0, 0x100, 0x0000);  // offset 0x7FF0: 16 bytes are left
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(ram(0x6000 + i), pattern(0x7FF0 + i)) << i;
    EXPECT_EQ(ram(0x6010), 0x5A);
}

TEST_F(C4Dma, ASourcePastTheImageCopiesNothing) {
    set_pattern_image(0x8000);
    ram(0x6000) = 0x5A;
    start(0x018000, 0x10, 0x0000);  // offset 0x8000, the image size
    start(0xFFFFFF, 0xFFFF, 0x0000);
    EXPECT_EQ(ram(0x6000), 0x5A);
}

TEST_F(C4Dma, ALengthOfZeroCopiesNothing) {
    set_pattern_image(0x8000);
    ram(0x6000) = 0x5A;
    start(0x008000, 0, 0x0000);
    EXPECT_EQ(ram(0x6000), 0x5A);
}

// C4 RAM lies 0x410000 bytes into the image buffer: a source inside it is
// moved as though read completely before the first byte is written.
TEST(C4DmaOverlap, OverlappingBlocksMoveAsAWhole) {
    uint8_t* const saved_ram = memory.c4_ram;
    uint8_t* const saved_rom = memory.rom;
    const uint32_t saved_size = memory.image_size;
    std::vector<uint8_t> buffer(0x412000);
    memory.rom = buffer.data();
    memory.image_size = static_cast<uint32_t>(buffer.size());
    memory.c4_ram = buffer.data() + 0x410000;
    // Offset 0x410000 is LoROM $82:8000.
    struct Move {
        uint32_t source;
        uint16_t dest;
    };
    for (Move m : {Move{0x828010, 0x0020}, Move{0x828020, 0x0010}}) {
        for (uint32_t i = 0; i < 0x2000; ++i) memory.c4_ram[i] = static_cast<uint8_t>(i);
        const uint32_t from = ((m.source >> 1) & 0x7F8000) + (m.source & 0x7FFF) - 0x410000;
        const std::vector<uint8_t> before(memory.c4_ram, memory.c4_ram + 0x2000);
        const uint8_t setup[] = {static_cast<uint8_t>(m.source), static_cast<uint8_t>(m.source >> 8),
                                 static_cast<uint8_t>(m.source >> 16), 0x40, 0x00, static_cast<uint8_t>(m.dest),
                                 static_cast<uint8_t>(m.dest >> 8)};
        std::memcpy(memory.c4_ram + 0x1F40, setup, sizeof setup);
        c4_write(0, 0x7F47);
        for (uint32_t i = 0; i < 0x40; ++i)
            EXPECT_EQ(memory.c4_ram[m.dest + i], before[from + i]) << std::hex << m.source << " byte " << i;
    }
    memory.c4_ram = saved_ram;
    memory.rom = saved_rom;
    memory.image_size = saved_size;
}
