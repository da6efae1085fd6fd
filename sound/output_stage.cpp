// The mixer's output stage: the echo delay line with its 8-tap FIR filter and
// feedback, then master and echo volumes, division by 128 and clipping.
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include <type_traits>

namespace {

// One unsigned test for the usual case of a value inside the 16-bit range.
template <typename T>
int16_t clip(T x) {
    using Unsigned = std::make_unsigned_t<T>;
    if (static_cast<Unsigned>(static_cast<Unsigned>(x) + 32768u) > 65535u) return x < 0 ? -32768 : 32767;
    return static_cast<int16_t>(x);
}

// Echo values from unusual game data (strong feedback through a loud filter)
// leave the 32-bit range: products are taken in 64 bits and what is stored
// back wraps to 32.
int32_t wrap32(int64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x))); }

// The filter over samples (or pairs) j0..j1: f[j] from the history line
// entries x[j], x[j - TapDistance], ... x[j - 7 TapDistance]. Sum is int64_t
// in general; int32_t when every tap is within +-2^20 (eight products of at
// most 2^27). The coefficients stay in locals for the loop.
template <int TapDistance, typename Sum>
void fir_filter(const int32_t* x, int32_t* f, int j0, int j1) {
    const Sum c0 = fir_coefficients[0], c1 = fir_coefficients[1], c2 = fir_coefficients[2];
    const Sum c3 = fir_coefficients[3], c4 = fir_coefficients[4], c5 = fir_coefficients[5];
    const Sum c6 = fir_coefficients[6], c7 = fir_coefficients[7];
    auto filter = [&](int j) __attribute__((always_inline)) {
        const int32_t* t = x + j;
        const Sum sum = c0 * t[0] + c1 * t[-TapDistance] + c2 * t[-2 * TapDistance] + c3 * t[-3 * TapDistance] +
                        c4 * t[-4 * TapDistance] + c5 * t[-5 * TapDistance] + c6 * t[-6 * TapDistance] +
                        c7 * t[-7 * TapDistance];
        f[j] = wrap32(sum / 128);
    };
    // Two values a loop turn.
    int j = j0;
    for (; j + 1 < j1; j += 2) {
        filter(j);
        filter(j + 1);
    }
    if (j < j1) filter(j);
}

// The dry mix of value i: voices without echo plus those feeding the echo.
// Eight voices stay far inside 2^24, so a master volume product fits 32 bits.
inline int32_t dry(int i, bool echo_on) { return echo_on ? mix_buffer[i] + echo_input[i] : mix_buffer[i]; }

// The dry mix with echo on, from value i's echo input; DryVoices false when
// only voices feeding the echo sound (mix_buffer was then not cleared).
template <bool DryVoices>
inline int32_t echo_dry(int i, int32_t input) { return DryVoices ? mix_buffer[i] + input : input; }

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

// Echo values (history entries, or the echo itself with the trivial filter)
// within these bounds keep every product and sum of the echo path inside 32
// bits: a filter sum of eight taps of at most 2^20 x 128, and with it echo,
// feedback and echo-volume products below 2^30 beside dry products below 2^26.
constexpr uint32_t NARROW_FIR_INPUT = 1u << 20;
constexpr uint32_t NARROW_ECHO = 1u << 23;

// Every value of x[0..n) lies in -bound..bound-1: the offset values ORed
// together stay below 2 x bound only then.
inline uint32_t offset_bits(const int32_t* x, uint32_t n, uint32_t bound) {
    uint32_t bits = 0;
    for (uint32_t m = 0; m < n; ++m) bits |= static_cast<uint32_t>(x[m]) + bound;
    return bits;
}

struct EchoPiece {
    uint32_t pos;
    uint32_t length;
    int32_t feedback;
    int32_t master_left;
    int32_t master_right;
    int32_t echo_left;
    int32_t echo_right;
};

// Samples (or pairs) j0..j1 of the echo path with the filtered echo
// echo[j]; Wide is int64_t, or int32_t where the bounds above hold.
template <bool Stereo, bool DryVoices, typename Wide>
void echo_samples(int16_t* out, const int32_t* echo, int j0, int j1, EchoPiece& p) {
    constexpr uint32_t STRIDE = Stereo ? 2 : 1;
    const uint32_t length = p.length;
    const Wide feedback = p.feedback;
    const int32_t master_left = p.master_left;
    const int32_t master_right = p.master_right;
    const Wide echo_left = p.echo_left;
    const Wide echo_right = p.echo_right;
    uint32_t pos = p.pos;
    // In straight runs up to the end of the delay line.
    for (int j = j0; j < j1;) {
        const int to_end = static_cast<int>((length - pos + STRIDE - 1) / STRIDE);
        const int run_end = j1 - j < to_end ? j1 : j + to_end;
        int32_t* to = echo_buffer + pos;
        pos += STRIDE * static_cast<uint32_t>(run_end - j);
        if (pos >= length) pos = 0;
        for (; j < run_end; ++j, to += STRIDE) {
            const int32_t f = echo[j];
            const Wide fb = feedback * f / 128;
            const int i = static_cast<int>(STRIDE) * j;
            // Each channel's echo input read once, for the delay line and
            // the dry mix.
            const int32_t in0 = echo_input[i];
            to[0] = wrap32(in0 + fb);
            out[i] = clip((master_left * echo_dry<DryVoices>(i, in0) + echo_left * f) / 128);
            if (Stereo) {
                const int32_t in1 = echo_input[i + 1];
                to[1] = wrap32(in1 + fb);
                out[i + 1] = clip((master_right * echo_dry<DryVoices>(i + 1, in1) + echo_right * f) / 128);
            }
        }
    }
    p.pos = pos;
}

// The echo path over count samples (mono) or pairs (stereo). In stereo both
// channels take the echo from the left entry of each stored pair, the FIR
// history has 16 entries with taps two apart; in mono 8 entries, taps one apart.
// The ring history is unrolled into a straight line for the piece (its oldest
// entries first, then one entry per sample) and the newest entries go back
// into the ring at the end. The echo reads go into the line a run at a time,
// each run at most one lap of the delay line long, so that no read in it
// comes after the write of the same entry.
template <bool Stereo, bool Trivial, bool DryVoices>
void echo_output(int16_t* out, int count) {
    constexpr uint32_t STRIDE = Stereo ? 2 : 1;
    constexpr uint32_t HISTORY = Stereo ? 16 : 8;
    constexpr uint32_t HISTORY_MASK = HISTORY - 1;
    constexpr uint32_t BOUND = Trivial ? NARROW_ECHO : NARROW_FIR_INPUT;
    SoundState& s = sound_state;
    EchoPiece p{Stereo ? s.echo_position & ~1u : s.echo_position,  // even in stereo: a mono run may have left it odd
                s.echo_length,
                s.echo_feedback,
                s.master_volume_left,
                s.master_volume_right,
                s.echo_volume_left,
                s.echo_volume_right};
    if (p.pos >= p.length) p.pos = 0;
    // No feedback and no echo volume: the filter's result is never heard.
    const bool unheard = p.feedback == 0 && p.echo_left == 0 && p.echo_right == 0;
    const int lap = static_cast<int>((p.length + STRIDE - 1) / STRIDE);
    int32_t line[HISTORY + MIX_BUFFER_VALUES];
    // The echo as filtered, or as read with the trivial filter.
    int32_t filtered[Trivial ? 1 : MIX_BUFFER_VALUES];
    const int32_t* const echo = Trivial ? line + HISTORY : filtered;
    const uint32_t h = fir_history_index;
    if (!Trivial)
        for (uint32_t m = 0; m < HISTORY; ++m) line[m] = fir_history[(h + m - HISTORY) & HISTORY_MASK];
    for (int j0 = 0; j0 < count;) {
        const int j1 = count - j0 < lap ? count : j0 + lap;
        // The reads in straight runs up to the end of the delay line, their
        // bounds gathered on the way (and those of the history before them).
        uint32_t bits = Trivial ? 0 : offset_bits(line + j0, HISTORY, BOUND);
        uint32_t pos = p.pos;
        for (int j = j0; j < j1;) {
            const int to_end = static_cast<int>((p.length - pos + STRIDE - 1) / STRIDE);
            const int run = j1 - j < to_end ? j1 - j : to_end;
            const int32_t* from = echo_buffer + pos;
            int32_t* to = line + HISTORY + j;
            for (int k = 0; k < run; ++k) {
                const int32_t e = from[STRIDE * static_cast<uint32_t>(k)];
                to[k] = e;
                bits |= static_cast<uint32_t>(e) + BOUND;
            }
            pos += STRIDE * static_cast<uint32_t>(run);
            if (pos >= p.length) pos = 0;
            j += run;
        }
        if (unheard) {
            // Every product of the filtered echo is 0, whatever its value:
            // the delay line takes the input alone and the history moves on.
            echo_samples<Stereo, DryVoices, int32_t>(out, line + HISTORY, j0, j1, p);
        } else {
            const bool narrow = bits < 2 * BOUND;
            if (!Trivial) {
                if (narrow)
                    fir_filter<Stereo ? 2 : 1, int32_t>(line + HISTORY, filtered, j0, j1);
                else
                    fir_filter<Stereo ? 2 : 1, int64_t>(line + HISTORY, filtered, j0, j1);
            }
            if (narrow)
                echo_samples<Stereo, DryVoices, int32_t>(out, echo, j0, j1, p);
            else
                echo_samples<Stereo, DryVoices, int64_t>(out, echo, j0, j1, p);
        }
        j0 = j1;
    }
    s.echo_position = p.pos;
    if (!Trivial) {
        const uint32_t n = static_cast<uint32_t>(count);
        for (uint32_t m = 0; m < HISTORY; ++m) fir_history[(h + n + m - HISTORY) & HISTORY_MASK] = line[n + m];
        fir_history_index = h + n;
    }
}

// The echo path for the piece's filter and sources.
template <bool Stereo>
void echo_stage(int16_t* out, int pairs, bool dry_voices) {
    if (sound_state.fir_is_trivial)
        dry_voices ? echo_output<Stereo, true, true>(out, pairs) : echo_output<Stereo, true, false>(out, pairs);
    else
        dry_voices ? echo_output<Stereo, false, true>(out, pairs) : echo_output<Stereo, false, false>(out, pairs);
}

}  // namespace

void sound_output_stage(int16_t* out, int pairs, bool dry_voices) {
    const bool stereo = sound_settings.stereo != 0;
    if (!sound_state.echo_on || sound_state.echo_length == 0)
        dry_output(out, pairs, stereo);
    else if (stereo)
        echo_stage<true>(out, pairs, dry_voices);
    else
        echo_stage<false>(out, pairs, dry_voices);
}
