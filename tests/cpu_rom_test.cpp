// The processor through the real memory map: a self-written LoROM test ROM
// runs headless and leaves its results in work RAM.
#include <gtest/gtest.h>
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

// One headless run per ROM, shared by the tests of its suite.
template <const char* Rom, int Frames>
class RomResults : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Each instantiation of the template has its own
    // static run, so the two ROMs never share a result, and tests must treat it as read-only.
    static void SetUpTestSuite() { run = new RunResult(run_rom(test_rom_path(Rom), Frames)); }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    // The mask folds banks $7E and $7F onto the 128 KB of work RAM: $7E0300 and $0300 both give
    // offset $0300, while $7F0000 gives $10000. at() throws if the dump is shorter than that.
    static uint8_t byte(uint32_t address) { return run->ram.at(address & 0x1FFFF); }
    // Low byte first, as the 65c816 stores words.
    static uint16_t word(uint32_t address) { return static_cast<uint16_t>(byte(address) | byte(address + 1) << 8); }
    static inline RunResult* run = nullptr;
};

// Named arrays, because a string literal cannot be a template argument.
constexpr char SELFTEST_ROM[] = "cpu_selftest.sfc";
constexpr char BATTERY_RAM_ROM[] = "cpu_battery_ram.sfc";
using CpuSelfTest = RomResults<SELFTEST_ROM, 20>;
using CpuBatteryRam = RomResults<BATTERY_RAM_ROM, 10>;

TEST_F(CpuSelfTest, RanToTheEnd) {
    ASSERT_EQ(run->status, 0);
    EXPECT_EQ(byte(0x0100), 0xA5);
}

TEST_F(CpuSelfTest, DecimalArithmetic) {
    EXPECT_EQ(byte(0x0200), 0x43);
    EXPECT_EQ(byte(0x0201), 0x09);
    EXPECT_EQ(byte(0x0202), 0x01);
    EXPECT_EQ(word(0x0203), 0x0000);
    EXPECT_EQ(word(0x0205), 0x0001);
    EXPECT_EQ(word(0x0207), 0x0999);
}

// 5050 is 0x13BA, so both bytes of the word have to be right.
TEST_F(CpuSelfTest, CountingLoop) { EXPECT_EQ(word(0x0210), 5050); }

TEST_F(CpuSelfTest, CallsAndFarCalls) {
    EXPECT_EQ(byte(0x0220), 3);
    EXPECT_EQ(byte(0x0221), 0x5A);
    EXPECT_EQ(byte(0x0222), 0x5A);
}

TEST_F(CpuSelfTest, BlockMoveIntoWorkRam) {
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(byte(0x7E0300 + i), 0x10 + i) << i;
    EXPECT_EQ(byte(0x7E0310), 0x55);  // reset fill: exactly 16 bytes moved
}

TEST_F(CpuSelfTest, IndirectForms) {
    EXPECT_EQ(byte(0x0230), 0x13);
    EXPECT_EQ(byte(0x0231), 0x13);
    EXPECT_EQ(byte(0x0232), 0x10);
    EXPECT_EQ(byte(0x0233), 0x14);
}

TEST_F(CpuSelfTest, StackInstructions) {
    EXPECT_EQ(word(0x0240), 0xBEEF);
    EXPECT_GE(word(0x0242), 0x8000);
    EXPECT_EQ(word(0x0244), 0x1357);
    // Compared with each other rather than with a constant, so the check does not depend on the
    // value itself.
    EXPECT_EQ(word(0x0246), word(0x0248));
}

TEST_F(CpuSelfTest, BrkAndCopThroughNativeVectors) { EXPECT_EQ(byte(0x0250), 0xBD); }

TEST_F(CpuSelfTest, EmulationModePushLeavesPageOne) { EXPECT_EQ(byte(0x0262), 0xFF); }

TEST_F(CpuSelfTest, NmiPacedWaitCountsFrames) {
    const uint16_t count = word(0x0102);
    // The run lasts 20 frames; the lower bound leaves room for three that go uncounted.
    EXPECT_GE(count, 17);
    EXPECT_LE(count, 20);
}

TEST_F(CpuBatteryRam, StoresLandUnderTheMask) {
    ASSERT_EQ(run->status, 0);
    EXPECT_EQ(byte(0x0100), 0xA5);
    // An ASSERT, because the indexing below is unchecked and reaches up to 0x1FFF.
    ASSERT_EQ(run->sram.size(), 0x2000u);
    EXPECT_EQ(run->sram[0x0000], 0x66);
    EXPECT_EQ(run->sram[0x0001], 0x22);
    EXPECT_EQ(run->sram[0x0002], 0x33);
    EXPECT_EQ(run->sram[0x0003], 0x44);
    EXPECT_EQ(run->sram[0x0004], 0x77);
    EXPECT_EQ(run->sram[0x1FFF], 0x55);
}

TEST_F(CpuBatteryRam, ReadsComeBackThroughTheSameMask) {
    // The first three values are those the previous test finds at save RAM offsets 0, 2 and 4,
    // here as the ROM itself read them back into work RAM.
    EXPECT_EQ(byte(0x0202), 0x66);
    EXPECT_EQ(byte(0x0203), 0x33);
    EXPECT_EQ(byte(0x0204), 0x77);
    EXPECT_EQ(byte(0x0205), 0x55);  // work RAM fill
}

TEST_F(CpuBatteryRam, TimerIrqsEndWaiOncePerFrame) {
    // Two separate counters, each allowed to miss at most two of the ten frames.
    EXPECT_GE(word(0x0110), 8);
    EXPECT_LE(word(0x0110), 10);
    EXPECT_GE(word(0x0112), 8);
    EXPECT_LE(word(0x0112), 10);
}

}  // namespace
