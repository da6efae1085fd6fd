// The S-DD1 decompressor: an adaptive binary run-length decoder whose bits
// are predicted per bit plane from the plane's recent bits, written out as
// two-plane, four-plane, eight-plane or one-byte-per-pixel graphics.
#include "coproc/sdd1/sdd1.h"
#include <cstring>

Sdd1DecoderState sdd1_decoder;

namespace {

Sdd1DecoderState& d = sdd1_decoder;

constexpr uint32_t CONTEXT_HIGH_MASKS[4] = {0x1C0, 0x180, 0xC0, 0x180};
constexpr uint32_t CONTEXT_LOW_MASKS[4] = {1, 1, 1, 3};

// The next input bit, most significant first; zero past the input's end.
uint32_t input_bit() {
    if (d.bit_count == 0) {
        d.bit_register = d.input < d.input_end ? *d.input++ : 0;
        d.bit_count = 8;
    }
    d.bit_count -= 1;
    return (d.bit_register >> d.bit_count) & 1;
}

uint32_t input_bits(uint32_t count) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < count; ++i) v = (v << 1) | input_bit();
    return v;
}

uint32_t decode_bit(uint32_t context) {
    const uint32_t s = d.state[context];
    const Sdd1Evolution& e = sdd1_evolution_table[s];
    const uint32_t code = e.code;
    if (d.run[code] == 0) {
        if (input_bit() == 0) {
            // A run of 2^code most probable symbols with no less probable one.
            d.run[code] = static_cast<uint8_t>(0x80 + (1u << code));
        } else {
            const uint32_t v = input_bits(code);
            d.run[code] = sdd1_run_table[((v << (7 - code)) | (0x7Fu >> code)) & 0x7F];
        }
    }
    const uint32_t w = d.run[code];
    d.run[code] = static_cast<uint8_t>(w - 1);
    uint32_t bit = d.mps[context];
    if (w == 0x81) {
        d.state[context] = e.next_mps;
        d.run[code] = 0;
    } else if (w == 1) {
        bit ^= 1;
        if (s < 2) d.mps[context] ^= 1;
        d.state[context] = e.next_lps;
    }
    return bit;
}

// One bit of plane p; odd planes use the upper 16 contexts.
uint32_t plane_bit(uint32_t p) {
    const uint32_t h = d.history[p];
    uint32_t context = (h & d.low_mask) | ((h >> 5) & (d.high_mask >> 5));
    if (p & 1) context += 0x10;
    const uint32_t bit = decode_bit(context);
    d.history[p] = (h << 1) | bit;
    return bit;
}

// Two interleaved planes of one row: their bytes, most significant bit first.
void plane_pair(uint32_t p, uint8_t& first, uint8_t& second) {
    uint32_t a = 0, b = 0;
    for (int i = 0; i < 8; ++i) {
        a = (a << 1) | plane_bit(p);
        b = (b << 1) | plane_bit(p + 1);
    }
    first = static_cast<uint8_t>(a);
    second = static_cast<uint8_t>(b);
}

// Types 0-2: pairs of plane bytes; the pair of planes moves on every 16
// bytes through `pairs` pairs (1 keeps planes 0 and 1).
void decode_planar(uint8_t* out, uint32_t length, uint32_t pairs) {
    uint32_t pair = 0;
    for (uint32_t n = 0; n < length;) {
        uint8_t first, second;
        plane_pair(2 * pair, first, second);
        out[n++] = first;
        if (n == length) break;
        out[n++] = second;
        if ((n & 15) == 0) pair = (pair + 1) % pairs;
    }
}

// Type 3: each byte's bit i from plane i, least significant first.
void decode_packed(uint8_t* out, uint32_t length) {
    for (uint32_t n = 0; n < length; ++n) {
        uint32_t byte = 0;
        for (uint32_t i = 0; i < 8; ++i) byte |= plane_bit(i) << i;
        out[n] = static_cast<uint8_t>(byte);
    }
}

}  // namespace

void sdd1_decompress(uint8_t* out, const uint8_t* in, uint32_t in_size, uint32_t length) {
    if (length == 0) length = 0x10000;
    std::memset(&d, 0, sizeof d);
    d.input = in;
    d.input_end = in + in_size;
    const uint32_t header = input_bits(8);
    d.bitplane_type = static_cast<uint8_t>(header >> 6);
    const uint32_t selector = (header >> 4) & 3;
    d.high_mask = CONTEXT_HIGH_MASKS[selector];
    d.low_mask = CONTEXT_LOW_MASKS[selector];
    // The stream goes on at bit 3 of the header byte.
    d.bit_register = header;
    d.bit_count = 4;
    switch (d.bitplane_type) {
    case 0: decode_planar(out, length, 1); break;
    case 1: decode_planar(out, length, 4); break;
    case 2: decode_planar(out, length, 2); break;
    default: decode_packed(out, length); break;
    }
}
