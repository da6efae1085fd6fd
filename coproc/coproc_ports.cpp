// The coprocessor data-port hooks behind bus handler code 2; unset hooks read 0.
#include "coproc/coproc_ports.h"

CoprocReadHook coproc_read_hook;
CoprocWriteHook coproc_write_hook;
uint8_t coproc_read(uint16_t address) { return coproc_read_hook ? coproc_read_hook(address) : 0; }
void coproc_write(uint8_t value, uint16_t address) {
    if (coproc_write_hook) coproc_write_hook(value, address);
}
