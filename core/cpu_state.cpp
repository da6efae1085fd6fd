// The main processor's records: registers and pending events, the run-time
// flag view and the operand address shared with the SA-1's handlers.
#include "core/cpu_state.h"

CpuState cpu;
CpuDecodeState cpu_decode;
uint32_t effective_address;
