// The seeded generator behind the sound ports' made-up answers: a 32-bit
// xorshift whose every bit is usable (the answers test single low bits).
#include "picture/sound_port_random.h"

SoundPortRandom sound_port_random = {0x2545F491u};

void seed_sound_port_random(uint32_t seed) { sound_port_random.state = seed ? seed : 0x2545F491u; }

uint32_t next_sound_port_random() {
    uint32_t x = sound_port_random.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    sound_port_random.state = x;
    return x >> 1;
}
