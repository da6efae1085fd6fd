// Controllers: the serial reads of $4016/$4017 bit by bit, the strobe, the
// automatic read into $4218-$421F and the cleaning of the pad words.
#include <gtest/gtest.h>
#include "core/cpu_ports.h"
#include "core/memory_map.h"
#include "picture/ppu_state.h"
#include "tests/support/port_fixture.h"

namespace {

// Bit 31 marks a pad as present. Latching widens it to ones in the whole upper half, while an
// absent pad stays 0.
constexpr uint32_t CONNECTED = 0x80000000u;
// Buttons sit in the low 16 bits, and serial reads send bit 15 first, so B comes out first.
constexpr uint32_t PAD_B = 0x8000, PAD_START = 0x1000, PAD_UP = 0x800, PAD_DOWN = 0x400;
constexpr uint32_t PAD_LEFT = 0x200, PAD_RIGHT = 0x100, PAD_A = 0x80, PAD_R = 0x10;

// The rising edge rewinds the read position. The write of 0 is needed as well, because reads
// return 0 and don't advance while the strobe is high.
void strobe() {
    write_cpu_port(1, 0x4016);
    write_cpu_port(0, 0x4016);
}

}  // namespace

class Joypad : public ::testing::Test {
protected:
    void SetUp() override { set_up_flat_console(); }
};

TEST_F(Joypad, SerialReadShiftsButtonsOutBFirst) {
    const uint32_t buttons[] = {PAD_B | PAD_A, PAD_START | PAD_R, 0xFFF0, PAD_UP | PAD_LEFT, 0};
    for (uint32_t b : buttons) {
        // Sets the upper half to ones by hand, as latching does. Those ones are what reads 17 to
        // 32 return. For B and A the low half is 0x8080, so reads 1 and 9 give 1.
        ppu_render.pads[0] = clean_joypad_word(CONNECTED | b) | 0xFFFF0000u;
        for (uint16_t port : {0x4016, 0x4017}) {
            strobe();
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(read_cpu_port(port), (ppu_render.pads[0] >> (15 - i)) & 1)
                    << "port " << std::hex << port << " buttons " << b << " bit " << std::dec << i;
            for (int i = 16; i < 32; ++i) EXPECT_EQ(read_cpu_port(port), 1) << "read " << i + 1;
            for (int i = 32; i < 256; ++i) ASSERT_EQ(read_cpu_port(port), 0) << "read " << i + 1;
            // The 8-bit position has wrapped: the sequence starts again.
            EXPECT_EQ(read_cpu_port(port), (ppu_render.pads[0] >> 15) & 1);
        }
    }
}

TEST_F(Joypad, SerialReadOfAnAbsentControllerIsZero) {
    ppu_render.pads[0] = 0;
    strobe();
    // Goes past 256 reads, so the wrap of the position is covered too.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(read_cpu_port(0x4016), 0) << i;
}

TEST_F(Joypad, StrobeHeldHighReadsZeroAndOnlyARisingEdgeRewinds) {
    // With all bits set, a 0 can only come from the held strobe.
    ppu_render.pads[0] = 0xFFFFFFFFu;
    write_cpu_port(1, 0x4016);
    EXPECT_EQ(read_cpu_port(0x4016), 0);
    EXPECT_EQ(ppu.port1_read_position, 0) << "no shift while strobed";
    write_cpu_port(0, 0x4016);
    ppu_render.pads[0] = 0xFFFF0000u | PAD_B;
    EXPECT_EQ(read_cpu_port(0x4016), 1);
    EXPECT_EQ(read_cpu_port(0x4016), 0);
    // The port is already low here, so this write makes no edge and the two reads above still
    // count.
    write_cpu_port(0, 0x4016);
    EXPECT_EQ(ppu.port1_read_position, 2) << "a write of 0 does not rewind";
    write_cpu_port(1, 0x4016);
    write_cpu_port(1, 0x4016);
    EXPECT_EQ(ppu.port1_read_position, 0);
}

// Left wins over right and up over down, while diagonals and the connected bit pass through.
TEST_F(Joypad, CleaningCancelsOppositeDirections) {
    struct Case {
        uint32_t in, out;
    } cases[] = {
        {CONNECTED | PAD_LEFT | PAD_RIGHT, CONNECTED | PAD_LEFT},
        {CONNECTED | PAD_UP | PAD_DOWN, CONNECTED | PAD_UP},
        {CONNECTED | PAD_RIGHT | PAD_DOWN, CONNECTED | PAD_RIGHT | PAD_DOWN},
        {CONNECTED, CONNECTED},
        {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_joypad_word(c.in), c.out) << std::hex << c.in;
}

TEST_F(Joypad, AutomaticReadFillsTheJoypadRegisters) {
    for (uint8_t wrio : {0x00, 0x80}) {
        // The second pass needs a fresh console, or the registers and read positions of the first
        // would carry over.
        SetUp();
        const uint32_t pads[5] = {CONNECTED | 0x1234, CONNECTED | 0x5670, CONNECTED | 0x9AB0, CONNECTED | 0xCDE0, 0};
        for (int i = 0; i < 5; ++i) ppu_render.pads[i] = pads[i];
        register_file[0x4200] = 0x01;
        // Bit 7 chooses the pads behind $421C-$421F: set, they are pads 0 and 2; clear, pads 3 and
        // 4.
        register_file[0x4201] = wrio;
        latch_controller_ports();
        EXPECT_EQ(ppu_render.pads[0], 0xFFFF1234u);
        EXPECT_EQ(ppu_render.pads[4], 0u) << "an absent pad stays 0";
        EXPECT_EQ(register_file[0x4218], 0x34);
        EXPECT_EQ(register_file[0x4219], 0x12);
        EXPECT_EQ(register_file[0x421A], 0x70);
        EXPECT_EQ(register_file[0x421B], 0x56);
        // Taken from the pad words after the latch, not from the table, because latching rewrites
        // them. Pad 3 goes in with up and down both pressed (0xCDE0).
        const uint32_t third = wrio ? ppu_render.pads[0] : ppu_render.pads[3];
        const uint32_t fourth = wrio ? ppu_render.pads[2] : ppu_render.pads[4];
        EXPECT_EQ(register_file[0x421C], third & 0xFF);
        EXPECT_EQ(register_file[0x421D], (third >> 8) & 0xFF);
        EXPECT_EQ(register_file[0x421E], fourth & 0xFF);
        EXPECT_EQ(register_file[0x421F], (fourth >> 8) & 0xFF);
        // The automatic read uses up the 16 button bits, so the next serial read would continue
        // after them.
        EXPECT_EQ(ppu.port1_read_position, 16);
        EXPECT_EQ(ppu.port2_read_position, wrio ? 16 : 0);
    }
}

TEST_F(Joypad, WithoutAutomaticReadTheRegistersKeepTheirBytes) {
    ppu_render.pads[0] = CONNECTED | 0x1234;
    // A marker unlike 0x34, the byte an automatic read would store here.
    register_file[0x4218] = 0xAA;
    ppu.port1_read_position = 5;
    latch_controller_ports();
    EXPECT_EQ(register_file[0x4218], 0xAA);
    EXPECT_EQ(ppu.port1_read_position, 5);
    // The pad word is still widened, even with the automatic read off.
    EXPECT_EQ(ppu_render.pads[0], 0xFFFF1234u);
}
