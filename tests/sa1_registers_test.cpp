// The SA-1's register file: power-on state, the interrupt handshakes with
// the main processor, the arithmetic unit, the bit reader, the ROM bank and
// BW-RAM window registers and the bitmap views.
#include <cstring>
#include "core/cpu_state.h"
#include "picture/picture.h"
#include "tests/support/sa1_fixture.h"

namespace {

using Sa1Registers_ = Sa1Fixture;
using Sa1Interrupts = Sa1Fixture;
using Sa1Arithmetic = Sa1Fixture;
using Sa1BitReader = Sa1Fixture;
using Sa1Mapping = Sa1Fixture;

TEST_F(Sa1Registers_, InitClearsThePageTheResetFilled) {
    reset_ppu();  // fills the register file with each address's page number
    ASSERT_EQ(memory.io_registers[0x220C], 0x22);
    // Has to run after reset_ppu, which would otherwise leave 0x22 and 0x23 in these two pages.
    sa1_init();
    for (uint32_t a = 0x2200; a < 0x2400; ++a) {
        uint8_t expected = 0;
        if (a == 0x2200) expected = 0x20;
        // The ROM bank registers start as units 0 to 3. $2220 needs no case of its own because its
        // unit is 0.
        if (a >= 0x2221 && a <= 0x2223) expected = static_cast<uint8_t>(a - 0x2220);
        if (a == 0x2228) expected = 0xFF;
        ASSERT_EQ(memory.io_registers[a], expected) << std::hex << a;
    }
    EXPECT_EQ(sa1.executing, 0);
    EXPECT_EQ(read(0x2300), 0);
}

TEST_F(Sa1Registers_, InitDisarmsCharacterConversion) {
    write(0x2230, 0xB0);
    write(0x2236, 0x00);
    ASSERT_EQ(sa1.conversion_counter, 1);
    sa1_init();
    EXPECT_EQ(sa1.conversion_counter, 0);

    write(0x2230, 0xA0);
    // The write to $224F alone counts as a row pair, so the other fifteen pixel registers can be
    // left out here.
    write(0x224F, 0x00);  // one row pair of conversion 2 staged
    ASSERT_EQ(sa1.conversion_counter, 1);
    sa1_init();
    EXPECT_EQ(sa1.conversion_counter, 0);
}

TEST_F(Sa1Registers_, ReleaseFromResetRunsFromTheVector) {
    EXPECT_EQ(sa1.executing, 0);
    // The vector points into bank 0, where $8000 is the start of the ROM, so $8123 must give a
    // program pointer to ROM offset 0x0123.
    start_sa1(0x8123);
    EXPECT_EQ(sa1.executing, 1);
    EXPECT_EQ(sa1_registers.s, 0x01FF);
    EXPECT_EQ(sa1_registers.p, 0x134);
    EXPECT_EQ(sa1_pc(), 0x8123);
    EXPECT_EQ(sa1.pc_pointer, memory.rom + 0x0123);
    EXPECT_EQ(sa1.opcode_table, sa1_opcode_tables);
}

TEST_F(Sa1Registers_, StopBitsKeepTheWakeUpsOff) {
    start_sa1(0x8000);
    // Enables the message interrupt, so that the two messages below differ only in the stop bit
    // written with them.
    write(0x220A, 0x80);
    write(0x2200, 0x40);  // stop: a running SA-1 goes on
    EXPECT_EQ(sa1.stopped, 1);
    EXPECT_EQ(sa1.executing, 1);
    write(0x2200, 0xC0);  // message while stopped
    EXPECT_EQ(sa1.executing, 0);
    // The same message with the stop bit clear sets the SA-1 running again.
    write(0x2200, 0x80);
    EXPECT_EQ(sa1.executing, 1);
}

TEST_F(Sa1Registers_, ControlWritesAreStoredAndTheStatusPageIsNot) {
    write(0x2240, 0x12);
    write(0x22FF, 0x34);
    write(0x2300, 0x56);
    write(0x23FE, 0x78);
    EXPECT_EQ(memory.io_registers[0x2240], 0x12);
    EXPECT_EQ(memory.io_registers[0x22FF], 0x34);
    EXPECT_EQ(memory.io_registers[0x2300], 0);
    EXPECT_EQ(memory.io_registers[0x23FE], 0);
    // A bus read of a control register gives 0 even where the array holds a value, which is why
    // the checks above look into memory.io_registers directly.
    for (uint16_t a : {0x2200, 0x2250, 0x2302, 0x2305, 0x230E, 0x23FF}) EXPECT_EQ(read(a), 0) << std::hex << a;
}

TEST_F(Sa1Interrupts, MessageWithoutEnableOnlySetsTheFlag) {
    start_sa1(0x8000);
    // Bit 7 is the message request and the low four bits carry the message number, here 5. Both
    // show in $2301 although no interrupt is enabled.
    write(0x2200, 0x85);
    EXPECT_EQ(read(0x2301), 0x85);
    EXPECT_EQ(sa1.irq_sources, 0);
    EXPECT_EQ(sa1.sa1_flags & SA1_FLAG_IRQ, 0u);
    // Enabling after the event is enough: the flag is still pending and is delivered at once.
    write(0x220A, 0x80);
    EXPECT_EQ(sa1.irq_sources, SA1_IRQ_FROM_MAIN);
    EXPECT_NE(sa1.sa1_flags & SA1_FLAG_IRQ, 0u);
    write(0x220B, 0x80);
    EXPECT_EQ(sa1.irq_sources, 0);
    EXPECT_EQ(sa1.sa1_flags & SA1_FLAG_IRQ, 0u);
    // The acknowledge clears the request bit only, so message number 5 stays readable.
    EXPECT_EQ(read(0x2301), 0x05);
}

TEST_F(Sa1Interrupts, SaIrqToTheMainProcessorAndItsAcknowledge) {
    // The enable comes first here, so the request in $2209 reaches the main processor as soon as
    // it is written.
    write(0x2201, 0x80);
    write(0x2209, 0xA3);  // IRQ to the main processor, NMI vector chosen, message 3
    EXPECT_EQ(cpu.irq_sources, IRQ_SOURCE_SA1);
    EXPECT_NE(cpu.cpu_flags & CPU_FLAG_IRQ, 0u);
    EXPECT_EQ(read(0x2300), 0x83);  // bit 5 shows the DMA source, not $2209's NMI choice
    write(0x2202, 0x80);
    EXPECT_EQ(cpu.irq_sources, 0);
    EXPECT_EQ(cpu.cpu_flags & CPU_FLAG_IRQ, 0u);
    EXPECT_EQ(read(0x2300), 0x03);
}

TEST_F(Sa1Interrupts, EnablingLaterDeliversAFlagAlreadySet) {
    write(0x2209, 0x80);
    EXPECT_EQ(cpu.irq_sources, 0);
    EXPECT_EQ(read(0x2300), 0x00);  // the source bits, not the flag
    write(0x2201, 0x80);
    EXPECT_EQ(cpu.irq_sources, IRQ_SOURCE_SA1);
    write(0x2201, 0x80);  // unchanged enable: nothing new
    write(0x2202, 0x80);
    // With the flag acknowledged and the enable unchanged, this write has nothing to deliver.
    write(0x2201, 0x80);
    EXPECT_EQ(cpu.irq_sources, 0);
}

// One operation: mode goes to $2250, a to $2251 and b to $2253. The result holds the bytes of
// $2306-$230A, lowest first.
struct ArithmeticCase {
    const char* name;
    uint8_t mode;
    uint16_t a, b;
    uint8_t result[5];
};

// Products are signed and extended to 40 bits. A division has a signed dividend and an unsigned
// divisor, with the quotient in bytes 0-1 and the remainder in bytes 2-3. It rounds towards zero,
// so the remainder takes the dividend's sign: -32768 by 3 is -10922 (0xD556), remainder -2
// (0xFFFE). Division by 0 gives quotient 0 and the dividend as remainder.
const ArithmeticCase ARITHMETIC_CASES[] = {
    {"both -32768", 0, 0x8000, 0x8000, {0x00, 0x00, 0x00, 0x40, 0x00}},
    {"-1 times 1", 0, 0xFFFF, 0x0001, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"-32768 times 1", 0, 0x8000, 0x0001, {0x00, 0x80, 0xFF, 0xFF, 0xFF}},
    {"3 times -2", 0, 0x0003, 0xFFFE, {0xFA, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"-7 by 2", 1, 0xFFF9, 0x0002, {0xFD, 0xFF, 0xFF, 0xFF, 0x00}},
    {"7 by 0", 1, 0x0007, 0x0000, {0x00, 0x00, 0x07, 0x00, 0x00}},
    {"-7 by 0", 1, 0xFFF9, 0x0000, {0x00, 0x00, 0xF9, 0xFF, 0xFF}},
    {"-1 by 65535", 1, 0xFFFF, 0xFFFF, {0x00, 0x00, 0xFF, 0xFF, 0x00}},
    {"1000 by 65535 unsigned", 1, 1000, 0xFFFF, {0x00, 0x00, 0xE8, 0x03, 0x00}},
    {"-32768 by 3", 1, 0x8000, 0x0003, {0x56, 0xD5, 0xFE, 0xFF, 0x00}},
};

TEST_F(Sa1Arithmetic, TableOfCases) {
    for (const ArithmeticCase& c : ARITHMETIC_CASES) {
        SCOPED_TRACE(c.name);
        write(0x2250, c.mode);
        write_word(0x2251, c.a);
        // The second operand goes last because writing it starts the operation.
        write_word(0x2253, c.b);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(read(static_cast<uint16_t>(0x2306 + i)), c.result[i]) << i;
        // Reading the result must not use it up, so a second pass sees the same bytes.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(read(static_cast<uint16_t>(0x2306 + i)), c.result[i]) << "again " << i;
    }
}

TEST_F(Sa1Arithmetic, CumulativeSumAndItsClear) {
    write(0x2250, 0x02);
    write_word(0x2251, 0x7FFF);
    // Each write of the second operand adds one product, while the first operand stays in place.
    // 0x7FFF squared is 0x3FFF0001, and five of them make 0x13FFB0005, which needs the fifth byte.
    for (int i = 0; i < 5; ++i) write_word(0x2253, 0x7FFF);
    const uint8_t sum[5] = {0x05, 0x00, 0xFB, 0x3F, 0x01};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(read(static_cast<uint16_t>(0x2306 + i)), sum[i]) << i;
    // Writing the sum mode again clears the sum. Two products of -2 * 3 then give -12, or 0xF4
    // with the sign carried through the upper bytes.
    write(0x2250, 0x02);  // cleared midway
    write_word(0x2251, 0xFFFE);
    write_word(0x2253, 0x0003);
    write_word(0x2253, 0x0003);
    const uint8_t after[5] = {0xF4, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(read(static_cast<uint16_t>(0x2306 + i)), after[i]) << i;
    write(0x2250, 0x00);  // multiply mode keeps the sum until the next operation
    EXPECT_EQ(read(0x2306), 0xF4);
}

// The bit reader over BW-RAM at $40:0000.
class Sa1BitReaderData : public Sa1Fixture {
protected:
    void SetUp() override {
        Sa1Fixture::SetUp();
        // Byte i holds the digit i twice (00, 11, 22, ...), so the digits read back tell how far
        // the reader has moved.
        for (uint32_t i = 0; i < 16; ++i) memory.sram[i] = static_cast<uint8_t>(0x10 * i + i);
    }
    // The high byte is taken from the array, since a bus read of $230D would advance the reader in
    // automatic mode.
    static uint16_t shown() { return static_cast<uint16_t>(read(0x230C) | memory.io_registers[0x230D] << 8); }
    // The bank byte goes last because its write restarts the reader at the new address.
    static void point_at(uint32_t address) {
        write(0x2259, static_cast<uint8_t>(address));
        write(0x225A, static_cast<uint8_t>(address >> 8));
        write(0x225B, static_cast<uint8_t>(address >> 16));
    }
};

TEST_F(Sa1BitReaderData, FixedWidthZeroMeansSixteen) {
    write(0x2258, 0x00);
    point_at(0x400000);
    EXPECT_EQ(shown(), 0x1100);
    // In fixed mode each write to $2258 moves the reader on by the width written, and here 0
    // counts as 16 bits.
    write(0x2258, 0x00);
    EXPECT_EQ(shown(), 0x3322);
    write(0x2258, 0x00);
    EXPECT_EQ(shown(), 0x5544);
    // The address register follows the reader: two steps of 16 bits since point_at make four
    // bytes.
    EXPECT_EQ(memory.io_registers[0x2259], 0x04);
}

TEST_F(Sa1BitReaderData, FixedWidthFourSteps) {
    point_at(0x400000);
    // The bytes form one stream with the lowest bits first. 0x33221100 shifted right by 4 shows
    // 0x2110, by 8 shows 0x2211, and so on.
    const uint16_t expected[] = {0x2110, 0x2211, 0x3221, 0x3322, 0x4332};
    for (uint16_t e : expected) {
        write(0x2258, 0x04);
        EXPECT_EQ(shown(), e);
    }
}

TEST_F(Sa1BitReaderData, AutomaticAdvanceOnTheHighByteRead) {
    write(0x2258, 0x84);
    point_at(0x400000);
    EXPECT_EQ(read(0x230C), 0x00);
    // The read returns the current high byte and only then moves on 4 bits, so the first value is
    // still from 0x1100 and the second from 0x2110.
    EXPECT_EQ(read(0x230D), 0x11);
    EXPECT_EQ(read(0x230D), 0x21);
    EXPECT_EQ(read(0x230D), 0x22);
    EXPECT_EQ(read(0x230D), 0x32);
    EXPECT_EQ(shown(), 0x3322);  // four reads: 16 bits on
}

TEST_F(Sa1BitReaderData, PointedAtItsOwnRegistersReadsOpenBus) {
    write(0x2258, 0x84);
    point_at(0x0022FE);  // $22FE, $22FF, then its own $2300 and $2301
    EXPECT_EQ(read(0x230C), 0x00);  // the control page reads 0 through the bus
    EXPECT_EQ(read(0x230D), 0x00);
    // Here the reader is aimed at its own data port. The reads must still return, with 0, and not
    // start another fetch through the port.
    point_at(0x00230C);
    EXPECT_EQ(read(0x230D), 0x00);
    EXPECT_EQ(read(0x230D), 0x00);
}

TEST_F(Sa1Mapping, RomBankRegistersRemapBothProcessors) {
    write(0x2222, 0x02);  // the 1 MB image wraps: unit 2 reads offset 0
    // A map index is the bank followed by the top address digit, so 0x808 is $80:8000. The stored
    // pointer is meant to have the 16-bit address added, hence the + 0x8000.
    EXPECT_EQ(memory.read_map[0x808] + 0x8000, memory.rom);
    EXPECT_EQ(sa1_read_map[0xE00], memory.rom);
    // With 4 MB, unit 2 has an offset of its own. The bank register is written afterwards because
    // that write rebuilds the maps from the size.
    memory.image_size = 0x400000;
    write(0x2220, 0x02);
    EXPECT_EQ(memory.read_map[0x008] + 0x8000, memory.rom + 0x200000);
    EXPECT_EQ(sa1_read_map[0x008] + 0x8000, memory.rom + 0x200000);
    EXPECT_EQ(memory.read_map[0xC00], memory.rom + 0x200000);
    EXPECT_EQ(sa1_read_map[0xC00], memory.rom + 0x200000);
    EXPECT_EQ(memory.read_map[0x1F8] + 0x8000, memory.rom + 0x200000 + 31 * 0x8000);
    EXPECT_EQ(sa1_read_map[0xCF0], memory.rom + 0x2F0000);
    EXPECT_EQ(sa1_write_map[0xC00], map_code(MAP_NONE));
    write(0x2223, 0x87);  // bit 7 plays no part; unit 7 lies past this image and wraps
    EXPECT_EQ(memory.read_map[0xA08] + 0x8000, memory.rom + 0x300000);
    EXPECT_EQ(sa1_read_map[0xF00], memory.rom + 0x300000);
}

TEST_F(Sa1Mapping, MainWindowFollowsBmaps) {
    // Bit 3 of $0B has no effect, which leaves 8 KB block 3 at offset 0x6000.
    write(0x2224, 0x0B);
    EXPECT_EQ(memory.ram_window, memory.sram + 3 * 0x2000);
}

TEST_F(Sa1Mapping, BitmapWindowAtFourAndTwoBitsPerPixel) {
    memory.sram[0x800] = 0xA5;
    memory.sram[0x801] = 0x3C;
    // Bit 7 selects the bitmap view and the rest window 1, which starts at offset 0x800. At four
    // bits per pixel the low half of a byte comes first: 0xA5 reads as 5, then 0xA.
    write(0x2225, 0x81);
    EXPECT_EQ(sa1_read_map[0x006], map_code(MAP_BWRAM_BITMAP_2));
    EXPECT_EQ(sa1_read_byte(0x006000), 0x05);
    EXPECT_EQ(sa1_read_byte(0x006001), 0x0A);
    EXPECT_EQ(sa1_read_byte(0x806002), 0x0C);
    write(0x223F, 0x80);
    // The same two bytes at two bits per pixel, lowest bits first: 0xA5 gives 1, 1, 2, 2 and 0x3C
    // gives 0, 3, 3, 0.
    const uint8_t two_bpp[] = {1, 1, 2, 2, 0, 3, 3, 0};
    for (uint32_t n = 0; n < 8; ++n) EXPECT_EQ(sa1_read_byte(0x006000 + n), two_bpp[n]) << n;
    // Of 0xFE only the low two bits, 2, are used. They replace bits 2-3 of 0xA5 and make it 0xA9.
    sa1_write_byte(0xFE, 0x006001);  // only the pixel's two bits change
    EXPECT_EQ(memory.sram[0x800], 0xA9);
    write(0x2225, 0x02);
    EXPECT_EQ(sa1_read_map[0x3F7], map_code(MAP_RAM_WINDOW));
    sa1_write_byte(0x77, 0x3F7FFF);
    EXPECT_EQ(memory.sram[0x4000 + 0x1FFF], 0x77);
}

TEST_F(Sa1Mapping, BitmapViewOfBwram) {
    memory.sram[0x0002] = 0x21;
    // Two pixels share a byte, so pixels 4 and 5 are the low and high halves of byte 2.
    EXPECT_EQ(sa1_read_byte(0x600004), 0x01);
    EXPECT_EQ(sa1_read_byte(0x600005), 0x02);
    sa1_write_byte(0x1F, 0x600005);
    EXPECT_EQ(memory.sram[0x0002], 0xF1);
    write(0x223F, 0x80);
    sa1_write_byte(0x02, 0x600008);  // 2 bpp: pixel 8 is bits 0-1 of byte 2
    EXPECT_EQ(memory.sram[0x0002], 0xF2);
}

TEST_F(Sa1Mapping, EveryWindowValueStaysInsideBwram) {
    const uint8_t* guard = memory.sram + SRAM_BUFFER_SIZE;
    for (int value = 0; value < 256; ++value) {
        write(0x2225, static_cast<uint8_t>(value));
        // Values from 0x80 up go through the bitmap view and the others through the plain window.
        // The last address matters because a window could start inside the buffer and still run
        // past its end.
        for (uint32_t a : {0x006000u, 0x007FFFu, 0x3F7FFFu}) sa1_write_byte(0xFF, a);
        ASSERT_GE(sa1.bwram_window, memory.sram);
        ASSERT_LT(sa1.bwram_window, guard);
    }
    for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(guard[i], 0) << i;
}

}  // namespace
