// Coprocessor entry points for cartridges whose chips this build leaves idle:
// the SA-1 stays stopped, the data ports read open, the S-DD1 path yields zeros.
#include "coproc/coproc.h"
#include <cstring>

// Defines the chips' shared objects and entry points so that the core links and runs without chip
// emulation. Register reads return constants and register writes are dropped. Only the coprocessor
// data port still dispatches, through whichever hooks are installed.
FxSetup fx_setup;
Sa1State sa1;
BlockEntry sa1_read_map[NUM_BLOCKS];
BlockEntry sa1_write_map[NUM_BLOCKS];

void fx_setup_core(const FxSetup&) {}
void run_superfx_step() {}
uint8_t fx_read_register(uint16_t) { return 0; }
void fx_write_register(uint16_t, uint8_t) {}

void sa1_init() {
    sa1.executing = 0;
    sa1.stopped = 1;
    sa1.wait_counter = 0;
}
void sa1_run_slice() {}
uint8_t sa1_read_register(uint16_t) { return 0; }
void sa1_write_register(uint8_t, uint16_t) {}
// Hands the value back unchanged, so a caller using the result carries on with what it passed in.
uint32_t sa1_idle_skip_hook(uint32_t value) { return value; }

void c4_reset() {}
uint8_t c4_read(uint16_t) { return 0; }
void c4_write(uint8_t, uint16_t) {}

// Both hooks start null, unlike a build that presets them; until they are set, reads give 0 and
// writes vanish.
CoprocReadHook coproc_read_hook;
CoprocWriteHook coproc_write_hook;
uint8_t coproc_read(uint16_t address) { return coproc_read_hook ? coproc_read_hook(address) : 0; }
void coproc_write(uint8_t value, uint16_t address) {
    if (coproc_write_hook) coproc_write_hook(value, address);
}
void dsp1_reset() {}
uint8_t dsp1_read(uint16_t) { return 0x80; }
void dsp1_write(uint8_t, uint16_t) {}
uint8_t dsp2_read(uint16_t) { return 0xFF; }
void dsp2_write(uint8_t, uint16_t) {}

void sdd1_reset() {}
void sdd1_set_bank_map(int, int) {}
// A length of 0 means 65536 bytes, so out must have room for the full 64 KB in that case.
void sdd1_decompress(uint8_t* out, const uint8_t*, uint32_t length) {
    std::memset(out, 0, length ? length : 65536);
}

void srtc_reset() {}
void srtc_reset_port() {}
uint8_t srtc_read() { return 0; }
void srtc_write(uint8_t) {}
void srtc_save_to_sram() {}
void srtc_load_from_sram() {}
