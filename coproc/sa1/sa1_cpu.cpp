// The SA-1 processor: its instance of the opcode tables, its reset from
// $2203-$2204, its IRQ entry through $2207-$2208 and the slice that runs it
// after each main-processor instruction.
#include "coproc/sa1/sa1_cpu.h"

// Keeps the SA-1's registers and runs its instructions in short slices, each settling a flagged
// interrupt first. sa1_reset_cpu must precede execution, since it installs the opcode table and
// fetch pointer that the slice uses.
Sa1Registers sa1_registers;
const OpcodeHandler (&sa1_opcode_tables)[4 * 256] = OpcodeGrid<Sa1Cpu>::tables;

namespace {

constexpr uint32_t SA1_INSTRUCTIONS_PER_SLICE = 3;

uint16_t register_word(uint32_t address) {
    return static_cast<uint16_t>(register_file[address] | register_file[address + 1] << 8);
}

void take_irq() {
    // The return address comes from the fetch state, so it is pushed before the vector replaces
    // that.
    push_interrupt_frame<Sa1Cpu>(static_cast<uint16_t>(current_pc<Sa1Cpu>()));
    sa1_set_pc_base(register_word(0x2207));
}

}  // namespace

void sa1_reset_cpu() {
    Sa1Registers& r = sa1_registers;
    r.pc = register_word(0x2203);
    r.s = 0x01FF;
    r.p = P_EMULATION | P_MEMORY8 | P_INDEX8 | P_IRQ_DISABLE;
    r.pb = r.db = 0;
    r.d = 0;
    r.x &= 0xFF;
    r.y &= 0xFF;
    sa1.pb_shifted = sa1.db_shifted = 0;
    sa1.in_wai = 0;
    sa1.opcode_table = sa1_opcode_tables;
    sa1.carry = 0;
    sa1.zero_value = 1;
    sa1.negative_value = 0;
    sa1.overflow = 0;
    sa1_set_pc_base(r.pc);
    sa1.bwram_window = memory.sram;
    sa1.executing = 1;
    register_file[0x2225] = 0;
}

void sa1_run_slice() {
    if (sa1.sa1_flags & SA1_FLAG_IRQ) {
        if (!sa1.irq_sources) {
            sa1.sa1_flags &= ~SA1_FLAG_IRQ;
        } else {
            if (sa1.in_wai) {
                // WAI left the pointer on its own opcode; stepping past it lets execution resume
                // after the wait, even with IRQs masked.
                sa1.pc_pointer += 1;
                sa1.in_wai = 0;
            }
            if (!(sa1_registers.p & P_IRQ_DISABLE)) take_irq();
        }
    }
    // Handlers can clear executing, which ends the slice early.
    for (uint32_t i = 0; i < SA1_INSTRUCTIONS_PER_SLICE && sa1.executing; ++i) {
        const uint8_t opcode = *sa1.pc_pointer++;
        sa1.opcode_table[opcode]();
    }
}
