// The C4 given the largest sizes and positions a game can write: every
// access stays inside C4 RAM and the image (the fixture's guards, poisoned
// under AddressSanitizer, catch any that does not).
#include "tests/support/c4_fixture.h"

namespace {

// Fills C4 RAM with known bytes, overwrites the parameters with extreme values and runs a command,
// in that order because the fill covers the parameter area too. Most cases have no expectation of
// their own and rely on the fixture to notice a stray access.
class C4Bounds : public C4Fixture {
protected:
    // The factor 13 is odd, so any 256 neighbouring bytes all differ.
    void fill_ram(uint8_t seed) {
        for (uint32_t a = 0x6000; a <= 0x7FFF; ++a) ram(a) = static_cast<uint8_t>(a * 13 + seed);
    }
    void word(uint32_t address, uint16_t v) {
        ram(address) = static_cast<uint8_t>(v);
        ram(address + 1) = static_cast<uint8_t>(v >> 8);
    }
};

}  // namespace

TEST_F(C4Bounds, ScaleAt255By255) {
    for (uint16_t scale : {0x0100, 0x7FFF, 0x8000, 0x0001}) {
        fill_ram(1);
        ram(0x7F89) = 0xFF;
        ram(0x7F8C) = 0xFF;
        word(0x7F86, scale);
        word(0x7F8F, scale);
        // 0x8000 and 0x7FFF are the lowest and highest signed 16-bit values.
        word(0x7F80, 0x8000);
        word(0x7F83, 0x7FFF);
        run_sub(0x0B);
    }
}

// 0xFF with its low three bits cleared is 248, the size in the test's name.
TEST_F(C4Bounds, ScaleRotateAt248By248) {
    for (uint8_t sub : {0x03, 0x07}) {
        for (uint16_t angle : {0x0000, 0x0080, 0x0123, 0xFFFF}) {
            // The command writes its output into the same RAM, so each combination needs a fresh
            // fill.
            fill_ram(2);
            ram(0x7F89) = 0xFF;
            ram(0x7F8C) = 0xFF;
            word(0x7F80, angle);
            word(0x7F83, 0x8000);
            word(0x7F86, 0x7FFF);
            word(0x7F8F, 0x7FFF);
            word(0x7F92, 0xFFFF);
            run_sub(sub);
        }
    }
}

TEST_F(C4Bounds, TransformLinesWithFFFFPointsAndLines) {
    fill_ram(3);
    word(0x7F80, 0xFFFF);
    word(0x6B00, 0xFFFF);
    run_sub(0x05);
    // The line records are the last writes: record 0xFFFF sits at $6600 + 8 * 0xFFFF, wrapped.
    EXPECT_EQ(ram(0x6600 + 8 * 0xFFFF + 4), ram(0x7FFC)) << "record positions wrap inside the 8 KB";
}

TEST_F(C4Bounds, TransformsOfExtremePoints) {
    for (uint16_t v : {0x8000, 0x7FFF, 0xFF6B}) {
        fill_ram(4);
        word(0x7F80, 0x0001);
        word(0x6001, v);
        word(0x6005, v);
        word(0x6009, v);
        for (uint32_t a : {0x7F83, 0x7F86, 0x7F89}) ram(a) = 0x10;
        ram(0x7F8C) = 0xFF;
        word(0x6B00, 0);
        run_sub(0x05);
        // The same extreme value now goes through a second command, which takes its input from the
        // parameter area.
        for (uint32_t a : {0x7F81, 0x7F84, 0x7F87}) word(a, v);
        word(0x7F90, 0x8000);
        run(0x2D);
    }
}

TEST_F(C4Bounds, SpritesFromShapesPastTheImage) {
    std::vector<uint8_t> rom(0x8000, 0);
    rom[0x7FFF] = 0xFF;  // the last byte claims 255 tiles
    set_image(rom);
    for (uint8_t first : {0x00, 0x7F, 0x80, 0xFF}) {
        fill_ram(5);
        ram(0x6620) = 0xFF;
        ram(0x6626) = first;
        // The records run over $6620 and $6626, set just above: record 64 starts at 0x6220 + 16 *
        // 64 = 0x6620. Both bytes survive because the loop writes only bytes 7 to 9 of each
        // record.
        for (uint32_t k = 0; k < 255; ++k) {
            const uint32_t record = 0x6220 + 16 * k;
            ram(record + 7) = 0xFF;  // $00:FFFF, the image's last byte
            ram(record + 8) = k & 1 ? 0xFF : 0x7F;
            ram(record + 9) = k & 1 ? 0x00 : 0xFF;  // or far past the image
        }
        run_sub(0x00);
    }
}

TEST_F(C4Bounds, WireframeListAndPointsPastTheImage) {
    std::vector<uint8_t> rom(0x8000, 0xFF);
    set_image(rom);
    // In a 32 KB LoROM image these lists begin two bytes before the end, far beyond it, and at its
    // start. The last one is readable, but every value in it is 0xFF.
    for (uint32_t list : {0x00FFFE, 0xFF8000, 0x008000}) {
        fill_ram(6);
        ram(0x6295) = 0xFF;
        ram(0x7F80) = static_cast<uint8_t>(list);
        ram(0x7F81) = static_cast<uint8_t>(list >> 8);
        ram(0x7F82) = static_cast<uint8_t>(list >> 16);
        run(0x01);
        run_sub(0x08);
    }
}

TEST_F(C4Bounds, WaveAndTrapezoidWithAnyParameters) {
    fill_ram(7);
    ram(0x7F83) = 0xFF;
    run_sub(0x0C);
    for (uint16_t v : {0x0000, 0x7FFF, 0x8000, 0xFFFF}) {
        fill_ram(8);
        // Steps of two bytes with whole words leave no gap from $7F80 to $7F95.
        for (uint32_t a = 0x7F80; a <= 0x7F94; a += 2) word(a, v);
        run(0x22);
    }
}

TEST_F(C4Bounds, DmaToTheLastByteAndFromTheImageEnd) {
    set_image(std::vector<uint8_t>(0x8000, 0xAB));
    // The bytes are a 24-bit source, a 16-bit length and a 16-bit destination, low byte first:
    // $00:8000, 1 byte, offset 0x1FFF.
    const uint8_t to_last[] = {0x00, 0x80, 0x00, 0x00, 0x01, 0xFF, 0x1F};
    for (uint32_t i = 0; i < sizeof to_last; ++i) ram(0x7F40 + i) = to_last[i];
    c4_write(0, 0x7F47);
    EXPECT_EQ(ram(0x7FFF), 0xAB);
    // Source $00:FFFF is image offset 0x7FFF, so only one of the 0xFFFF requested bytes exists.
    const uint8_t from_end[] = {0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    for (uint32_t i = 0; i < sizeof from_end; ++i) ram(0x7F40 + i) = from_end[i];
    c4_write(0, 0x7F47);
    EXPECT_EQ(ram(0x6000), 0xAB);
    EXPECT_EQ(ram(0x6001), 0x00) << "one byte was left in the image";
}

TEST_F(C4Bounds, EveryCommandWithEveryRamByteSet) {
    for (uint8_t fill : {0x00, 0xFF, 0x80}) {
        for (int command = 0; command < 256; ++command) {
            // Refilled before each command, since an earlier one may have changed the parameters.
            for (uint32_t a = 0x6000; a <= 0x7FFF; ++a) ram(a) = fill;
            run(static_cast<uint8_t>(command));
        }
        for (uint8_t sub : {0x00, 0x03, 0x05, 0x07, 0x08, 0x0B, 0x0C}) {
            for (uint32_t a = 0x6000; a <= 0x7FFF; ++a) ram(a) = fill;
            run_sub(sub);
        }
    }
}
