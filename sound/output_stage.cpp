// The mixer's output stage: the echo delay line with its 8-tap FIR filter and
// feedback, then master and echo volumes, division by 128 and clipping.
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"

namespace {

int16_t clip(int64_t x) {
    if (x > 32767) return 32767;
    if (x < -32768) return -32768;
    return static_cast<int16_t>(x);
}

// Echo values from unusual game data (strong feedback through a loud filter)
// leave the 32-bit range: products are taken in 64 bits and what is stored
// back wraps to 32.
int32_t wrap32(int64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x))); }

// The filter over the newest history entry x[0]; taps are TapDistance apart
// going back through x[-1], x[-2], ...
template <int TapDistance>
int32_t fir_filter(const int32_t* x) {
    const int32_t* c = fir_coefficients;
    const int64_t sum = static_cast<int64_t>(c[0]) * x[0] + static_cast<int64_t>(c[1]) * x[-TapDistance] +
                        static_cast<int64_t>(c[2]) * x[-2 * TapDistance] +
                        static_cast<int64_t>(c[3]) * x[-3 * TapDistance] +
                        static_cast<int64_t>(c[4]) * x[-4 * TapDistance] +
                        static_cast<int64_t>(c[5]) * x[-5 * TapDistance] +
                        static_cast<int64_t>(c[6]) * x[-6 * TapDistance] +
                        static_cast<int64_t>(c[7]) * x[-7 * TapDistance];
    return wrap32(sum / 128);
}

// The dry mix of value i: voices without echo plus those feeding the echo.
// Eight voices stay far inside 2^24, so a master volume product fits 32 bits.
inline int32_t dry(int i, bool echo_on) { return echo_on ? mix_buffer[i] + echo_input[i] : mix_buffer[i]; }

void dry_output(int16_t* out, int pairs, bool stereo) {
    const int32_t left = sound_state.master_volume_left;
    const int32_t right = sound_state.master_volume_right;
    const bool echo_on = sound_state.echo_on != 0;
    if (stereo) {
        for (int j = 0; j < pairs; ++j) {
            out[2 * j] = clip(left * dry(2 * j, echo_on) / 128);
            out[2 * j + 1] = clip(right * dry(2 * j + 1, echo_on) / 128);
        }
    } else {
        for (int j = 0; j < pairs; ++j) out[j] = clip(left * dry(j, echo_on) / 128);
    }
}

// The echo path over count samples (mono) or pairs (stereo). In stereo both
// channels take the echo from the left entry of each stored pair, the FIR
// history has 16 entries with taps two apart; in mono 8 entries, taps one apart.
// The ring history is unrolled into a straight line for the piece (its oldest
// entries first, then one entry per sample) and the newest entries go back
// into the ring at the end.
template <bool Stereo, bool Trivial>
void echo_output(int16_t* out, int count) {
    constexpr uint32_t STRIDE = Stereo ? 2 : 1;
    constexpr uint32_t HISTORY = Stereo ? 16 : 8;
    constexpr uint32_t HISTORY_MASK = HISTORY - 1;
    SoundState& s = sound_state;
    const uint32_t length = s.echo_length;
    // Even in stereo: a mono run may have left the position odd.
    uint32_t pos = Stereo ? s.echo_position & ~1u : s.echo_position;
    if (pos >= length) pos = 0;
    int32_t line[HISTORY + MIX_BUFFER_VALUES];
    const uint32_t h = fir_history_index;
    if (!Trivial)
        for (uint32_t m = 0; m < HISTORY; ++m) line[m] = fir_history[(h + m - HISTORY) & HISTORY_MASK];
    const int32_t feedback = s.echo_feedback;
    const int32_t master_left = s.master_volume_left;
    const int32_t master_right = s.master_volume_right;
    const int64_t echo_left = s.echo_volume_left;
    const int64_t echo_right = s.echo_volume_right;
    for (int j = 0; j < count; ++j) {
        const int32_t e = echo_buffer[pos];
        int32_t f = e;
        if (!Trivial) {
            int32_t* x = line + HISTORY + j;
            *x = e;
            f = fir_filter<Stereo ? 2 : 1>(x);
        }
        const int64_t fb = static_cast<int64_t>(feedback) * f / 128;
        const int i = static_cast<int>(STRIDE) * j;
        echo_buffer[pos] = wrap32(echo_input[i] + fb);
        if (Stereo) echo_buffer[pos + 1] = wrap32(echo_input[i + 1] + fb);
        pos += STRIDE;
        if (pos >= length) pos = 0;
        out[i] = clip((master_left * dry(i, true) + echo_left * f) / 128);
        if (Stereo) out[i + 1] = clip((master_right * dry(i + 1, true) + echo_right * f) / 128);
    }
    s.echo_position = pos;
    if (!Trivial) {
        const uint32_t n = static_cast<uint32_t>(count);
        for (uint32_t m = 0; m < HISTORY; ++m) fir_history[(h + n + m - HISTORY) & HISTORY_MASK] = line[n + m];
        fir_history_index = h + n;
    }
}

}  // namespace

void sound_output_stage(int16_t* out, int pairs) {
    const bool stereo = sound_settings.stereo != 0;
    if (!sound_state.echo_on || sound_state.echo_length == 0)
        dry_output(out, pairs, stereo);
    else if (stereo)
        sound_state.fir_is_trivial ? echo_output<true, true>(out, pairs) : echo_output<true, false>(out, pairs);
    else
        sound_state.fir_is_trivial ? echo_output<false, true>(out, pairs) : echo_output<false, false>(out, pairs);
}
