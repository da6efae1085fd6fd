// The DSP-1 / DSP-2 data port as bus handler code 2 reaches it: two hooks the
// cartridge set-up installs, and the port record both chips share.
#pragma once
#include <cstdint>

using CoprocReadHook = uint8_t (*)(uint16_t address);
using CoprocWriteHook = void (*)(uint8_t value, uint16_t address);
extern CoprocReadHook coproc_read_hook;
extern CoprocWriteHook coproc_write_hook;
uint8_t coproc_read(uint16_t address);
void coproc_write(uint8_t value, uint16_t address);

constexpr uint32_t COPROC_BUFFER_SIZE = 512;

// Command byte, parameter bytes in arrival order, output bytes read back.
// Multi-byte values are little-endian in both buffers.
struct CoprocIo {
    uint8_t waiting_for_command;
    uint8_t command;
    uint32_t params_due;
    uint32_t param_count;
    uint32_t out_left;
    uint32_t out_pos;
    uint8_t params[COPROC_BUFFER_SIZE];
    uint8_t out[COPROC_BUFFER_SIZE];
};
extern CoprocIo coproc_io;

// Appends a parameter byte; bytes beyond the buffer are counted but dropped.
void coproc_store_param(uint8_t value);
