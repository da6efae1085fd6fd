// The DSP and voice engine set up in memory for the sound tests: a clean
// register file and engine at a chosen rate, register writes through $F2/$F3,
// and BRR blocks written into sound RAM.
#pragma once
#include <cstdint>
#include <vector>

// Sound RAM allocated once; registers as after a machine reset (FLG 0x60),
// the engine reset and set to rate and channels, mute cleared.
void sound_fixture_reset(uint32_t rate, bool stereo);
void dsp_write(uint8_t address, uint8_t value);
uint8_t dsp_read(uint8_t address);

// Writes BRR blocks at address (9 bytes each) with the given header per
// block and 16 nibbles (-8..7) per block.
struct BrrBlock {
    uint8_t header;
    int8_t nibbles[16];
};
void write_brr(uint16_t address, const std::vector<BrrBlock>& blocks);
// One block of 16 equal nibbles.
BrrBlock constant_block(uint8_t header, int8_t nibble);
// Directory entry srcn at page dir: start and loop addresses.
void write_directory(uint8_t dir, uint8_t srcn, uint16_t start, uint16_t loop);

// Voice v set up to play sample srcn (directory page 2) with direct GAIN
// gain, volumes vol and pitch registers; not keyed on.
void set_up_voice(int v, uint8_t srcn, uint8_t gain, uint8_t vol, uint16_t pitch);

// Voice v on a one-block looping sample (nibbles 1) at 0x1000, through
// set_up_voice; not keyed on.
void looping_voice(int v, uint8_t gain);

// Mixes count values.
std::vector<int16_t> mix(int count);
