// The DSP-2 bitmap coprocessor: its ports on the shared port record, its
// own receive and read rules, and its commands (character conversion,
// transparent colour, overlay, mirror, product and scaling).
#include "coproc/dsp2/dsp2.h"
#include <cstdio>
#include "coproc/coproc_ports.h"
#include "coproc/dsp2/dsp2_state.h"

Dsp2State dsp2_state;

namespace {

constexpr uint8_t DSP2_STATUS = 0x80;

// $6000-$6FFF and $8000-$BFFF of any bank.
constexpr bool is_data_port(uint16_t address) {
    return (address & 0xF000) == 0x6000 || (address ^ 0x8000) < 0x4000;
}

constexpr uint8_t high_nibble(uint8_t b) { return b >> 4; }
constexpr uint8_t low_nibble(uint8_t b) { return b & 0x0F; }

// Nibble k of the parameter bytes, high nibble first.
uint8_t param_nibble(uint32_t k) {
    const uint8_t b = coproc_io.params[(k >> 1) % COPROC_BUFFER_SIZE];
    return (k & 1) ? low_nibble(b) : high_nibble(b);
}

// 8 rows of 8 packed 4-bit pixels to the console's 4 bpp character.
void convert_character() {
    CoprocIo& io = coproc_io;
    for (int i = 0; i < 32; ++i) io.out[i] = 0;
    for (int r = 0; r < 8; ++r) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t packed = io.params[r * 4 + x / 2];
            const uint8_t pixel = (x & 1) ? low_nibble(packed) : high_nibble(packed);
            const uint8_t mask = static_cast<uint8_t>(0x80 >> x);
            if (pixel & 1) io.out[2 * r] |= mask;
            if (pixel & 2) io.out[2 * r + 1] |= mask;
            if (pixel & 4) io.out[16 + 2 * r] |= mask;
            if (pixel & 8) io.out[17 + 2 * r] |= mask;
        }
    }
    io.out_left = 32;
}

// The product in uint32_t: 0xFFFF * 0xFFFF overflows a signed int.
void multiply() {
    CoprocIo& io = coproc_io;
    const uint32_t a = io.params[0] | io.params[1] << 8;
    const uint32_t b = io.params[2] | io.params[3] << 8;
    const uint32_t product = a * b;
    for (int i = 0; i < 4; ++i) io.out[i] = static_cast<uint8_t>(product >> (8 * i));
    io.out_left = 4;
}

void overlay(uint8_t n) {
    CoprocIo& io = coproc_io;
    const uint8_t t = low_nibble(dsp2_state.transparent);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t base = io.params[i], over = io.params[n + i];
        const uint8_t hi = high_nibble(over) == t ? high_nibble(base) : high_nibble(over);
        const uint8_t lo = low_nibble(over) == t ? low_nibble(base) : low_nibble(over);
        io.out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    io.out_left = n;
}

void mirror(uint8_t n) {
    CoprocIo& io = coproc_io;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t b = io.params[i];
        io.out[n - 1 - i] = static_cast<uint8_t>(low_nibble(b) << 4 | high_nibble(b));
    }
    io.out_left = n;
}

// Output pixel j is source pixel (j * d) / m; pixels past the d received
// read whatever the parameter buffer still holds.
void scale(uint8_t d, uint8_t m) {
    CoprocIo& io = coproc_io;
    for (uint32_t i = 0; i < m; ++i) {
        const uint8_t left = param_nibble((2 * i * d) / m);
        const uint8_t right = param_nibble(((2 * i + 1) * d) / m);
        io.out[i] = static_cast<uint8_t>(left << 4 | right);
    }
    io.out_left = m;
}

// Starts the data stage of a two-stage command, or runs it at once when it
// has no data bytes.
void expect_data(uint32_t length) {
    CoprocIo& io = coproc_io;
    io.param_count = 0;
    io.params_due = length;
    io.waiting_for_command = length == 0;
}

// The overlay and the mirror: a one-byte header n, then `per_count` * n data
// bytes; an empty header starts no data stage but leaves the stage set.
void run_counted(uint8_t& stage, uint8_t& count, uint32_t per_count, void (*data_stage)(uint8_t n)) {
    if (stage) {
        stage = 0;
        data_stage(count);
        return;
    }
    count = coproc_io.params[0];
    stage = 1;
    if (count != 0) expect_data(per_count * count);
}

void run_scale() {
    Dsp2State& s = dsp2_state;
    if (s.scale_stage) {
        s.scale_stage = 0;
        scale(s.scale_pixels, s.scale_bytes);
        return;
    }
    s.scale_pixels = coproc_io.params[0];
    s.scale_bytes = coproc_io.params[1];
    s.scale_stage = 1;
    if (s.scale_bytes == 0) return;
    const uint32_t length = (s.scale_pixels + 1u) >> 1;
    expect_data(length);
    // No data bytes: the data stage runs now, so the next byte is a command.
    if (length == 0) run_scale();
}

void run_overlay() { run_counted(dsp2_state.overlay_stage, dsp2_state.overlay_count, 2, overlay); }
void run_mirror() { run_counted(dsp2_state.mirror_stage, dsp2_state.mirror_count, 1, mirror); }
void set_transparent() { dsp2_state.transparent = coproc_io.params[0]; }
void do_nothing() {}

struct Dsp2Command {
    uint8_t code;
    uint8_t param_bytes;  // of the first stage
    void (*run)();
};

const Dsp2Command DSP2_COMMANDS[] = {
    {0x01, 32, convert_character},
    {0x03, 1, set_transparent},
    {0x05, 1, run_overlay},
    {0x06, 1, run_mirror},
    {0x09, 4, multiply},
    {0x0D, 2, run_scale},
    {0x0F, 0, do_nothing},
};

const Dsp2Command* find_command(uint8_t code) {
    for (const Dsp2Command& c : DSP2_COMMANDS) {
        if (c.code == code) return &c;
    }
    return nullptr;
}

}  // namespace

uint8_t dsp2_read(uint16_t address) {
    if (!is_data_port(address)) return DSP2_STATUS;
    CoprocIo& io = coproc_io;
    if (io.out_left == 0) return 0xFF;
    const uint8_t value = io.out_pos < COPROC_BUFFER_SIZE ? io.out[io.out_pos] : 0xFF;
    ++io.out_pos;
    if (io.out_pos == io.out_left) io.out_left = 0;
    return value;
}

void dsp2_write(uint8_t value, uint16_t address) {
    if (!is_data_port(address)) return;
    CoprocIo& io = coproc_io;
    if (io.waiting_for_command) {
        io.command = value;
        io.param_count = 0;
        io.waiting_for_command = 0;
        const Dsp2Command* command = find_command(value);
        if (!command) std::printf("Op%02X\n", value);
        io.params_due = command ? command->param_bytes : 0;
        // Commands without parameters (0x0F and the unknown ones) do nothing.
        if (io.params_due == 0) io.waiting_for_command = 1;
        return;
    }
    coproc_store_param(value);
    if (io.param_count != io.params_due) return;
    io.waiting_for_command = 1;
    io.out_pos = 0;
    const Dsp2Command* command = find_command(io.command);
    if (command) command->run();
}
