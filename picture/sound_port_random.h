// The one pseudo-random source of the picture unit: the made-up answers of
// the sound ports while sound is off (or for the line-0 quirk). Tests seed it.
#pragma once
#include <cstdint>

struct SoundPortRandom {
    uint32_t state;  // never 0
};

extern SoundPortRandom sound_port_random;

void seed_sound_port_random(uint32_t seed);
// The next value, 0 .. 0x7FFFFFFF, as the standard library's rand() gives.
uint32_t next_sound_port_random();
