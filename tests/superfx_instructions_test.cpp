// SuperFX instructions: programs run through the register window from fresh
// registers, with the registers, flags and RAM they must leave.
#include <gtest/gtest.h>
#include <vector>
#include "coproc/superfx/fx_state.h"
#include "core/core_settings.h"
#include "tests/support/superfx_machine.h"

namespace {

constexpr uint16_t Z = SFR_Z, CY = SFR_CY, S = SFR_S, OV = SFR_OV;
constexpr uint16_t PROGRAM = 0x0100;

// Offsets count from the start of the ROM image, where bank $40 begins: 0x108 is $40:0108 and
// 0x10200 is $41:0200.
struct Patch {
    uint32_t offset;
    std::vector<uint8_t> bytes;
};

// One row of the table: the state before the run and what must hold after it. Registers and RAM
// bytes not listed in the expectations are not compared, while all four arithmetic flags are.
struct ProgramCase {
    // Also becomes the test's name in GoogleTest, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    // The bytes 0x3D, 0x3E and 0x3F are prefixes that select another form of the next opcode. With
    // 0x61, for instance, 0x3D subtracts with borrow, 0x3E subtracts the constant 1 and 0x3F only
    // compares.
    std::vector<uint8_t> program;  // at $40:0100; STOP is appended
    std::vector<std::pair<uint32_t, uint16_t>> regs;
    uint16_t flags;  // SFR's Z, CY, S and OV before the run
    std::vector<std::pair<uint32_t, uint16_t>> expect_regs;
    uint16_t expect_flags;
    std::vector<std::pair<uint32_t, uint8_t>> ram = {};
    std::vector<std::pair<uint32_t, uint8_t>> expect_ram = {};
    // Holds code that jumps land on, or data for the ROM buffer. In JmpIsDelayed the 0xD1 behind
    // the jump is already in the pipe and still runs, 0xD2 is skipped, and the patch at 0x108
    // supplies INC R3 and its own STOP.
    std::vector<Patch> rom = {};
};

// Carry after a subtraction means no borrow, so SBC with carry clear gives 5 - 3 - 1 = 1. MERGE
// sets Z from the high nibbles, hence Z with the non-zero result 0x1234. LMULT of 0xC000 and 3
// gives 0xFFFF4000; the low word goes to R4 first, so with R4 as destination the high word
// replaces it. In both LMULT rows the carry equals bit 15 of R4's final value. In the last row
// ROMB changes the bank but the buffer keeps 0x22; only the DEC of R14 fetches 0x77.
const ProgramCase PROGRAM_CASES[] = {
    {"AddOf8000WrapsToZero", {0x50}, {{0, 0x8000}}, 0, {{0, 0}}, Z | CY | OV},
    {"SubToFFFF", {0x61}, {{0, 0}, {1, 1}}, 0, {{0, 0xFFFF}}, S},
    {"Div2OfFFFFIsZero", {0x3D, 0x96}, {{0, 0xFFFF}}, 0, {{0, 0}}, Z | CY},
    {"AsrOfFFFFStays", {0x96}, {{0, 0xFFFF}}, 0, {{0, 0xFFFF}}, S | CY},
    {"MergeTestsBytePairs", {0x70}, {{7, 0x1200}, {8, 0x3400}}, 0, {{0, 0x1234}}, Z | CY},
    {"LdwAtAnOddAddressTakesTheHighByteBelow", {0x41}, {{1, 0x0101}}, 0, {{0, 0xABCD}}, 0,
     {{0x100, 0xAB}, {0x101, 0xCD}}},
    {"LmultIntoR4KeepsTheHighWordWithCarryFromBit31", {0x14, 0x3D, 0x9F}, {{0, 0xC000}, {6, 3}}, 0,
     {{4, 0xFFFF}, {0, 0xC000}}, S | CY},
    {"LmultIntoR0LeavesTheLowWordInR4", {0x3D, 0x9F}, {{0, 0xC000}, {6, 3}}, 0, {{4, 0x4000}, {0, 0xFFFF}}, S},
    {"Alt2ThenAlt1ThenAddIsAdcImmediate", {0x3E, 0x3D, 0x51}, {{0, 5}, {1, 0x100}}, CY, {{0, 7}}, 0},
    {"BranchByZeroRunsTheNextByteTwice", {0x05, 0x00, 0xD1}, {}, 0, {{1, 2}}, 0},
    {"IwtR15JumpsAfterOneMoreInstruction", {0xFF, 0x08, 0x01, 0xD1, 0xD2, 0x00}, {}, 0, {{1, 1}, {2, 0}, {3, 1}}, 0,
     {}, {}, {{0x108, {0xD3, 0x00, 0x01}}}},
    {"IbtR15JumpsToTheOffsetSignExtended", {0xAF, 0xF0, 0xD1, 0xD2, 0x00}, {}, 0, {{1, 1}, {2, 0}, {3, 1}}, 0, {},
     {}, {{0xFFF0, {0xD3, 0x00, 0x01}}}},
    {"WithThenAddWritesTheWithRegister", {0x23, 0x54}, {{0, 0x77}, {3, 5}, {4, 6}}, 0, {{3, 11}, {0, 0x77}}, 0},
    {"WithThenToIsMove", {0x23, 0x15}, {{3, 0x1234}}, Z | CY, {{5, 0x1234}, {3, 0x1234}}, Z | CY},
    {"WithThenFromIsMovesWithOverflowFromBit7", {0x23, 0xB6}, {{6, 0x0080}}, CY, {{3, 0x0080}}, CY | OV},
    {"Alt1ThenToKeepsAlt1", {0x3D, 0x12, 0x53}, {{0, 1}, {3, 2}}, CY, {{2, 4}, {0, 1}}, 0},
    {"LsrClearsSign", {0x03}, {{0, 0x8001}}, S, {{0, 0x4000}}, CY},
    {"RolTakesTheCarryIn", {0x04}, {{0, 0x8000}}, CY, {{0, 0x0001}}, CY},
    {"RorTakesTheCarryIn", {0x97}, {{0, 0x0001}}, CY, {{0, 0x8000}}, S | CY},
    {"SexExtendsBit7", {0x95}, {{0, 0x0080}}, 0, {{0, 0xFF80}}, S},
    {"MultIsSigned", {0x81}, {{0, 0x00FF}, {1, 0x0002}}, 0, {{0, 0xFFFE}}, S},
    {"UmultIsUnsigned", {0x3D, 0x81}, {{0, 0x00FF}, {1, 0x0002}}, 0, {{0, 0x01FE}}, 0},
    {"MultImmediateIsSigned", {0x3E, 0x83}, {{0, 0x00FE}}, 0, {{0, 0xFFFA}}, S},
    {"UmultImmediateIsUnsigned", {0x3F, 0x83}, {{0, 0x00FE}}, 0, {{0, 0x02FA}}, 0},
    {"LobTakesSignFromBit7", {0x9E}, {{0, 0x1280}}, 0, {{0, 0x0080}}, S},
    {"HibTakesSignFromBit7", {0xC0}, {{0, 0x8012}}, 0, {{0, 0x0080}}, S},
    {"SwapExchangesBytes", {0x4D}, {{0, 0x1280}}, 0, {{0, 0x8012}}, S},
    {"NotInverts", {0x4F}, {{0, 0x00FF}}, 0, {{0, 0xFF00}}, S},
    {"AndRegister", {0x71}, {{0, 0xF0F0}, {1, 0x0FF0}}, 0, {{0, 0x00F0}}, 0},
    {"BicImmediate", {0x3F, 0x7F}, {{0, 0x00FF}}, 0, {{0, 0x00F0}}, 0},
    {"OrImmediate", {0x3E, 0xC5}, {{0, 0x0F00}}, 0, {{0, 0x0F05}}, 0},
    {"XorRegisterToZero", {0x3D, 0xC2}, {{0, 0xFFFF}, {2, 0xFFFF}}, 0, {{0, 0}}, Z},
    {"SbcTakesTheBorrow", {0x3D, 0x61}, {{0, 5}, {1, 3}}, 0, {{0, 1}}, CY},
    {"CmpStoresNothing", {0x3F, 0x61}, {{0, 3}, {1, 3}}, 0, {{0, 3}}, Z | CY},
    {"SubImmediateOverflows", {0x3E, 0x61}, {{0, 0x8000}}, 0, {{0, 0x7FFF}}, CY | OV},
    {"AdcCarriesOut", {0x3D, 0x51}, {{0, 0xFFFF}, {1, 0}}, CY, {{0, 0}}, Z | CY},
    {"FmultTakesTheHighWordAndCarryFromBit15", {0x9F}, {{0, 0x0001}, {6, 0x8000}}, 0, {{0, 0xFFFF}}, S | CY},
    {"IncWrapsToZero", {0xD0}, {{0, 0xFFFF}}, 0, {{0, 0}}, Z},
    {"DecBelowZero", {0xE5}, {{5, 0}}, 0, {{5, 0xFFFF}}, S},
    {"LoopRunsItsDelayByteEachPass", {0xD1, 0x3C, 0xD2}, {{12, 3}, {13, PROGRAM}}, 0, {{1, 3}, {2, 3}, {12, 0}}, 0},
    {"LinkPointsPastTheJump", {0x93}, {}, 0, {{11, PROGRAM + 4}}, 0},
    {"JmpIsDelayed", {0x98, 0xD1, 0xD2, 0x00}, {{8, 0x0108}}, 0, {{1, 1}, {2, 0}, {3, 1}}, 0, {}, {},
     {{0x108, {0xD3, 0x00, 0x01}}}},
    {"LjmpChangesTheBankAtOnce", {0x3D, 0x98, 0xD1, 0xD2, 0x00}, {{8, 0x0041}, {0, 0x0200}}, 0,
     {{1, 1}, {2, 0}, {3, 1}}, 0, {}, {}, {{0x10200, {0xD3, 0x00, 0x01}}}},
    {"IbtSignExtends", {0xA1, 0x80}, {}, Z, {{1, 0xFF80}}, Z},
    {"IwtLoadsAWord", {0xF2, 0x34, 0x12}, {}, 0, {{2, 0x1234}}, 0},
    {"LmsReadsAtTwiceTheOffset", {0x3D, 0xA3, 0x10}, {}, 0, {{3, 0x1234}}, 0, {{0x20, 0x34}, {0x21, 0x12}}},
    {"SmsWritesAtTwiceTheOffset", {0x3E, 0xA3, 0x10}, {{3, 0xBEEF}}, 0, {{3, 0xBEEF}}, 0, {},
     {{0x20, 0xEF}, {0x21, 0xBE}}},
    {"LmAtAnOddAddress", {0x3D, 0xF4, 0x01, 0x03}, {}, 0, {{4, 0x1234}}, 0, {{0x300, 0x12}, {0x301, 0x34}}},
    {"SmWritesAWord", {0x3E, 0xF5, 0x00, 0x04}, {{5, 0xABCD}}, 0, {}, 0, {}, {{0x400, 0xCD}, {0x401, 0xAB}}},
    {"SbkStoresBackWhereTheLastStoreWent", {0x31, 0xB2, 0x90}, {{0, 0x1111}, {1, 0x0500}, {2, 0x3344}}, 0, {}, 0,
     {}, {{0x500, 0x44}, {0x501, 0x33}}},
    {"StbStoresTheLowByte", {0x3D, 0x31}, {{0, 0x1234}, {1, 0x0600}}, 0, {}, 0, {},
     {{0x600, 0x34}, {0x601, 0x00}}},
    {"LdbZeroExtends", {0x3D, 0x41}, {{1, 0x0700}}, 0, {{0, 0x00FF}}, 0, {{0x700, 0xFF}}},
    {"GetbFamilyReadsTheRomBuffer",
     {0xFE, 0x10, 0x00, 0xEF, 0x11, 0x3F, 0xEF, 0x12, 0x3D, 0xEF, 0x13, 0x3E, 0xEF},
     {},
     0,
     {{0, 0x0085}, {1, 0xFF85}, {2, 0x8585}, {3, 0x0085}},
     0,
     {},
     {},
     {{0x200010, {0x85}}}},
    {"IncR14RefillsAndRombDoesNot",
     {0xDE, 0xEF, 0xA1, 0x40, 0xB1, 0x3F, 0xDF, 0x12, 0xEF, 0xEE, 0x13, 0xEF},
     {{14, 0x0010}},
     0,
     {{0, 0x22}, {2, 0x22}, {3, 0x77}},
     0,
     {},
     {},
     {{0x200010, {0x11, 0x22}}, {0x10, {0x77}}}},
};

class SuperFxProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(SuperFxProgram, LeavesItsRegistersFlagsAndRam) {
    const ProgramCase& c = GetParam();
    SuperFxMachine m;
    std::vector<uint8_t> program = c.program;
    // STOP is followed by two NOPs, so the byte fetched behind it is a harmless one.
    program.insert(program.end(), {0x00, 0x01, 0x01});
    for (size_t i = 0; i < program.size(); ++i) m.rom[PROGRAM + i] = program[i];
    // Patches must go in after the program. In the IWT R15 row the program with its ending fills
    // 0x0100 to 0x0108, and the patch has to replace that last NOP with the INC R3 the jump lands
    // on.
    for (const Patch& p : c.rom)
        for (size_t i = 0; i < p.bytes.size(); ++i) m.rom[p.offset + i] = p.bytes[i];
    for (const auto& r : c.ram) m.ram[r.first] = r.second;
    for (const auto& r : c.regs) m.set_reg(r.first, r.second);
    // The flags sit in the low byte of SFR, together with GO. The rows leave GO clear, so this
    // write sets the flags without starting anything; registers and flags must be in place before
    // start runs the program.
    m.write(0x3030, static_cast<uint8_t>(c.flags));
    m.start(PROGRAM);
    EXPECT_EQ(m.sfr() & SFR_GO, 0) << "the program stops";
    for (const auto& r : c.expect_regs) EXPECT_EQ(m.reg(r.first), r.second) << "R" << r.first;
    EXPECT_EQ(m.sfr() & SFR_ARITHMETIC, c.expect_flags);
    for (const auto& r : c.expect_ram) EXPECT_EQ(m.ram[r.first], r.second) << "RAM " << r.first;
}

INSTANTIATE_TEST_SUITE_P(Table, SuperFxProgram, ::testing::ValuesIn(PROGRAM_CASES),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

struct BranchCase {
    uint8_t opcode;
    uint16_t flags;
    bool taken;
};

// Each branch skips one INC when taken; the byte after the offset runs anyway.
TEST(SuperFxBranches, EachConditionAgainstTheFlags) {
    // Opcodes 0x06 and 0x07 compare S with OV: S alone fails 0x06, while S and OV together pass
    // it. The other conditions each test one flag, and 0x05 tests none.
    const BranchCase cases[] = {
        {0x05, 0, true},      {0x06, 0, true},      {0x06, S, false},     {0x06, S | OV, true},
        {0x07, OV, true},     {0x07, 0, false},     {0x08, 0, true},      {0x08, Z, false},
        {0x09, Z, true},      {0x09, 0, false},     {0x0A, 0, true},      {0x0A, S, false},
        {0x0B, S, true},      {0x0B, 0, false},     {0x0C, 0, true},      {0x0C, CY, false},
        {0x0D, CY, true},     {0x0D, 0, false},     {0x0E, 0, true},      {0x0E, OV, false},
        {0x0F, OV, true},     {0x0F, 0, false},
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "opcode " << int(c.opcode) << " flags " << c.flags);
        SuperFxMachine m;
        // The offset counts from the byte after it: 0x0102 + 2 = 0x0104, the INC R3. The INC R1 at
        // 0x0102 is in the pipe and runs either way, so only R2 tells whether the branch was
        // taken.
        m.poke(PROGRAM, {c.opcode, 0x02, 0xD1, 0xD2, 0xD3, 0x00, 0x01});
        m.write(0x3030, static_cast<uint8_t>(c.flags));
        m.start(PROGRAM);
        EXPECT_EQ(m.reg(1), 1);
        EXPECT_EQ(m.reg(2), c.taken ? 0 : 1);
        EXPECT_EQ(m.reg(3), 1);
    }
}

// INC R1 / BRA -3 / NOP from a fresh start: the budget counts the NOP in
// pipe and the delay byte.
TEST(SuperFxSlices, TimedSlicesCountEveryInstruction) {
    for (const bool fast : {false, true}) {
        SuperFxMachine m;
        settings.superfx_slice_limit = 1;
        m.write(0x3039, fast ? 1 : 0);
        m.poke(PROGRAM, {0xD1, 0x05, 0xFD, 0x01});
        m.start(PROGRAM);
        // After the NOP in pipe, one pass is INC, BRA and NOP. The 117th INC is instruction 1 +
        // 116 * 3 + 1 = 350 and the 233rd is instruction 698, so the fast clock setting gives
        // about twice the budget.
        EXPECT_EQ(m.reg(1), fast ? 233 : 117);
        EXPECT_NE(m.sfr() & SFR_GO, 0) << "still running, to continue at the next line";
    }
}

TEST(SuperFxSlices, TheNextLineContinuesWherePipeAndPrefixLeftOff) {
    SuperFxMachine m;
    settings.superfx_slice_limit = 1;
    m.poke(PROGRAM, {0xD1, 0x05, 0xFD, 0x01});
    m.start(PROGRAM);
    run_superfx_step();
    // The second slice adds 116, not 117: the first ended right after an INC, so this one begins
    // with the BRA waiting in the pipe. Starting the program over would give a different count.
    EXPECT_EQ(m.reg(1), 233);
}

TEST(SuperFxSlices, TheScrollQuirkTitlesRunToStop) {
    SuperFxMachine m;
    settings.superfx_slice_limit = 1;
    settings.superfx_scroll_quirk = 1;
    // R2 is loaded with 0x03E8 = 1000 and the loop takes four instructions a pass, some 4000 in
    // all. That is far beyond one timed slice, so GO being clear after a single start shows that
    // the slice limit was not applied.
    m.poke(PROGRAM, {0xA1, 0x00, 0xF2, 0xE8, 0x03, 0xD1, 0xE2, 0x08, 0xFC, 0x01, 0x00, 0x01});
    m.start(PROGRAM);
    EXPECT_EQ(m.sfr() & SFR_GO, 0);
    EXPECT_EQ(m.reg(1), 1000);
}

// A program that never stops is cut at the per-line budget with GO set.
TEST(SuperFxSlices, ARunawayProgramIsBoundedPerLine) {
    SuperFxMachine m;
    m.poke(PROGRAM, {0xD1, 0x05, 0xFD, 0x01});
    m.start(PROGRAM);
    EXPECT_NE(m.sfr() & SFR_GO, 0);
    // The NOP in pipe and the first INC use two instructions, and every three more add one INC.
    // The cast matches the 16-bit register, which wraps if the count exceeds 0xFFFF.
    EXPECT_EQ(m.reg(1), static_cast<uint16_t>((FX_LINE_BUDGET - 2) / 3 + 1));
}

TEST(SuperFxSlices, AfterResetTheFirstInstructionIsTheNopInPipe) {
    SuperFxMachine m;
    m.poke(PROGRAM, {0xD1, 0x00});
    // Start address and GO are stored straight into the register bytes, so nothing runs until
    // fx_run_slice is called and the test can stop after exactly one instruction.
    m.io[0x301E] = static_cast<uint8_t>(PROGRAM);
    m.io[0x301F] = PROGRAM >> 8;
    m.io[0x3030] = SFR_GO;
    fx_run_slice(1);
    EXPECT_EQ(m.reg(1), 0);
    // The single step ran the NOP and fetched the INC into the pipe, so R15 has moved on by one
    // while R1 is still 0. The next slice runs that INC and then STOP.
    EXPECT_EQ(m.reg(15), PROGRAM + 1);
    fx_run_slice(FX_LINE_BUDGET);
    EXPECT_EQ(m.reg(1), 1);
}

}  // namespace
