// The frame loop: scan-line events, interrupts and machine reset.
#pragma once
#include <cstdint>

void reset_machine();
void reset_cpu();
void run_frame();
void raise_irq_source(uint8_t bits);
void lower_irq_source(uint8_t bits);
void process_scanline_event();
void update_h_irq_position();
