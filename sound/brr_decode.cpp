// BRR sample decoding: one 9-byte block (header and 16 four-bit samples)
// into the voice's 16 decoded samples, with the four prediction filters.
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"

namespace {

constexpr uint32_t LAST_BLOCK_ADDRESS = 0xFFF6;

int32_t as_16_bits(int32_t x) { return static_cast<int16_t>(x); }

// Sums in unsigned 32 bits: game data can drive filters 2 and 3 past the
// signed range, and the carried value then wraps instead of overflowing.
int32_t wrap_sum(uint32_t x) { return static_cast<int32_t>(x); }

// One sample from its scaled nibble n by the filter; p1 and p2 move on.
template <int Filter>
inline int32_t filter_sample(int32_t n, int32_t& p1, int32_t& p2) {
    const int32_t b = as_16_bits(p2);
    int32_t s;
    if (Filter == 0) {
        s = as_16_bits(n);
    } else if (Filter == 1) {
        const int32_t a = as_16_bits(p1);
        s = as_16_bits(n + a - (a >> 4));
    } else if (Filter == 2) {
        const int32_t q = p1 & ~3;
        s = wrap_sum(static_cast<uint32_t>(n) + 2u * static_cast<uint32_t>(q) - static_cast<uint32_t>(q >> 5) -
                     static_cast<uint32_t>(q >> 4) - static_cast<uint32_t>(b) + static_cast<uint32_t>(b >> 4));
    } else {
        const int32_t q = p1 & ~3;
        s = wrap_sum(static_cast<uint32_t>(n) + 2u * static_cast<uint32_t>(q) - static_cast<uint32_t>(q >> 3) -
                     static_cast<uint32_t>(q >> 4) - static_cast<uint32_t>(as_16_bits(p1) >> 6) -
                     static_cast<uint32_t>(b) + static_cast<uint32_t>(b >> 3) + static_cast<uint32_t>(b >> 4));
    }
    // Filters 2 and 3 carry the full result into the next sample.
    p2 = p1;
    p1 = s;
    return s;
}

// The two samples of one byte, high nibble first. A nibble n in the top four
// bits is n x 2^28; shifted right arithmetically by right = 28 - shift it is
// n << shift, sign and all.
template <int Filter>
inline void decode_byte(uint32_t byte, int right, int16_t* out, int32_t& p1, int32_t& p2) {
    const int32_t high = static_cast<int32_t>((byte & 0xF0) << 24) >> right;
    const int32_t low = static_cast<int32_t>(byte << 28) >> right;
    out[0] = static_cast<int16_t>(filter_sample<Filter>(high, p1, p2));
    out[1] = static_cast<int16_t>(filter_sample<Filter>(low, p1, p2));
}

// The 16 samples of one block with one filter, four bytes a loop turn; the
// history stays in locals and goes back to the voice at the end.
template <int Filter>
void decode_samples(SoundVoice& voice, const uint8_t* bytes, int right) {
    int32_t p1 = voice.brr_prev1;
    int32_t p2 = voice.brr_prev2;
    int16_t* out = voice.block;
    for (int i = 0; i < 8; i += 4) {
        decode_byte<Filter>(bytes[i], right, out + 2 * i, p1, p2);
        decode_byte<Filter>(bytes[i + 1], right, out + 2 * i + 2, p1, p2);
        decode_byte<Filter>(bytes[i + 2], right, out + 2 * i + 4, p1, p2);
        decode_byte<Filter>(bytes[i + 3], right, out + 2 * i + 6, p1, p2);
    }
    voice.brr_prev1 = p1;
    voice.brr_prev2 = p2;
}

}  // namespace

void sound_decode_voice_block(SoundVoice& voice) {
    const uint32_t address = voice.sample_address;
    if (address > LAST_BLOCK_ADDRESS) {
        // Past the end of sound RAM: silence that ends the sample.
        for (int16_t& s : voice.block) s = 0;
        voice.block_end = 1;
        voice.loop_flag = 0;
        return;
    }
    const uint8_t* data = spc.sound_ram + address;
    const uint32_t header = data[0];
    voice.sample_address = address + 9;
    const uint8_t end = header & 1;
    voice.block_end = end;
    if (end) voice.loop_flag = (header >> 1) & 1;
    // The shift is the header's top four bits, taken as 28 - shift.
    const int right = 28 - static_cast<int>(header >> 4);
    switch ((header >> 2) & 3) {
    case 0: decode_samples<0>(voice, data + 1, right); break;
    case 1: decode_samples<1>(voice, data + 1, right); break;
    case 2: decode_samples<2>(voice, data + 1, right); break;
    default: decode_samples<3>(voice, data + 1, right); break;
    }
}

void sound_decode_brr_block(int v) { sound_decode_voice_block(sound_state.voices[v]); }
