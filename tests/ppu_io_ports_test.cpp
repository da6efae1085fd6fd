// Counter latch and read-back, the mode 7 product, the work-RAM port and the
// sound ports on the main processor's side.
#include "support/ppu_fixture.h"
#include "picture/sound_port_random.h"
#include "sound/sound_unit.h"

namespace {

using CounterLatch = PpuFixture;

TEST_F(CounterLatch, LatchReadsZeroAndCapturesBothCounters) {
    // The horizontal counter runs at four cycles a step: 684 / 4 = 171.
    cpu.cpu_cycles = 684;  // half a line
    cpu.v_counter = 0x105;
    EXPECT_EQ(read(0x2137), 0);
    EXPECT_EQ(ppu.h_counter_latch, 171);
    EXPECT_EQ(ppu.v_counter_latch, 0x105);
    EXPECT_EQ(ppu.counters_latched, 1);
    // Each counter is read through one address in two halves, low byte first, with a flip choosing
    // the half. 171 fits in one byte, so its second read is 0; 0x105 comes back as 0x05 and then
    // 0x01.
    EXPECT_EQ(read(0x213C), 171);
    EXPECT_EQ(read(0x213C), 0);
    EXPECT_EQ(read(0x213D), 0x05);
    EXPECT_EQ(read(0x213D), 0x01);
}

TEST_F(CounterLatch, Stat78ResetsBothFlipsAndShowsTheRegion) {
    cpu.v_counter = 0x1AB;
    read(0x2137);
    read(0x213C);
    read(0x213D);
    register_file[0x213F] = 0xFF;
    // With 0xFF stored, the low six bits do not come through. PAL timing later adds bit 4, turning
    // 0xC0 into 0xD0.
    EXPECT_EQ(read(0x213F), 0xC0);
    EXPECT_EQ(ppu.h_latch_flip, 0);
    EXPECT_EQ(ppu.v_latch_flip, 0);
    // One vertical read had already been made, so without the reset of the flip this would return
    // the high half, 0x01.
    EXPECT_EQ(read(0x213D), 0xAB);
    settings.pal_timing = 1;
    EXPECT_EQ(read(0x213F), 0xD0);
}

TEST_F(CounterLatch, LatchQuirkRestartsTheVerticalFlip) {
    read(0x213D);
    read(0x2137);
    // A plain latch captures new counts but leaves the flip where the earlier read put it; only
    // the quirk restarts it.
    EXPECT_EQ(ppu.v_latch_flip, 1);
    game_quirks.latch_quirk = 1;
    read(0x2137);
    EXPECT_EQ(ppu.v_latch_flip, 0);
}

TEST_F(CounterLatch, Stat77IsThePerGameByte) {
    EXPECT_EQ(read(0x213E), 0);
    game_quirks.stat77_value = 1;
    EXPECT_EQ(read(0x213E), 1);
}

using Mode7Product = PpuFixture;

TEST_F(Mode7Product, ProductOfMatrixAAndHighByteOfB) {
    struct Case {
        uint16_t a;
        uint8_t b_high;
        int32_t product;
    };
    // Both factors are signed: 0x8000 is -32768 and 0x80 is -128, so their product is +0x400000.
    // 0xFF as the high byte of B is -1, which simply negates A.
    const Case cases[] = {
        {0x0100, 0x02, 0x200}, {0xFFFF, 0x01, -1}, {0x8000, 0x80, 0x400000},
        {0x7FFF, 0x7F, 0x7FFF * 0x7F}, {0x1234, 0xFF, -0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        write(0x211B, c.a & 0xFF);
        write(0x211B, c.a >> 8);
        write(0x211C, 0x00);
        write(0x211C, c.b_high);
        uint32_t p = uint32_t(c.product);
        EXPECT_EQ(read(0x2134), uint8_t(p));
        EXPECT_EQ(read(0x2135), uint8_t(p >> 8));
        EXPECT_EQ(read(0x2136), uint8_t(p >> 16));
        // Writing 0x211C raises this flag, so finding it lowered shows that the reads bring the
        // product up to date.
        EXPECT_EQ(ppu.m7_product_stale, 0);
    }
}

TEST_F(Mode7Product, IgnoredWritesToTheReadRegisters) {
    write(0x2134, 0x55);
    write(0x213F, 0x55);
    EXPECT_EQ(register_file[0x2134], 0);
    EXPECT_EQ(register_file[0x213F], 0);
}

using WorkRamPort = PpuFixture;

TEST_F(WorkRamPort, AddressBytesAndStepWrapAfterSeventeenBits) {
    write(0x2181, 0xFE);
    write(0x2182, 0xFF);
    write(0x2183, 0xFF);  // only bit 0 counts
    EXPECT_EQ(ppu.wram_address, 0x1FFFEu);
    // Starting at 0x1FFFE, the three bytes land at 0x1FFFE, 0x1FFFF and 0x00000, leaving the
    // address at 1.
    write(0x2180, 0x11);
    write(0x2180, 0x22);
    write(0x2180, 0x33);
    EXPECT_EQ(memory.ram[0x1FFFE], 0x11);
    EXPECT_EQ(memory.ram[0x1FFFF], 0x22);
    EXPECT_EQ(memory.ram[0x00000], 0x33);
    EXPECT_EQ(ppu.wram_address, 1u);
    EXPECT_EQ(register_file[0x2183], 0xFF);
    EXPECT_EQ(register_file[0x2180], 0x33);
    write(0x2183, 0x00);
    // The address bytes may arrive in any order. This time they form 0x0FFFF, and the step after
    // the first read must carry into bit 16 to reach 0x10000.
    write(0x2182, 0xFF);
    write(0x2181, 0xFF);
    memory.ram[0xFFFF] = 0xA1;
    memory.ram[0x10000] = 0xA2;
    EXPECT_EQ(read(0x2180), 0xA1);
    EXPECT_EQ(read(0x2180), 0xA2);
    EXPECT_EQ(read(0x2181), 0xFF);  // the register file holds the written byte
}

class SoundPorts : public PpuFixture {
protected:
    uint8_t sound_ram[0x10000] = {};
    void SetUp() override {
        PpuFixture::SetUp();
        // The sound unit only borrows this array, which dies with the fixture, so TearDown takes
        // the pointer away again.
        spc.sound_ram = sound_ram;
    }
    void TearDown() override { spc.sound_ram = nullptr; }
};

TEST_F(SoundPorts, WritesReachSoundRamInputPortsThroughEveryMirror) {
    write(0x2140, 0x11);
    write(0x2145, 0x22);
    // Only the low two bits of the address choose the port: 0x217E & 3 is 2, which is sound RAM
    // 0xF6.
    write(0x217E, 0x33);
    write(0x217F, 0x44);
    EXPECT_EQ(sound_ram[0xF4], 0x11);
    EXPECT_EQ(sound_ram[0xF5], 0x22);
    EXPECT_EQ(sound_ram[0xF6], 0x33);
    EXPECT_EQ(sound_ram[0xF7], 0x44);
    EXPECT_EQ(register_file[0x2145], 0x22);
}

TEST_F(SoundPorts, ReadsWithSoundOnReturnTheOutputPorts) {
    settings.sound_mode = 1;
    for (int i = 0; i < 4; ++i) apu.output_ports[i] = uint8_t(0xC0 + i);
    EXPECT_EQ(read(0x2140), 0xC0);
    EXPECT_EQ(read(0x2143), 0xC3);
    EXPECT_EQ(read(0x2161), 0xC1);
    EXPECT_EQ(cpu.branch_skip, 0);
}

// Replays the generator to predict each made-up answer.
uint8_t expected_made_up(uint16_t address, uint8_t stored) {
    // Exactly one number is drawn per read, whichever branch follows, or the replay would drift
    // out of step.
    uint32_t r = next_sound_port_random();
    // Ports 0 and 1 have three outcomes. Bit 1 clear returns the stored byte; bit 1 set with bit 2
    // clear returns bits 3 to 10; both set return the port's constant. A draw of 6 on port 0
    // therefore gives 0xBB.
    if ((address & 3) < 2) {
        if (!(r & 2)) return stored;
        if (!(r & 4)) return uint8_t(r >> 3);
        return (address & 3) == 1 ? 0xAA : 0xBB;
    }
    return (r & 2) ? uint8_t(r >> 3) : stored;
}

TEST_F(SoundPorts, ReadsWithSoundOffAreMadeUpFromTheSeededGenerator) {
    write(0x2140, 0x5E);
    write(0x2142, 0x6E);
    const uint16_t ports[] = {0x2140, 0x2141, 0x2142, 0x2143};
    for (uint16_t port : ports) {
        SCOPED_TRACE(port);
        seed_sound_port_random(1234);
        uint8_t answers[64];
        // All answers are gathered before any prediction, because both sides draw from the same
        // generator and mixing them would change the sequence.
        for (uint8_t& a : answers) a = read(port);
        seed_sound_port_random(1234);
        for (uint8_t a : answers) EXPECT_EQ(a, expected_made_up(port, register_file[port]));
    }
    EXPECT_EQ(cpu.branch_skip, 1);
}

TEST_F(SoundPorts, PortZeroMixesStoredRandomAndBB) {
    write(0x2140, 0x5E);
    seed_sound_port_random(99);
    int stored = 0, bb = 0;
    for (int i = 0; i < 400; ++i) {
        uint8_t v = read(0x2140);
        stored += v == 0x5E;
        bb += v == 0xBB;
    }
    // Half the draws should return the stored byte and a quarter 0xBB, about 200 and 100 of 400.
    // The limits sit well below that, and the last one requires some other byte to appear.
    EXPECT_GT(stored, 100);
    EXPECT_GT(bb, 50);
    EXPECT_LT(stored + bb, 400);
}

TEST_F(SoundPorts, LineZeroQuirkAnswersRandomlyWithSoundOn) {
    settings.sound_mode = 1;
    apu.output_ports[0] = 0x77;
    apu.output_ports[1] = 0x77;
    game_quirks.sound_port_quirk = 1;
    cpu.v_counter = 0;
    seed_sound_port_random(7);
    uint8_t even = read(0x2140), odd = read(0x2141);
    seed_sound_port_random(7);
    // Each read makes its own draw: the even port takes the low byte of the first, the odd port
    // bits 8 to 15 of the second.
    EXPECT_EQ(even, uint8_t(next_sound_port_random()));
    EXPECT_EQ(odd, uint8_t(next_sound_port_random() >> 8));
    cpu.v_counter = 1;
    EXPECT_EQ(read(0x2140), 0x77);
    cpu.v_counter = 0;
    apu.output_ports[0] = 0x78;
    EXPECT_EQ(read(0x2144), 0x78);  // mirrors above $2143 are not affected
}

}  // namespace
