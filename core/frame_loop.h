// The frame loop: scan-line events, interrupts and machine reset.
#pragma once
#include <cstdint>
#include "core/cpu_state.h"

void reset_machine();
void reset_cpu();
void run_frame();
void raise_irq_source(uint8_t bits);
void lower_irq_source(uint8_t bits);
void process_scanline_event();
void update_h_irq_position();

// One main-processor instruction at pc_pointer. Blocks of the SuperFX layout
// cost 0 per byte: an instruction that moved the clock by nothing moves it by
// one, so that every loop reaches the next scan-line event.
inline void execute_one_instruction() {
    cpu.opcode_start = cpu.pc_pointer;
    const uint8_t opcode = *cpu.pc_pointer++;
    const int32_t cycles_before = cpu.cpu_cycles;
    cpu.cpu_cycles += static_cast<int32_t>(cpu.mem_speed);
    cpu_decode.opcode_table[opcode]();
    if (cpu.cpu_cycles == cycles_before) cpu.cpu_cycles += 1;
}
