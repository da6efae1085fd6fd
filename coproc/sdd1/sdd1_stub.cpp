// S-DD1 stand-in: decompression yields zeros.
#include "coproc/sdd1/sdd1.h"
#include <cstring>

void sdd1_reset() {}
void sdd1_set_bank_map(int, int) {}
void sdd1_decompress(uint8_t* out, const uint8_t*, uint32_t length) {
    std::memset(out, 0, length ? length : 65536);
}
