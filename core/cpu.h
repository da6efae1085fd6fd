// Main-processor operations outside the opcode handlers.
#pragma once
#include <cstdint>

void cpu_take_nmi();
void cpu_take_irq();
// Choose the opcode table for the current M, X and E bits (clears the
// high bytes of X and Y when the index registers are 8-bit).
void cpu_select_opcode_table();
// Pack the unpacked flags into P's low byte.
void cpu_pack_status();
