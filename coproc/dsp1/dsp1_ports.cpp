// The DSP-1's data and status ports: command bytes, parameter bytes counted
// by the command table, output bytes read back, the raster command that
// keeps producing lines while the game reads, and the data-ROM dump.
#include "coproc/dsp1/dsp1.h"
#include "coproc/dsp1/dsp1_commands.h"
#include "coproc/dsp1/dsp1_state.h"

namespace {

constexpr uint8_t DSP1_STATUS_READY = 0x80;

// $0000-$3FFF, $6000-$6FFF and $8000-$BFFF of any bank; the rest is status.
constexpr bool is_data_port(uint16_t address) {
    return (address & 0xF000) == 0x6000 || (address & 0x7FFF) < 0x4000;
}

void start_command(uint8_t code) {
    CoprocIo& io = coproc_io;
    io.param_count = 0;
    if (code >= 0x40) {
        io.command = code;
        io.params_due = 0;
        io.waiting_for_command = 1;
        return;
    }
    const Dsp1Command& entry = dsp1_commands[code];
    io.command = entry.stored_as;
    io.params_due = entry.param_bytes;
    io.waiting_for_command = 0;
}

void take_parameter(uint8_t value) {
    CoprocIo& io = coproc_io;
    coproc_store_param(value);
    if (io.params_due == 0) return;
    if (--io.params_due != 0) return;
    io.out_pos = 0;
    io.waiting_for_command = 1;
    const Dsp1Command& entry = dsp1_commands[io.command & 0x3F];
    entry.run();
    if (entry.out_bytes != 0) io.out_left = entry.out_bytes;
}

}  // namespace

void dsp1_reset() {
    if (!dsp1_state.tables_built) dsp1_build_tables();
    CoprocIo& io = coproc_io;
    io.waiting_for_command = 1;
    io.params_due = 0;
    io.out_left = 0;
    io.param_count = 0;
    io.out_pos = 0;
}

uint8_t dsp1_read(uint16_t address) {
    if (!is_data_port(address)) return DSP1_STATUS_READY;
    CoprocIo& io = coproc_io;
    if (io.out_left == 0) return 0xFF;
    // Past the buffer only the dump has bytes: its output continues in the ROM.
    const uint8_t value = io.out_pos < COPROC_BUFFER_SIZE ? io.out[io.out_pos] : dsp1_data_rom_byte(io.out_pos);
    ++io.out_pos;
    --io.out_left;
    if (io.out_left == 0 && dsp1_is_raster(io.command)) {
        dsp1_raster_line();
        io.out_pos = 0;
        io.out_left = DSP1_RASTER_BYTES;
    }
    io.waiting_for_command = 1;
    return value;
}

void dsp1_write(uint8_t value, uint16_t address) {
    if (!is_data_port(address)) return;
    CoprocIo& io = coproc_io;
    if (dsp1_is_raster(io.command) && io.out_left != 0) {
        // A write during raster output only uses up one output byte.
        --io.out_left;
        ++io.out_pos;
        return;
    }
    if (io.waiting_for_command) {
        start_command(value);
        return;
    }
    take_parameter(value);
}
