// General DMA: the register pattern of every transfer mode in both
// directions, address stepping, costs, the work-RAM-to-port case and the
// state a transfer leaves behind.
#include <gtest/gtest.h>
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/frame_loop.h"
#include "core/memory_map.h"
#include "tests/support/port_fixture.h"

namespace {

// B-register offsets of a mode's pattern, four bytes long.
const uint8_t PATTERNS[8][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1},
                                {0, 1, 2, 3}, {0, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1}};

// $2105-$2108 read back the register file, so a B-to-A transfer from them
// shows in work RAM which register each byte came from.
constexpr uint8_t B_READ_BACK = 0x05;

// Each bit of $420B stands for one channel: channel 2 writes 0x04. The transfer is finished when
// the write returns, so tests can check the result on the next line.
void start(int channel) { write_cpu_port(static_cast<uint8_t>(1 << channel), 0x420B); }

}  // namespace

class DmaGeneral : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_flat_console();
        // Comes after the console set-up, which would otherwise reset the registers. $2105 to
        // $2108 then hold 0xB0 to 0xB3, so a byte's low digit names the register it was read from.
        for (int k = 0; k < 4; ++k) register_file[0x2100 + B_READ_BACK + k] = static_cast<uint8_t>(0xB0 + k);
    }
};

TEST_F(DmaGeneral, BToAFollowsEachModesPattern) {
    for (uint8_t mode = 0; mode < 8; ++mode) {
        // Called again for each mode so that bytes of the previous pass are not taken for this
        // one's.
        SetUp();
        // 11 is not a multiple of four, so the transfer stops inside the pattern: byte 10 uses
        // entry 2, which is 0xB2 in mode 4.
        const uint16_t count = 11;
        program_channel(2, {static_cast<uint8_t>(0x80 | mode), B_READ_BACK, 0x7E1000, count, 0});
        cpu.cpu_cycles = 0;
        start(2);
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_EQ(memory.ram[0x1000 + i], 0xB0 + PATTERNS[mode][i & 3]) << "mode " << int(mode) << " byte " << i;
        EXPECT_EQ(memory.ram[0x1000 + count], 0) << "mode " << int(mode);
        // Each byte is a work-RAM write through the bus at 8 cycles; nothing else is charged.
        EXPECT_EQ(cpu.cpu_cycles, 8 * count) << "mode " << int(mode);
        EXPECT_EQ(dma_channels[2].a_address, 0x1000 + count);
    }
}

TEST_F(DmaGeneral, BToAStepsDownOrStaysFixed) {
    // 0x80 selects B to A, 0x10 steps the address down and 4 is the mode that reads four registers
    // in turn. Four bytes from $2003 end at $2000, and the address is left one further, at $1FFF.
    program_channel(0, {0x80 | 0x10 | 4, B_READ_BACK, 0x7E2003, 4, 0});
    start(0);
    EXPECT_EQ(memory.ram[0x2003], 0xB0);
    EXPECT_EQ(memory.ram[0x2002], 0xB1);
    EXPECT_EQ(memory.ram[0x2001], 0xB2);
    EXPECT_EQ(memory.ram[0x2000], 0xB3);
    EXPECT_EQ(dma_channels[0].a_address, 0x1FFF);

    // 0x08 keeps the address fixed, so all five bytes land on $3000. Mode 1 alternates two
    // registers, and the fifth byte takes the first of them again.
    program_channel(1, {0x80 | 0x08 | 1, B_READ_BACK, 0x7E3000, 5, 0});
    start(1);
    EXPECT_EQ(memory.ram[0x3000], 0xB0) << "the last of five bytes, from B";
    EXPECT_EQ(memory.ram[0x3001], 0);
    EXPECT_EQ(dma_channels[1].a_address, 0x3000);
}

TEST_F(DmaGeneral, AToBCostsOneStepForTheWholeTransfer) {
    struct Case {
        uint16_t count;
        // The cost is (count + 1) * 8: one byte gives 16 and 0x100 bytes give 0x101 * 8. A count
        // of 0 stands for 65536 bytes, hence 65537 * 8.
        int32_t cycles;
    } cases[] = {{1, 16}, {2, 24}, {0x100, 0x101 * 8}, {0, 65537 * 8}};
    for (const Case& c : cases) {
        SetUp();
        program_channel(3, {0x00, 0x81, 0xC01000, c.count, 0});
        cpu.cpu_cycles = 0;
        start(3);
        EXPECT_EQ(cpu.cpu_cycles, c.cycles) << "count " << c.count;
        // The address is 16 bits wide, so 65536 steps from 0x1000 end at 0x1000 again.
        EXPECT_EQ(dma_channels[3].a_address, static_cast<uint16_t>(0x1000 + (c.count ? c.count : 0x10000)));
    }
}

TEST_F(DmaGeneral, AToBStepsBySourceDirection) {
    struct Case {
        uint8_t control;
        uint16_t count;
        uint16_t end_address;
        uint32_t last_offset;  // offset in bank $C0 of the last byte sent
    } cases[] = {{0x00, 3, 0x1003, 0x1002}, {0x10, 3, 0x0FFD, 0x0FFE}, {0x08, 3, 0x1000, 0x1000}};
    for (const Case& c : cases) {
        SetUp();
        program_channel(0, {c.control, 0x81, 0xC01000, c.count, 0});
        start(0);
        EXPECT_EQ(dma_channels[0].a_address, c.end_address);
        EXPECT_EQ(register_file[0x2181], rom_pattern_byte(c.last_offset)) << std::hex << int(c.control);
    }
}

TEST_F(DmaGeneral, TransferLeavesItsEndStateInTheRegisters) {
    program_channel(5, {0x00, 0x81, 0xC01234, 0x20, 0});
    start(5);
    // A reference, so the check after the second start sees the channel's new state.
    const DmaChannel& ch = dma_channels[5];
    EXPECT_EQ(ch.transfer_count, 0);
    EXPECT_EQ(ch.indirect_address, 0);
    // The end address 0x1234 + 0x20 = 0x1254 is also written back to the channel's registers, low
    // byte first.
    EXPECT_EQ(register_file[0x4352], 0x54);
    EXPECT_EQ(register_file[0x4353], 0x12);
    EXPECT_EQ(register_file[0x4355], 0);
    EXPECT_EQ(register_file[0x4356], 0);
    EXPECT_EQ(cpu.in_dma, 0);
    // A second start without a new count moves 65536 bytes.
    cpu.cpu_cycles = 0;
    start(5);
    EXPECT_EQ(cpu.cpu_cycles, 65537 * 8);
    // 65536 steps go once around the bank, back to the 0x1254 where the first transfer ended.
    EXPECT_EQ(ch.a_address, 0x1254);
}

TEST_F(DmaGeneral, WorkRamToItsOwnPortMovesNothing) {
    for (uint8_t bank : {0x7E, 0x7F}) {
        SetUp();
        memory.ram[0x100] = 0x99;
        program_channel(0, {0x00, 0x80, static_cast<uint32_t>(bank) << 16 | 0xFFF0, 0x20, 0});
        cpu.cpu_cycles = 0;
        start(0);
        EXPECT_EQ(cpu.cpu_cycles, 0) << "no transfer time";
        // The address still moves as if the bytes had been sent, and it wraps inside its bank:
        // 0xFFF0 + 0x20 = 0x10010, kept as 0x0010.
        EXPECT_EQ(dma_channels[0].a_address, 0x0010);
        EXPECT_EQ(register_file[0x2180], 0);
        EXPECT_EQ(dma_channels[0].transfer_count, 0);
    }
}

TEST_F(DmaGeneral, ChannelsRunInOrderAndBadChannelsAreIgnored) {
    // Both channels write the same work RAM byte from different registers, so the value left there
    // shows which ran last: 0xB0 for channel 0, 0xB1 for channel 7.
    program_channel(0, {0x80, B_READ_BACK, 0x7E0500, 1, 0});
    program_channel(7, {0x80, B_READ_BACK + 1, 0x7E0500, 1, 0});
    write_cpu_port(0x81, 0x420B);
    EXPECT_EQ(memory.ram[0x500], 0xB1) << "channel 7 ran after channel 0";
    cpu.cpu_cycles = 0;
    do_dma_channel(8);
    do_dma_channel(-1);
    EXPECT_EQ(cpu.cpu_cycles, 0);
    // Set by hand to imitate a call made while a transfer is running; the byte at $0600 must then
    // stay 0 instead of becoming 0xB0.
    cpu.in_dma = 1;
    program_channel(0, {0x80, B_READ_BACK, 0x7E0600, 1, 0});
    do_dma_channel(0);
    EXPECT_EQ(memory.ram[0x600], 0) << "no transfer starts inside another";
}

TEST_F(DmaGeneral, LongTransferCatchesTheScanLineEventsUp) {
    // Gives the line counter and the event times a defined start. The tests above leave this out
    // and see the plain sum of cycles.
    reset_cpu();
    ASSERT_EQ(cpu.v_counter, 0u);
    program_channel(0, {0x00, 0x81, 0xC00000, 0, 0});
    cpu.cpu_cycles = 100;
    write_cpu_port(0x01, 0x420B);
    // 65537 * 8 cycles from cycle 100 cross 383 lines of 1368 and the frame
    // wrap after line 261.
    const int32_t total = 100 + 65537 * 8;
    EXPECT_EQ(cpu.v_counter, static_cast<uint32_t>(total / 1368 - 262));
    EXPECT_EQ(cpu.cpu_cycles, total % 1368);
    EXPECT_TRUE(cpu.cpu_flags & CPU_FLAG_END_OF_FRAME);
    // An event time at or behind the current cycle would mean that the catching up stopped too
    // early.
    EXPECT_GT(cpu.next_event_cycle, cpu.cpu_cycles);
}
