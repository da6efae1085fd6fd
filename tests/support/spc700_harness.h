// Single sound-processor instructions on the real sound unit, run by either
// core: the interpreter (one catch-up step) or the threaded core (a budget
// of 1, which runs exactly one instruction).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

enum class SpcCore { Interpreter, Threaded };
const char* spc_core_name(SpcCore core);

struct SpcRegisters {
    uint8_t a, x, y, s, psw;  // psw packed, all eight flags
};

struct Spc700Harness {
    ~Spc700Harness();  // $F0-$FF are registers again afterwards
    // Resets the unit with the given cycle unit; flat turns $F0-$FF and the
    // boot area into plain RAM and clears the whole sound RAM.
    void reset(SpcCore core, bool flat, int32_t cycle_unit = 21);
    // Also stores bytes at $FFC0-$FFFF into the shadow the vectors come from.
    void poke(uint16_t address, std::initializer_list<uint8_t> bytes);
    void poke(uint16_t address, const std::vector<uint8_t>& bytes);
    uint8_t peek(uint16_t address) const;
    void set_registers(const SpcRegisters& r);
    SpcRegisters registers() const;  // status packed by the core's form
    uint16_t pc() const;
    void set_pc(uint16_t pc);
    // One instruction; returns its cost in master cycles.
    int32_t step();
    // Catch-up to a target by the per-instruction form of the core.
    void catch_up(int32_t target);
    SpcCore core = SpcCore::Interpreter;
};
