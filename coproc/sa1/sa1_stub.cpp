// SA-1 stand-in: the second processor stays stopped.
#include "coproc/sa1/sa1.h"

// Satisfies the SA-1 interface with inert bodies: slices run nothing, register reads give zero and
// register writes are dropped.
Sa1State sa1;
BlockEntry sa1_read_map[NUM_BLOCKS];
BlockEntry sa1_write_map[NUM_BLOCKS];

void sa1_init() {
    sa1.executing = 0;
    sa1.stopped = 1;
    sa1.wait_counter = 0;
}
void sa1_run_slice() {}
uint8_t sa1_read_register(uint16_t) { return 0; }
void sa1_write_register(uint8_t, uint16_t) {}
uint32_t sa1_idle_skip_hook(uint32_t value) { return value; }
