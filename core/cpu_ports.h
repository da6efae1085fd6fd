// The processor-side I/O ports ($4000-$5FFF) and the controller update.
#pragma once
#include <cstdint>

void write_cpu_port(uint8_t value, uint16_t address);
uint8_t read_cpu_port(uint16_t address);
void update_controllers();
