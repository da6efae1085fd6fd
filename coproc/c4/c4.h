// C4 entry points the core calls (handler code 7).
#pragma once
#include <cstdint>

void c4_reset();
uint8_t c4_read(uint16_t address);
void c4_write(uint8_t value, uint16_t address);
