// Placeholder instruction set until the 65c816 handlers exist.
#include "core/cpu.h"
#include "core/cpu_state.h"

OpcodeHandler cpu_opcode_tables[4 * 256];

void cpu_take_nmi() {}
void cpu_take_irq() {}
void cpu_select_opcode_table() {}
void cpu_pack_status() {}
