// Addressing forms of the 65c816 on the flat machine: the address each form
// reaches (bank and page edges, wrapping in bank 0 or across banks), the
// value loaded and the master cycles the load costs.
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "tests/support/cpu_harness.h"

namespace {

// Executes one instruction per table row and compares what it touched, what it cost and where it
// left the machine. A row supplies the registers, a program for $00:8000 and bytes to poke around
// it; the data is poked after the program and would win if the two overlapped. Loads run as
// parameterised tests with a new harness each, while stores share one harness in a loop and depend
// on reset to separate the rows.
constexpr uint16_t M8X8 = P_MEMORY8 | P_INDEX8;
// A clear M or X bit selects 16 bits, so zero means that both are wide.
constexpr uint16_t M16X16 = 0;
constexpr uint16_t M8X16 = P_MEMORY8;
// Emulation mode forces 8-bit registers, so both width bits go with it to describe a state the
// processor can really be in.
constexpr uint16_t EMU = P_EMULATION | P_MEMORY8 | P_INDEX8;

// Rows are filled by position. Reordering fields of the same type, such as d, x, y and s, would
// still compile and silently test something else.
struct LoadCase {
    const char* name;
    uint16_t p;
    uint16_t d, x, y, s;
    uint8_t db;
    std::vector<uint8_t> program;  // at $00:8000
    // Bytes poked at 24-bit addresses, pointers low byte first. An empty list marks the immediate
    // form, whose address field is only a filler.
    std::vector<std::pair<uint32_t, uint8_t>> data;
    uint32_t address;  // expected effective_address
    uint16_t value;    // expected A (low byte only in 8-bit mode)
    // Beyond the bus accesses, 6 stands for one internal cycle. (dp,X) in 8 bits: opcode 8,
    // operand 8, adding X 6, pointer 16, data 8, together 46.
    int32_t cycles;
};

// Every byte access costs 8 on the flat machine, a word 16.
const std::vector<LoadCase> load_cases = {
    {"dp", M8X8, 0x0000, 0, 0, 0x1FF, 0, {0xA5, 0x10}, {{0x000010, 0x42}}, 0x000010, 0x42, 8 + 8 + 8},
    {"dp with D", M8X8, 0x1200, 0, 0, 0x1FF, 0, {0xA5, 0x34}, {{0x001234, 0x99}}, 0x001234, 0x99, 24},
    {"dp wraps in bank 0", M8X8, 0xFFF0, 0, 0, 0x1FF, 0x7E, {0xA5, 0x20}, {{0x000010, 0x11}}, 0x000010, 0x11, 24},
    {"dp,X wraps in bank 0", M8X16, 0xFFF0, 0x0020, 0, 0x1FF, 0, {0xB5, 0x10}, {{0x000020, 0x5A}}, 0x000020, 0x5A, 24 + 6},
    {"dp,X no page wrap in emulation", EMU, 0x0000, 0x0010, 0, 0x1FF, 0, {0xB5, 0xF8}, {{0x000108, 0x77}}, 0x000108, 0x77, 30},
    {"abs uses DB", M8X8, 0, 0, 0, 0x1FF, 0x7E, {0xAD, 0x34, 0x12}, {{0x7E1234, 0x21}}, 0x7E1234, 0x21, 8 + 16 + 8},
    {"abs,X runs into next bank", M8X8, 0, 2, 0, 0x1FF, 0x7E, {0xBD, 0xFF, 0xFF}, {{0x7F0001, 0x66}}, 0x7F0001, 0x66, 32},
    {"abs,Y runs into next bank", M8X16, 0, 0, 0x20, 0x1FF, 0x12, {0xB9, 0xF0, 0xFF}, {{0x130010, 0x3C}}, 0x130010, 0x3C, 32},
    {"long", M8X8, 0, 0, 0, 0x1FF, 0, {0xAF, 0x56, 0x34, 0x12}, {{0x123456, 0xE1}}, 0x123456, 0xE1, 8 + 24 + 8},
    {"long,X wraps at 24 bits", M8X8, 0, 1, 0, 0x1FF, 0, {0xBF, 0xFF, 0xFF, 0xFF}, {{0x000000, 0xC3}}, 0x000000, 0xC3, 40},
    {"sr,S", M8X8, 0, 0, 0, 0x01F0, 0, {0xA3, 0x20}, {{0x000210, 0x48}}, 0x000210, 0x48, 8 + 8 + 6 + 8},
    {"sr,S wraps in bank 0", M8X8, 0, 0, 0, 0xFFF0, 0x55, {0xA3, 0x20}, {{0x000010, 0x49}}, 0x000010, 0x49, 30},
    {"(sr,S),Y wraps at 24 bits", M8X16, 0, 0, 2, 0x01F0, 0xFF, {0xB3, 0x10},
     {{0x000200, 0xFF}, {0x000201, 0xFF}, {0x000001, 0x5D}}, 0x000001, 0x5D, 8 + 8 + 12 + 16 + 8},
    {"(dp)", M8X8, 0, 0, 0, 0x1FF, 0x7E, {0xB2, 0x40}, {{0x000040, 0x00}, {0x000041, 0x90}, {0x7E9000, 0x81}},
     0x7E9000, 0x81, 8 + 8 + 16 + 8},
    {"(dp),Y pointer straddles page, no wrap", M8X8, 0, 0, 0x10, 0x1FF, 0, {0xB1, 0xFF},
     {{0x0000FF, 0x34}, {0x000100, 0x12}, {0x001244, 0x9A}}, 0x001244, 0x9A, 40},
    {"(dp),Y in emulation mode does not wrap either", EMU, 0, 0, 0x10, 0x1FF, 0, {0xB1, 0xFF},
     {{0x0000FF, 0x34}, {0x000100, 0x12}, {0x001244, 0x9B}}, 0x001244, 0x9B, 40},
    {"(dp),Y runs into next bank", M8X8, 0, 0, 0x01, 0x1FF, 0x7E, {0xB1, 0x20},
     {{0x000020, 0xFF}, {0x000021, 0xFF}, {0x7F0000, 0x44}}, 0x7F0000, 0x44, 40},
    {"[dp] bank byte from next bank", M8X8, 0xFF00, 0, 0, 0x1FF, 0, {0xA7, 0xFE},
     {{0x00FFFE, 0x00}, {0x00FFFF, 0x80}, {0x010000, 0x33}, {0x338000, 0x17}}, 0x338000, 0x17,
     8 + 8 + (8 + 8) + 8 + 8},
    {"[dp],Y long pointer runs into next bank", M8X16, 0, 0, 0x0001, 0x1FF, 0, {0xB7, 0x30},
     {{0x000030, 0xFF}, {0x000031, 0xFF}, {0x000032, 0x12}, {0x130000, 0x29}}, 0x130000, 0x29, 8 + 8 + 16 + 8 + 8},
    {"(dp,X)", M8X8, 0, 0x04, 0, 0x1FF, 0x7E, {0xA1, 0x20},
     {{0x000024, 0x78}, {0x000025, 0x56}, {0x7E5678, 0xAB}}, 0x7E5678, 0xAB, 8 + 8 + 6 + 16 + 8},
    {"(dp,X) wraps in bank 0", M8X16, 0xFFFF, 0x0002, 0, 0x1FF, 0, {0xA1, 0x00},
     {{0x000001, 0x00}, {0x000002, 0x40}, {0x004000, 0x0C}}, 0x004000, 0x0C, 46},
    {"16-bit abs at bank end splits", M16X16, 0, 0, 0, 0x1FF, 0x12, {0xAD, 0xFF, 0xFF},
     {{0x12FFFF, 0xCD}, {0x130000, 0xAB}}, 0x12FFFF, 0xABCD, 8 + 16 + 8 + 8},
    {"16-bit dp", M16X16, 0, 0, 0, 0x1FF, 0, {0xA5, 0x10}, {{0x000010, 0x34}, {0x000011, 0x12}}, 0x000010, 0x1234,
     8 + 8 + 16},
    {"16-bit immediate", M16X16, 0, 0, 0, 0x1FF, 0, {0xA9, 0xEF, 0xBE}, {}, 0, 0xBEEF, 8 + 16},
};

class Addressing : public ::testing::TestWithParam<LoadCase> {};

// A starts at 0, so the whole 16-bit register can be compared even after an 8-bit load, which
// replaces the low byte only.
TEST_P(Addressing, LoadsFromTheFormsAddressAtItsCost) {
    const LoadCase& c = GetParam();
    CpuHarness h;
    h.reset();
    // The argument order is P, A, X, Y, S, D, DB, which differs from the order of the fields in
    // the row.
    h.set_registers(c.p, 0, c.x, c.y, c.s, c.d, c.db);
    h.load_program(0x008000, c.program);
    for (const auto& [where, value] : c.data) h.at(where) = value;
    const int32_t cost = h.step();
    if (!c.data.empty()) {
        // The sum may carry out of 24 bits: $FFFFFF plus X = 1 has to count as $000000.
        EXPECT_EQ(effective_address & 0xFFFFFF, c.address);
    }
    EXPECT_EQ(cpu.registers.a, c.value);
    EXPECT_EQ(cost, c.cycles);
    // Shows that the operand length was right: the 16-bit immediate must end at 0x8003, one byte
    // further than an 8-bit one would.
    EXPECT_EQ(h.pc(), 0x8000 + c.program.size());
}

// gtest accepts only letters, digits and underscores in these names and rejects duplicates, so two
// rows must differ in more than punctuation.
INSTANTIATE_TEST_SUITE_P(Forms, Addressing, ::testing::ValuesIn(load_cases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             std::string name;
                             // Each other character becomes an underscore: "(dp),Y runs" turns
                             // into "_dp__Y_runs". The cast matters because isalnum is undefined
                             // for negative char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// S has no field, since none of these forms uses the stack; the test passes 0x1FF for all rows.
struct StoreCase {
    const char* name;
    uint16_t p;
    uint16_t a, x, y, d;
    uint8_t db;
    std::vector<uint8_t> program;
    std::vector<std::pair<uint32_t, uint8_t>> data;
    // Also lists neighbours that must stay untouched. The 8-bit STA abs row expects 0 at $7E2001,
    // which would catch a store that wrote a whole word.
    std::vector<std::pair<uint32_t, uint8_t>> expect;
    int32_t cycles;
};

// A word store at a bank end differs from the load above: the load takes its high byte from the
// next bank, $130000, while the store puts 0xA1 at $7E0000 and leaves $7F0000 at 0.
const std::vector<StoreCase> store_cases = {
    {"STA abs", M8X8, 0x1234, 0, 0, 0, 0x7E, {0x8D, 0x00, 0x20}, {}, {{0x7E2000, 0x34}, {0x7E2001, 0x00}}, 32},
    {"STA abs 16-bit", M16X16, 0x1234, 0, 0, 0, 0x7E, {0x8D, 0x00, 0x20}, {}, {{0x7E2000, 0x34}, {0x7E2001, 0x12}}, 40},
    {"16-bit store at bank end wraps in the entry", M16X16, 0xA1B2, 0, 0, 0, 0x7E, {0x8D, 0xFF, 0xFF}, {},
     {{0x7EFFFF, 0xB2}, {0x7E0000, 0xA1}, {0x7F0000, 0x00}}, 40},
    {"STZ dp,X 16-bit", M16X16, 0, 0x0002, 0, 0x0100, 0, {0x74, 0x10}, {{0x000112, 0xFF}, {0x000113, 0xFF}},
     {{0x000112, 0x00}, {0x000113, 0x00}}, 8 + 8 + 6 + 16},
    {"STX dp,Y", M8X8, 0, 0x5A, 0x03, 0, 0, {0x96, 0x10}, {}, {{0x000013, 0x5A}}, 30},
    {"STY abs 16-bit index", M8X16, 0, 0, 0xBEEF, 0, 0x01, {0x8C, 0x00, 0x30}, {}, {{0x013000, 0xEF}, {0x013001, 0xBE}}, 40},
    {"STA long,X", M8X8, 0x77, 0x01, 0, 0, 0, {0x9F, 0xFF, 0xFF, 0x7E}, {}, {{0x7F0000, 0x77}}, 40},
    {"STA (dp,X) with 8-bit index costs 6 more", M8X8, 0x12, 0x02, 0, 0, 0x7E, {0x81, 0x10},
     {{0x000012, 0x00}, {0x000013, 0x40}}, {{0x7E4000, 0x12}}, 8 + 8 + 6 + 16 + 8 + 6},
    {"STA (dp,X) with 16-bit index", M8X16, 0x12, 0x0002, 0, 0, 0x7E, {0x81, 0x10},
     {{0x000012, 0x00}, {0x000013, 0x40}}, {{0x7E4000, 0x12}}, 8 + 8 + 6 + 16 + 8},
};

// Checks memory and cost but not effective_address, so a wrong address shows up only through the
// bytes listed in the row.
TEST(AddressingStores, StoresThroughEachFormAtItsCost) {
    CpuHarness h;
    for (const StoreCase& c : store_cases) {
        SCOPED_TRACE(c.name);
        h.reset();
        h.set_registers(c.p, c.a, c.x, c.y, 0x1FF, c.d, c.db);
        h.load_program(0x008000, c.program);
        for (const auto& [where, value] : c.data) h.at(where) = value;
        // The step has to come before the memory checks, because it is what performs the store.
        EXPECT_EQ(h.step(), c.cycles);
        for (const auto& [where, value] : c.expect) EXPECT_EQ(h.at(where), value) << std::hex << where;
    }
}

}  // namespace
