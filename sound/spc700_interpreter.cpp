// The table-driven sound-processor interpreter: one handler call per
// instruction on the global SpcCpuState, its cost added by the caller from
// spc700_cycles; C and V live in carry_flag and overflow_flag. Also the two
// catch-up forms, which run it or the threaded core.
#include <cstddef>
#include <utility>
#include "core/core_settings.h"
#include "sound/spc700.h"
#include "sound/spc700_opcode_grid.h"

namespace {

// The interpreter's register view: the global record itself.
struct SpcInterpreterView {
    static constexpr bool kAlwaysReadBit = false;
    uint8_t* const ram = spc.sound_ram;
    uint16_t& pc = spc.pc;
    uint8_t& a = spc.a;
    uint8_t& x = spc.x;
    uint8_t& y = spc.y;
    uint8_t& s = spc.s;
    uint8_t& psw = spc.psw;
    uint8_t& nz = spc.nz_result;
    bool c() const { return spc.carry_flag != 0; }
    void set_c(unsigned value) { spc.carry_flag = value ? 1 : 0; }
    bool v() const { return spc.overflow_flag != 0; }
    void set_v(unsigned value) { spc.overflow_flag = value ? 1 : 0; }
    void taken() { cpu.sound_cycles += spc.branch_cycles; }
};

using InterpreterGrid = Spc700Grid<SpcInterpreterView>;

// The opcode byte has been fetched: pc is at the first operand byte.
template <int Op>
void spc700_interpreter_entry() {
    SpcInterpreterView view;
    InterpreterGrid::ops[Op].handler(view);
}

// The three tables that the interpreter's catch-up reads, from the one list.
template <class Sequence>
struct InterpreterTables;
template <std::size_t... Op>
struct InterpreterTables<std::index_sequence<Op...>> {
    static constexpr SpcHandler handlers[256] = {spc700_interpreter_entry<int(Op)>...};
    static constexpr int32_t lengths[256] = {int32_t(InterpreterGrid::ops[Op].cycles)...};
    static constexpr uint8_t bytes[256] = {InterpreterGrid::ops[Op].bytes...};
};
using Tables = InterpreterTables<std::make_index_sequence<256>>;

}  // namespace

const SpcHandler (&spc700_opcode_table)[256] = Tables::handlers;
const int32_t (&spc700_cycle_lengths)[256] = Tables::lengths;
const uint8_t (&spc700_instruction_bytes)[256] = Tables::bytes;
int32_t spc700_cycles[256];

void spc700_set_cycle_unit(int32_t cycle_unit) {
    const int32_t unit = cycle_unit > 0 ? cycle_unit : 21;
    spc.branch_cycles = 2 * unit;
    for (int op = 0; op < 256; ++op) spc700_cycles[op] = unit * Tables::lengths[op];
}

void spc700_step() {
    const uint8_t op = spc.sound_ram[spc.pc];
    spc.pc = static_cast<uint16_t>(spc.pc + 1);
    cpu.sound_cycles += spc700_cycles[op];
    Tables::handlers[op]();
}

namespace {

void run_threaded_to(int32_t target) {
    if (cpu.sound_cycles < target) {
        const int32_t budget = target - cpu.sound_cycles;
        const int32_t rest = spc700_run_threaded(budget);
        cpu.sound_cycles += budget - rest;
    }
}

// Without sound RAM (a failed start-up) the clock only follows the target.
bool no_sound_unit(int32_t target) {
    if (spc.sound_ram) return false;
    if (cpu.sound_cycles < target) cpu.sound_cycles = target;
    return true;
}

}  // namespace

void apu_catch_up(int32_t target) {
    if (no_sound_unit(target)) return;
    if (settings.fast_sound_core) {
        run_threaded_to(target);
        return;
    }
    while (cpu.sound_cycles <= target) spc700_step();
}

void apu_catch_up_below(int32_t target) {
    if (no_sound_unit(target)) return;
    if (settings.fast_sound_core) {
        run_threaded_to(target);
        return;
    }
    do spc700_step();
    while (cpu.sound_cycles < target);
}
