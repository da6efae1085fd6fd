// Self-written SA-1 cartridges run headless: each ROM runs one table of
// cases on the chip and leaves a pass byte per case in BW-RAM ($40:0000 + n)
// and a marker once every case has run.
#include <gtest/gtest.h>
#include <cstdio>
#include "frontend/frontend_state.h"
#include "tests/support/cart_images.h"
#include "tests/support/rom_runner.h"
#include "tests/support/test_paths.h"

namespace {

constexpr uint8_t PASSED = 0x01;
constexpr uint8_t DONE = 0xA5;
constexpr uint32_t DONE_MARK = 0xFF;

template <const char* Rom, int Frames>
class Sa1RomResults : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = new RunResult(run_rom(test_rom_path(Rom), Frames)); }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    static uint8_t bwram(uint32_t offset) { return run->sram.at(offset); }
    // Every case of the ROM's table passed, named for the failure message.
    static void expect_cases(const char* const* names, int count) {
        ASSERT_EQ(run->status, 0);
        ASSERT_GE(run->sram.size(), 0x100u);
        EXPECT_EQ(bwram(DONE_MARK), DONE) << "the table did not run to its end";
        for (int i = 0; i < count; ++i) EXPECT_EQ(bwram(i), PASSED) << "case " << i << ": " << names[i];
    }
    static inline RunResult* run = nullptr;
};

constexpr char ARITHMETIC_ROM[] = "sa1_arithmetic.sfc";
using Sa1ArithmeticRom = Sa1RomResults<ARITHMETIC_ROM, 4>;

TEST_F(Sa1ArithmeticRom, EveryCasePasses) {
    const char* const names[] = {
        "-32768 * -32768", "-1 * 1", "-32768 * 1", "3 * -2", "-7 / 2", "7 / 0", "-7 / 0", "-1 / 65535",
        "sum of one", "sum of two", "sum of three", "sum of four", "sum of five", "sum cleared midway",
        "sum goes on", "multiply again",
    };
    expect_cases(names, 16);
}

// Leaving the run with automatic saving writes BW-RAM, filled by the SA-1,
// into the game's battery-RAM file.
TEST(Sa1BatteryRam, WhatTheSa1WroteReachesTheFile) {
    ScratchFolder folder;
    const std::string saved_sram_dir = sram_dir;
    std::snprintf(sram_dir, sizeof sram_dir, "%s/sram", folder.path().c_str());
    RunnerOptions options = test_run_options();
    options.option_bytes.push_back({0x2B, 1});  // "Saving SRAM: Automatic"
    const RunResult run = run_rom(test_rom_path(ARITHMETIC_ROM), 4, options);
    const Bytes file = read_file(folder.path() + "/sram/sa1_arithmetic.srm");
    std::snprintf(sram_dir, sizeof sram_dir, "%s", saved_sram_dir.c_str());
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(file.size(), 0x8000u);
    EXPECT_EQ(file[DONE_MARK], DONE);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(file[i], PASSED) << i;
}

constexpr char DMA_ROM[] = "sa1_dma.sfc";
using Sa1DmaRom = Sa1RomResults<DMA_ROM, 4>;

TEST_F(Sa1DmaRom, EveryCasePasses) {
    const char* const names[] = {
        "ROM to I-RAM", "ROM to BW-RAM", "BW-RAM to I-RAM", "overlapping I-RAM move", "1 KB length moves nothing",
        "done flag raises the SA-1's IRQ",
    };
    expect_cases(names, 6);
}

constexpr char CONVERSION_ROM[] = "sa1_conversion.sfc";
using Sa1ConversionRom = Sa1RomResults<CONVERSION_ROM, 4>;

TEST_F(Sa1ConversionRom, EveryCasePasses) {
    const char* const names[] = {
        "conversion 2, first character", "conversion 2, the next four writes 64 bytes on",
        "conversion 1 at 2 bpp", "conversion 1 at 4 bpp", "conversion 1 at 8 bpp",
    };
    expect_cases(names, 5);
}

constexpr char BIT_READER_ROM[] = "sa1_bit_reader.sfc";
using Sa1BitReaderRom = Sa1RomResults<BIT_READER_ROM, 4>;

TEST_F(Sa1BitReaderRom, EveryCasePasses) {
    const char* const names[] = {
        "fixed width 0 is 16", "fixed width 4", "fixed width 12", "automatic width 5", "automatic width 0 is 16",
    };
    expect_cases(names, 5);
}

constexpr char HANDSHAKE_ROM[] = "sa1_handshake.sfc";
using Sa1HandshakeRom = Sa1RomResults<HANDSHAKE_ROM, 8>;

TEST_F(Sa1HandshakeRom, EveryCasePasses) {
    const char* const names[] = {
        "release from reset", "IRQ to the SA-1 ends its WAI", "SA-1 IRQ to the main processor and acknowledge",
        "IRQ vector from $220E", "NMI vector from $220C", "message while masked, delivered by $220A",
    };
    expect_cases(names, 6);
}

// The records of both processors: registers, P, DB, S and the scratch.
constexpr char DIFFERENTIAL_ROM[] = "sa1_differential.sfc";
using Sa1DifferentialRom = Sa1RomResults<DIFFERENTIAL_ROM, 4>;

constexpr uint32_t MAIN_RECORDS = 0x1000, SA1_RECORDS = 0x11000, RECORD_SIZE = 32;
const char* const SNIPPETS[] = {
    "ADC binary 8", "ADC binary 16", "SBC binary 8", "SBC binary 16", "ADC decimal 8", "ADC decimal 16",
    "SBC decimal 8", "SBC decimal 16", "shifts with carry", "BIT/TSB/TRB", "XBA", "REP/SEP/XCE widths",
    "PEA/PEI/PER", "MVN", "MVP",
};

TEST_F(Sa1DifferentialRom, BothProcessorsLeaveTheSameRecords) {
    ASSERT_EQ(run->status, 0);
    ASSERT_EQ(run->sram.size(), 0x20000u);
    ASSERT_EQ(bwram(DONE_MARK), DONE) << "the SA-1 did not finish";
    for (uint32_t n = 0; n < sizeof SNIPPETS / sizeof SNIPPETS[0]; ++n) {
        for (uint32_t i = 0; i < RECORD_SIZE; ++i) {
            EXPECT_EQ(bwram(SA1_RECORDS + n * RECORD_SIZE + i), bwram(MAIN_RECORDS + n * RECORD_SIZE + i))
                << SNIPPETS[n] << ", byte " << i;
        }
    }
}

TEST_F(Sa1DifferentialRom, RecordsHoldTheResults) {
    auto word = [](uint32_t n, uint32_t offset) {
        const uint32_t at = MAIN_RECORDS + n * RECORD_SIZE + offset;
        return static_cast<uint16_t>(bwram(at) | bwram(at + 1) << 8);
    };
    EXPECT_EQ(word(0, 10) & 0xFF, 0x80);  // scratch byte 0 of ADC binary 8: $7F + 1
    EXPECT_EQ(word(4, 10) & 0xFF, 0x04);  // $58 + $46 in decimal: $104
    EXPECT_EQ(word(5, 10), 0x2001);   // $1999 + 1 + carry in decimal
    EXPECT_EQ(word(11, 10), 0x0034);  // X after SEP #$10 lost its high byte
    EXPECT_EQ(word(11, 12), 0x0078);
    EXPECT_EQ(word(12, 12), 0x1234);  // PEI of the scratch word at $04
    EXPECT_EQ(word(12, 18), 0xBEEF);  // PEA
    EXPECT_EQ(word(13, 10), 0xB2A1);  // MVN moved four bytes
    EXPECT_EQ(word(13, 12), 0xD4C3);
}

}  // namespace
