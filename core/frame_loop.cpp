// The frame loop: scan-line events, interrupts and machine reset.
#include "core/frame_loop.h"

void reset_machine() {}
void reset_cpu() {}
void run_frame() {}
void raise_irq_source(uint8_t) {}
void lower_irq_source(uint8_t) {}
void process_scanline_event() {}
void update_h_irq_position() {}
