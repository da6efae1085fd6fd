// The SuperFX register window: starting and stopping, the interrupt and its
// acknowledge, the bank masks, VCR, the program-bank check and the cache
// window, and the bank tables' bounds.
#include <gtest/gtest.h>
#include "coproc/superfx/fx_state.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "tests/support/superfx_machine.h"

namespace {

constexpr uint16_t PROGRAM = 0x0100;

TEST(SuperFxRegisters, StopRaisesTheInterruptAndReading3031AcknowledgesItOnce) {
    SuperFxMachine m;
    m.poke(PROGRAM, {0x00, 0x01});
    m.start(PROGRAM);
    EXPECT_EQ(cpu.irq_sources & IRQ_SOURCE_SUPERFX, IRQ_SOURCE_SUPERFX);
    EXPECT_NE(cpu.cpu_flags & CPU_FLAG_IRQ, 0u);
    EXPECT_EQ(m.read(0x3031) & 0x80, 0x80);
    EXPECT_EQ(cpu.irq_sources & IRQ_SOURCE_SUPERFX, 0);
    EXPECT_EQ(cpu.cpu_flags & CPU_FLAG_IRQ, 0u);
    EXPECT_EQ(m.read(0x3031) & 0x80, 0);
}

TEST(SuperFxRegisters, CfgrBit7StopsWithoutTheInterrupt) {
    SuperFxMachine m;
    m.write(0x3037, 0x80);
    m.poke(PROGRAM, {0x3D, 0x4E, 0x00, 0x01});  // CMODE from R0, then STOP
    m.set_reg(0, 0x1F);
    m.start(PROGRAM);
    EXPECT_EQ(m.sfr() & (SFR_GO | SFR_IRQ), 0);
    EXPECT_EQ(cpu.irq_sources, 0);
    EXPECT_EQ(fx.por, 0) << "STOP clears POR";
    EXPECT_EQ(fx.pipe, 0x01);
}

TEST(SuperFxRegisters, BankRegistersAreMaskedAndVcrIgnoresWrites) {
    SuperFxMachine m;
    m.write(0x3034, 0xFF);
    m.write(0x3036, 0xFF);
    m.write(0x303B, 0x55);
    m.write(0x3100, 0x66);  // cache RAM: plain storage
    EXPECT_EQ(m.read(0x3034), 0x7F);
    EXPECT_EQ(m.read(0x3036), 0x7F);
    EXPECT_EQ(m.read(0x303B), 0);
    EXPECT_EQ(m.read(0x3100), 0x66);
}

TEST(SuperFxRegisters, ReadingSfrMakesThePollingInstructionTheIdleCandidate) {
    SuperFxMachine m;
    uint8_t code[4] = {};
    cpu.opcode_start = code + 1;
    cpu.wait_address = nullptr;
    m.read(0x3030);
    EXPECT_EQ(cpu.wait_address, code + 1);
}

TEST(SuperFxRegisters, WithoutTheChipWritesAreDroppedAndReadsGive30) {
    SuperFxMachine m;
    settings.has_superfx = 0;
    m.write(0x3000, 0x12);
    EXPECT_EQ(m.io[0x3000], 0);
    EXPECT_EQ(m.read(0x3000), 0x30);
    settings.has_superfx = 1;
}

TEST(SuperFxRegisters, AStartWithoutRonAndRanWaitsForALineThatHasThem) {
    SuperFxMachine m;
    m.write(0x303A, 0x08);
    m.poke(PROGRAM, {0xD1, 0x00, 0x01});
    m.start(PROGRAM);
    EXPECT_NE(m.sfr() & SFR_GO, 0);
    EXPECT_EQ(m.reg(1), 0);
    run_superfx_step();
    EXPECT_EQ(m.reg(1), 0);
    m.write(0x303A, 0x18);
    run_superfx_step();
    EXPECT_EQ(m.reg(1), 1);
    EXPECT_EQ(m.sfr() & SFR_GO, 0);
}

// PBR $20 with R15 $1000 is refused unless a CACHE set CBR to $1000 and GO
// has not been cleared by the main processor since.
TEST(SuperFxRegisters, ProgramBankCheckHonoursTheCacheWindow) {
    SuperFxMachine m(32);
    m.write(0x3034, 0x20);
    const uint32_t lorom_bank_20 = 0x200000 + 0x20 * 0x10000;
    m.rom[lorom_bank_20 + 0x1000] = 0xD1;
    m.rom[lorom_bank_20 + 0x1001] = 0x00;
    m.start(0x1000);
    EXPECT_EQ(m.sfr() & SFR_GO, 0);
    EXPECT_EQ(m.reg(1), 0);
    EXPECT_EQ(m.reg(15), 0x1000) << "nothing ran";

    // CACHE at $40:0FFF sets CBR to $1000 (R15 points past it), then STOP.
    m.write(0x3034, 0x40);
    m.poke(0x0FFF, {0x02, 0x00, 0x01});
    m.start(0x0FFF);
    EXPECT_EQ(m.read(0x303E) | m.read(0x303F) << 8, 0x1000);
    m.write(0x3034, 0x20);
    m.start(0x1000);
    EXPECT_EQ(m.reg(1), 1);

    m.write(0x303A, 0x08);  // without RON, setting GO runs nothing
    m.write(0x3030, SFR_GO);
    m.write(0x3030, 0);  // the main processor clears GO: the window ends
    m.write(0x303A, 0x18);
    m.start(0x1000);
    EXPECT_EQ(m.sfr() & SFR_GO, 0);
    EXPECT_EQ(m.reg(1), 1);
    EXPECT_EQ(m.reg(15), 0x1000) << "nothing ran";
}

TEST(SuperFxRegisters, ForbiddenProgramBanks) {
    for (const uint8_t bank : {0x00, 0x3F, 0x60, 0x6F, 0x74, 0x7F}) {
        SCOPED_TRACE(int(bank));
        SuperFxMachine m;
        m.write(0x3034, bank);
        m.start(0x0100);
        EXPECT_EQ(m.sfr() & SFR_GO, 0);
        EXPECT_EQ(m.reg(15), 0x0100);
    }
}

// The chip's RAM is the battery RAM: a slice that stores marks it changed,
// so the indicator and the saves see it.
TEST(SuperFxRegisters, AStoringSliceMarksTheBatteryRamChanged) {
    SuperFxMachine m;
    m.poke(PROGRAM, {0xD1, 0x00, 0x01});
    cpu.sram_modified = 0;
    m.start(PROGRAM);
    EXPECT_EQ(cpu.sram_modified, 0);
    m.poke(PROGRAM, {0x31, 0x00, 0x01});  // STW (R1)
    m.start(PROGRAM);
    EXPECT_EQ(cpu.sram_modified, 1);
    cpu.sram_modified = 0;
    m.poke(PROGRAM, {0xA0, 0x01, 0x4E, 0x4C, 0x00, 0x01});  // IBT R0, #1; COLOR; PLOT
    m.start(PROGRAM);
    EXPECT_EQ(cpu.sram_modified, 1);
}

TEST(SuperFxBanks, ImageUnder32KbIsOnePage) {
    SuperFxMachine m(0);
    EXPECT_EQ(fx.rom_banks, 1u);
    EXPECT_EQ(fx.rom_bank_table[0x00], m.rom.data() + 0x200000);
    EXPECT_EQ(fx.rom_bank_table[0x3F], m.rom.data() + 0x210000);
    EXPECT_EQ(fx.rom_bank_table[0x41], m.rom.data() + 0x10000);
}

// Every bank window, with its 64 KB, stays inside the 6 MB image buffer, and
// banks $70-$73 show RAM.
TEST(SuperFxBanks, WindowsStayInsideTheBuffers) {
    for (const uint32_t banks : {1u, 2u, 5u, 32u, 64u, 200u}) {
        SCOPED_TRACE(banks);
        SuperFxMachine m(banks);
        EXPECT_LE(fx.rom_banks, 32u);
        for (uint32_t n = 0; n < 128; ++n) {
            const uint8_t* p = fx.rom_bank_table[n];
            if (n >= 0x70 && n <= 0x73) {
                EXPECT_EQ(p, m.ram.data());
                continue;
            }
            EXPECT_GE(p, m.rom.data());
            EXPECT_LE(p + 0x10000, m.rom.data() + m.rom.size());
        }
    }
}

}  // namespace
