// S-DD1 entry points the core calls.
#pragma once
#include <cstdint>

void sdd1_reset();
void sdd1_set_bank_map(int index, int megabyte);
void sdd1_decompress(uint8_t* out, const uint8_t* in, uint32_t length);
