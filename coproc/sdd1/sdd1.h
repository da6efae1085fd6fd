// The S-DD1: the bank registers $4804-$4807 that show a megabyte of the image
// in each quarter of banks $C0-$FF, and the decompressor that DMA runs on
// compressed sources.
#pragma once
#include <cstdint>

// Decoder state, set up anew by every decompression.
struct Sdd1DecoderState {
    uint8_t bitplane_type;     // 0 two planes, 1 eight, 2 four, 3 one byte per pixel
    uint32_t high_mask;        // history bits that pick the context, by selector
    uint32_t low_mask;
    uint32_t bit_register;     // input bits not yet used, in the low bit_count bits
    uint32_t bit_count;
    const uint8_t* input;      // next input byte
    const uint8_t* input_end;  // past the last readable byte: zero bits follow
    uint8_t run[8];            // run counter per code number
    uint8_t state[32];         // index into the evolution table per context
    uint8_t mps[32];           // most probable symbol per context
    uint32_t history[8];       // bits decoded per plane
};

extern Sdd1DecoderState sdd1_decoder;

struct Sdd1Evolution {
    uint8_t code;      // run code number 0-7
    uint8_t next_mps;  // state after a run of most probable symbols
    uint8_t next_lps;  // state after a less probable symbol
};

extern const Sdd1Evolution sdd1_evolution_table[33];
// run[i] = 128 - (i with its 7 bits reversed).
extern const uint8_t* const sdd1_run_table;

// Clears $4800-$4803, sets the bank registers to 0-3 and maps each quarter.
void sdd1_reset();
// Banks $C0 + 16 * index ... $CF + 16 * index read megabyte `megabyte` of the
// image, 64 KB per bank; offsets past the image wrap around it.
void sdd1_set_bank_map(int index, int megabyte);
// Decodes length bytes (0 = 65536) from the in_size bytes at in; past them
// the input reads as zero bits.
void sdd1_decompress(uint8_t* out, const uint8_t* in, uint32_t in_size, uint32_t length);
