// The coprocessor data-port hooks behind bus handler code 2 and the port
// record; the hooks start as the DSP-1's.
#include "coproc/coproc_ports.h"
#include "coproc/dsp1/dsp1.h"

CoprocReadHook coproc_read_hook = dsp1_read;
CoprocWriteHook coproc_write_hook = dsp1_write;
CoprocIo coproc_io;

uint8_t coproc_read(uint16_t address) { return coproc_read_hook ? coproc_read_hook(address) : 0; }
void coproc_write(uint8_t value, uint16_t address) {
    if (coproc_write_hook) coproc_write_hook(value, address);
}

void coproc_store_param(uint8_t value) {
    CoprocIo& io = coproc_io;
    if (io.param_count < COPROC_BUFFER_SIZE) io.params[io.param_count] = value;
    ++io.param_count;
}
