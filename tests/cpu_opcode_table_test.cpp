// The opcode tables against the instruction list: which opcodes have one
// handler for all four tables and which split by M or by X, 459 distinct
// handlers in all, and every entry filled.
#include <gtest/gtest.h>
#include <set>
#include "core/cpu_state.h"

namespace {

// Compares the emulator's flat array of 4 * 256 handler pointers with an independent description
// of the 256 opcodes. Each row names an opcode and the register width it depends on; the tests
// turn that letter into equalities and inequalities between the four pointers for the opcode. A
// last pass checks that no pointer is shared between opcodes and that the total agrees. Nothing is
// executed, so these tests catch a misplaced or missing table entry but not a wrong handler body.
struct OpcodeRow {
    const char* mnemonic;
    const char* form;
    // 'M' claims a handler pair chosen by the accumulator and memory width, 'X' a pair chosen by
    // the index width, and '-' one handler for all four tables. The letter follows the width of
    // the data moved, so STX is 'X', while LDA abs,X is 'M' although it indexes with X.
    char width;  // 'M', 'X' or '-'
};

// The position is the opcode, eight to a source line, so rows must not be reordered or dropped:
// the second entry of the line that starts with TAY ($A8) is $A9, LDA #imm. The explicit size of
// 256 would let a missing row pass the compiler, leaving null names at the end.
const OpcodeRow opcode_rows[256] = {
    {"BRK", "signature", '-'}, {"ORA", "(dp,X)", 'M'}, {"COP", "signature", '-'}, {"ORA", "sr,S", 'M'}, {"TSB", "dp", 'M'}, {"ORA", "dp", 'M'}, {"ASL", "dp", 'M'}, {"ORA", "[dp]", 'M'},
    {"PHP", "implied", '-'}, {"ORA", "#imm", 'M'}, {"ASL", "A", 'M'}, {"PHD", "implied", '-'}, {"TSB", "abs", 'M'}, {"ORA", "abs", 'M'}, {"ASL", "abs", 'M'}, {"ORA", "long", 'M'},
    {"BPL", "rel8", '-'}, {"ORA", "(dp),Y", 'M'}, {"ORA", "(dp)", 'M'}, {"ORA", "(sr,S),Y", 'M'}, {"TRB", "dp", 'M'}, {"ORA", "dp,X", 'M'}, {"ASL", "dp,X", 'M'}, {"ORA", "[dp],Y", 'M'},
    {"CLC", "implied", '-'}, {"ORA", "abs,Y", 'M'}, {"INC", "A", 'M'}, {"TCS", "implied", '-'}, {"TRB", "abs", 'M'}, {"ORA", "abs,X", 'M'}, {"ASL", "abs,X", 'M'}, {"ORA", "long,X", 'M'},
    {"JSR", "abs", '-'}, {"AND", "(dp,X)", 'M'}, {"JSL", "long", '-'}, {"AND", "sr,S", 'M'}, {"BIT", "dp", 'M'}, {"AND", "dp", 'M'}, {"ROL", "dp", 'M'}, {"AND", "[dp]", 'M'},
    {"PLP", "implied", '-'}, {"AND", "#imm", 'M'}, {"ROL", "A", 'M'}, {"PLD", "implied", '-'}, {"BIT", "abs", 'M'}, {"AND", "abs", 'M'}, {"ROL", "abs", 'M'}, {"AND", "long", 'M'},
    {"BMI", "rel8", '-'}, {"AND", "(dp),Y", 'M'}, {"AND", "(dp)", 'M'}, {"AND", "(sr,S),Y", 'M'}, {"BIT", "dp,X", 'M'}, {"AND", "dp,X", 'M'}, {"ROL", "dp,X", 'M'}, {"AND", "[dp],Y", 'M'},
    {"SEC", "implied", '-'}, {"AND", "abs,Y", 'M'}, {"DEC", "A", 'M'}, {"TSC", "implied", '-'}, {"BIT", "abs,X", 'M'}, {"AND", "abs,X", 'M'}, {"ROL", "abs,X", 'M'}, {"AND", "long,X", 'M'},
    {"RTI", "implied", '-'}, {"EOR", "(dp,X)", 'M'}, {"WDM", "parameter byte", '-'}, {"EOR", "sr,S", 'M'}, {"MVP", "block move", 'X'}, {"EOR", "dp", 'M'}, {"LSR", "dp", 'M'}, {"EOR", "[dp]", 'M'},
    {"PHA", "implied", 'M'}, {"EOR", "#imm", 'M'}, {"LSR", "A", 'M'}, {"PHK", "implied", '-'}, {"JMP", "abs", '-'}, {"EOR", "abs", 'M'}, {"LSR", "abs", 'M'}, {"EOR", "long", 'M'},
    {"BVC", "rel8", '-'}, {"EOR", "(dp),Y", 'M'}, {"EOR", "(dp)", 'M'}, {"EOR", "(sr,S),Y", 'M'}, {"MVN", "block move", 'X'}, {"EOR", "dp,X", 'M'}, {"LSR", "dp,X", 'M'}, {"EOR", "[dp],Y", 'M'},
    {"CLI", "implied", '-'}, {"EOR", "abs,Y", 'M'}, {"PHY", "implied", 'X'}, {"TCD", "implied", '-'}, {"JML", "long", '-'}, {"EOR", "abs,X", 'M'}, {"LSR", "abs,X", 'M'}, {"EOR", "long,X", 'M'},
    {"RTS", "implied", '-'}, {"ADC", "(dp,X)", 'M'}, {"PER", "rel16", '-'}, {"ADC", "sr,S", 'M'}, {"STZ", "dp", 'M'}, {"ADC", "dp", 'M'}, {"ROR", "dp", 'M'}, {"ADC", "[dp]", 'M'},
    {"PLA", "implied", 'M'}, {"ADC", "#imm", 'M'}, {"ROR", "A", 'M'}, {"RTL", "implied", '-'}, {"JMP", "(abs)", '-'}, {"ADC", "abs", 'M'}, {"ROR", "abs", 'M'}, {"ADC", "long", 'M'},
    {"BVS", "rel8", '-'}, {"ADC", "(dp),Y", 'M'}, {"ADC", "(dp)", 'M'}, {"ADC", "(sr,S),Y", 'M'}, {"STZ", "dp,X", 'M'}, {"ADC", "dp,X", 'M'}, {"ROR", "dp,X", 'M'}, {"ADC", "[dp],Y", 'M'},
    {"SEI", "implied", '-'}, {"ADC", "abs,Y", 'M'}, {"PLY", "implied", 'X'}, {"TDC", "implied", '-'}, {"JMP", "(abs,X)", '-'}, {"ADC", "abs,X", 'M'}, {"ROR", "abs,X", 'M'}, {"ADC", "long,X", 'M'},
    {"BRA", "rel8", '-'}, {"STA", "(dp,X)", 'M'}, {"BRL", "rel16", '-'}, {"STA", "sr,S", 'M'}, {"STY", "dp", 'X'}, {"STA", "dp", 'M'}, {"STX", "dp", 'X'}, {"STA", "[dp]", 'M'},
    {"DEY", "implied", 'X'}, {"BIT", "#imm", 'M'}, {"TXA", "implied", 'M'}, {"PHB", "implied", '-'}, {"STY", "abs", 'X'}, {"STA", "abs", 'M'}, {"STX", "abs", 'X'}, {"STA", "long", 'M'},
    {"BCC", "rel8", '-'}, {"STA", "(dp),Y", 'M'}, {"STA", "(dp)", 'M'}, {"STA", "(sr,S),Y", 'M'}, {"STY", "dp,X", 'X'}, {"STA", "dp,X", 'M'}, {"STX", "dp,Y", 'X'}, {"STA", "[dp],Y", 'M'},
    {"TYA", "implied", 'M'}, {"STA", "abs,Y", 'M'}, {"TXS", "implied", '-'}, {"TXY", "implied", 'X'}, {"STZ", "abs", 'M'}, {"STA", "abs,X", 'M'}, {"STZ", "abs,X", 'M'}, {"STA", "long,X", 'M'},
    {"LDY", "#imm", 'X'}, {"LDA", "(dp,X)", 'M'}, {"LDX", "#imm", 'X'}, {"LDA", "sr,S", 'M'}, {"LDY", "dp", 'X'}, {"LDA", "dp", 'M'}, {"LDX", "dp", 'X'}, {"LDA", "[dp]", 'M'},
    {"TAY", "implied", 'X'}, {"LDA", "#imm", 'M'}, {"TAX", "implied", 'X'}, {"PLB", "implied", '-'}, {"LDY", "abs", 'X'}, {"LDA", "abs", 'M'}, {"LDX", "abs", 'X'}, {"LDA", "long", 'M'},
    {"BCS", "rel8", '-'}, {"LDA", "(dp),Y", 'M'}, {"LDA", "(dp)", 'M'}, {"LDA", "(sr,S),Y", 'M'}, {"LDY", "dp,X", 'X'}, {"LDA", "dp,X", 'M'}, {"LDX", "dp,Y", 'X'}, {"LDA", "[dp],Y", 'M'},
    {"CLV", "implied", '-'}, {"LDA", "abs,Y", 'M'}, {"TSX", "implied", 'X'}, {"TYX", "implied", 'X'}, {"LDY", "abs,X", 'X'}, {"LDA", "abs,X", 'M'}, {"LDX", "abs,Y", 'X'}, {"LDA", "long,X", 'M'},
    {"CPY", "#imm", 'X'}, {"CMP", "(dp,X)", 'M'}, {"REP", "#imm", '-'}, {"CMP", "sr,S", 'M'}, {"CPY", "dp", 'X'}, {"CMP", "dp", 'M'}, {"DEC", "dp", 'M'}, {"CMP", "[dp]", 'M'},
    {"INY", "implied", 'X'}, {"CMP", "#imm", 'M'}, {"DEX", "implied", 'X'}, {"WAI", "implied", '-'}, {"CPY", "abs", 'X'}, {"CMP", "abs", 'M'}, {"DEC", "abs", 'M'}, {"CMP", "long", 'M'},
    {"BNE", "rel8", '-'}, {"CMP", "(dp),Y", 'M'}, {"CMP", "(dp)", 'M'}, {"CMP", "(sr,S),Y", 'M'}, {"PEI", "(dp)", '-'}, {"CMP", "dp,X", 'M'}, {"DEC", "dp,X", 'M'}, {"CMP", "[dp],Y", 'M'},
    {"CLD", "implied", '-'}, {"CMP", "abs,Y", 'M'}, {"PHX", "implied", 'X'}, {"STP", "implied", '-'}, {"JML", "[abs]", '-'}, {"CMP", "abs,X", 'M'}, {"DEC", "abs,X", 'M'}, {"CMP", "long,X", 'M'},
    {"CPX", "#imm", 'X'}, {"SBC", "(dp,X)", 'M'}, {"SEP", "#imm", '-'}, {"SBC", "sr,S", 'M'}, {"CPX", "dp", 'X'}, {"SBC", "dp", 'M'}, {"INC", "dp", 'M'}, {"SBC", "[dp]", 'M'},
    {"INX", "implied", 'X'}, {"SBC", "#imm", 'M'}, {"NOP", "implied", '-'}, {"XBA", "implied", '-'}, {"CPX", "abs", 'X'}, {"SBC", "abs", 'M'}, {"INC", "abs", 'M'}, {"SBC", "long", 'M'},
    {"BEQ", "rel8", '-'}, {"SBC", "(dp),Y", 'M'}, {"SBC", "(dp)", 'M'}, {"SBC", "(sr,S),Y", 'M'}, {"PEA", "abs", '-'}, {"SBC", "dp,X", 'M'}, {"INC", "dp,X", 'M'}, {"SBC", "[dp],Y", 'M'},
    {"SED", "implied", '-'}, {"SBC", "abs,Y", 'M'}, {"PLX", "implied", 'X'}, {"XCE", "implied", '-'}, {"JSR", "(abs,X)", '-'}, {"SBC", "abs,X", 'M'}, {"INC", "abs,X", 'M'}, {"SBC", "long,X", 'M'},
};

// The index is table * 256 + opcode, so a reported 425 means table 1, opcode $A9. A null entry
// would be a call through a null pointer once that opcode ran in that mode.
TEST(OpcodeTables, EveryEntryIsFilled) {
    for (int i = 0; i < 4 * 256; ++i) EXPECT_NE(cpu_opcode_tables[i], nullptr) << i;
}

TEST(OpcodeTables, HandlersSplitByTheWidthTheyDependOn) {
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(std::string(opcode_rows[op].mnemonic) + " " + opcode_rows[op].form);
        const OpcodeHandler* t = cpu_opcode_tables;
        // Tables 0 and 1 have an 8-bit M, 2 and 3 a 16-bit one; tables 0 and 2 have an 8-bit X, 1
        // and 3 a 16-bit one. h0 to h3 are the same opcode seen in each.
        const OpcodeHandler h0 = t[op], h1 = t[256 + op], h2 = t[512 + op], h3 = t[768 + op];
        switch (opcode_rows[op].width) {
        case 'M':
            EXPECT_EQ(h0, h1);
            EXPECT_EQ(h2, h3);
            // Without the inequality, a table filled with the 8-bit handler in all four places
            // would pass the two checks above.
            EXPECT_NE(h0, h2);
            break;
        case 'X':
            // For X the equal pairs are the even and the odd tables, since X is the low bit of the
            // table number.
            EXPECT_EQ(h0, h2);
            EXPECT_EQ(h1, h3);
            EXPECT_NE(h0, h1);
            break;
        // One handler for all widths also means that emulation mode, which has no table of its
        // own, must be told apart inside the handler, as TXS and TCS need for the stack page.
        default:
            EXPECT_EQ(h0, h1);
            EXPECT_EQ(h0, h2);
            EXPECT_EQ(h0, h3);
        }
    }
}

// Relies on distinct functions having distinct addresses. A linker option that folds identical
// function bodies could merge two handlers and fail this test with the tables still correct.
TEST(OpcodeTables, NoHandlerServesTwoOpcodes) {
    std::set<OpcodeHandler> distinct;
    for (int op = 0; op < 256; ++op) {
        // Collapses the four entries of one opcode first, because sharing between its own tables
        // is expected; one pointer remains for a '-' row and two for an 'M' or 'X' row.
        std::set<OpcodeHandler> own;
        for (int t = 0; t < 4; ++t) own.insert(cpu_opcode_tables[t * 256 + op]);
        // insert reports false in second when an earlier opcode already brought in the same
        // pointer.
        for (OpcodeHandler h : own) EXPECT_TRUE(distinct.insert(h).second) << "opcode " << op;
    }
    // 53 rows are '-' and 203 split in two: 53 + 2 * 203 = 459. Changing the width letter of a row
    // changes this sum as well.
    EXPECT_EQ(distinct.size(), 459u);
}

}  // namespace
