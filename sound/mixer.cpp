// The voice engine's frame mix: each sounding voice in turn over the whole
// frame (envelope, position step, BRR blocks, noise, pitch modulation), then
// the output stage with echo, master volumes and clipping.
#include "sound/dsp_register_map.h"
#include "sound/rate_tables.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include <cstring>

SoundSettings sound_settings;
SoundState sound_state;
int32_t mix_buffer[MIX_BUFFER_VALUES];
int32_t echo_input[MIX_BUFFER_VALUES];
int32_t pitch_mod_buffer[MIX_BUFFER_VALUES];
int32_t echo_buffer[ECHO_BUFFER_ENTRIES];
int32_t fir_coefficients[8];
int32_t fir_history[16];
uint32_t fir_history_index;

namespace {

// Stereo voices with equal volumes add one value a pair here, dry or feeding
// the echo; the fold puts it into both channels.
int32_t centred_mix[MIX_BUFFER_VALUES / 2];
int32_t centred_echo_input[MIX_BUFFER_VALUES / 2];

constexpr int32_t ATTACK_TOP = 125;
constexpr int32_t BENT_KNEE = 94;
constexpr int32_t HALF_LEVEL = 0x7F0000;  // about half a level in the 8.24 envelope

uint32_t sustain_step(const SoundVoice& voice) {
    if (!sound_settings.playback_rate || voice.sustain_time == -1 || voice.sustain_time == 0) return 0;
    return sustain_table[voice.sustain_rate][ENV_SUSTAIN];
}

uint32_t decay_step(const SoundVoice& voice) {
    if (!sound_settings.playback_rate || voice.decay_time == -1 || voice.decay_time == 0) return 0;
    return decay_table[voice.decay_rate][ENV_DECAY];
}

// k times x255/256 on the fine level.
void exponential_ticks(SoundVoice& voice, uint32_t k) {
    for (uint32_t i = 0; i < k; ++i) voice.envelope_fine = (voice.envelope_fine >> 8) * 255;
    voice.envelope_level = voice.envelope_fine >> 24;
}

void linear_level(SoundVoice& voice, int32_t level) {
    voice.envelope_level = level;
    voice.envelope_fine = envelope_fine_of(level);
}

// k envelope ticks by the voice's state; false when the voice fell silent.
bool envelope_ticks(int v, SoundVoice& voice, uint32_t k) {
    const int32_t rise = static_cast<int32_t>(2 * k);
    switch (voice.state) {
    case ENV_ATTACK:
        linear_level(voice, voice.envelope_level + rise);
        if (voice.envelope_level > ATTACK_TOP) {
            linear_level(voice, 127);
            if (voice.sustain_level == 8) {
                voice.state = ENV_SUSTAIN;
                voice.envelope_target = 0;
                voice.envelope_step = sustain_step(voice);
            } else {
                voice.state = ENV_DECAY;
                voice.envelope_target = static_cast<int16_t>(static_cast<int32_t>(voice.sustain_level * 127) >> 3);
                voice.envelope_step = decay_step(voice);
            }
        }
        break;
    case ENV_DECAY:
        exponential_ticks(voice, k);
        if (voice.envelope_level > voice.envelope_target) break;
        if (voice.envelope_level <= 0) {
            sound_voice_fall_silent(v);
            return false;
        }
        voice.state = ENV_SUSTAIN;
        voice.envelope_target = 0;
        voice.envelope_step = sustain_step(voice);
        break;
    case ENV_SUSTAIN:
    case ENV_EXP_DECREASE:
        exponential_ticks(voice, k);
        if (voice.envelope_level <= 0) {
            sound_voice_fall_silent(v);
            return false;
        }
        break;
    case ENV_RELEASE:
        voice.envelope_fine -= static_cast<int32_t>(k) * HALF_LEVEL;
        voice.envelope_level = voice.envelope_fine >> 24;
        if (voice.envelope_level <= 0) {
            sound_voice_fall_silent(v);
            return false;
        }
        break;
    case ENV_DIRECT:
        voice.envelope_target = 0;
        voice.envelope_step = 0;
        return true;
    case ENV_LINEAR_INCREASE:
        linear_level(voice, voice.envelope_level + rise);
        if (voice.envelope_level > ATTACK_TOP) {
            linear_level(voice, 127);
            voice.state = voice.mode = ENV_DIRECT;
        }
        break;
    case ENV_BENT_INCREASE:
        if (voice.envelope_level <= BENT_KNEE) {
            linear_level(voice, voice.envelope_level + rise);
        } else {
            voice.envelope_fine += static_cast<int32_t>(k) * HALF_LEVEL;
            voice.envelope_level = voice.envelope_fine >> 24;
        }
        if (voice.envelope_level > ATTACK_TOP) {
            linear_level(voice, 127);
            voice.state = voice.mode = ENV_DIRECT;
        }
        break;
    case ENV_LINEAR_DECREASE:
        linear_level(voice, voice.envelope_level - rise);
        if (voice.envelope_level <= 0) {
            sound_voice_fall_silent(v);
            return false;
        }
        break;
    default:
        break;
    }
    sound_voice_scale_volumes(voice);
    return true;
}

uint32_t loop_address(const SoundVoice& voice) {
    const uint32_t entry = (apu.dsp_registers[DSP_DIR] * 256u + voice.srcn * 4u) & 0xFFFF;
    return spc.sound_ram[entry + 2] | spc.sound_ram[entry + 3] << 8;
}

void advance_noise(SoundVoice& voice, uint32_t n) {
    uint32_t s = sound_settings.noise_lfsr;
    for (uint32_t i = 0; i < n; ++i) s = (s << 1) ^ (s & 0x40000000 ? 0x40001u : 0u);
    sound_settings.noise_lfsr = s;
    // The low 15 bits, sign-extended.
    voice.current_sample = static_cast<int16_t>(static_cast<int32_t>(s << 17) >> 17);
}

// n whole samples onward; false when the voice fell silent.
bool advance_position(int v, SoundVoice& voice, uint32_t n) {
    voice.block_index += n;
    voice.current_sample = voice.next_sample;
    if (voice.block_index <= 15) {
        voice.next_sample = voice.block[voice.block_index];
    } else if (voice.block_index > BLOCK_INDEX_ENDED - 1) {
        // The one-shot sample ended at an earlier step.
        sound_voice_fall_silent(v);
        return false;
    } else {
        for (;;) {
            voice.block_index -= 16;
            if (voice.block_end) {
                if (!voice.loop_flag) {
                    voice.next_sample = voice.current_sample;
                    voice.block_index = BLOCK_INDEX_ENDED;
                    break;
                }
                voice.block_end = 0;
                voice.sample_address = loop_address(voice);
                apu.dsp_registers[DSP_ENDX] |= static_cast<uint8_t>(1u << v);
            }
            sound_decode_voice_block(voice);
            if (voice.block_index <= 15) {
                voice.next_sample = voice.block[voice.block_index];
                break;
            }
        }
    }
    if (voice.noise) advance_noise(voice, n);
    return true;
}

void start_sample(SoundVoice& voice) {
    sound_decode_voice_block(voice);
    voice.current_sample = voice.block[0];
    // Steps of 16 samples or more still start inside the first block.
    uint32_t index = voice.step < 0x10000 ? 1 : voice.step >> 16;
    if (index > 15) index = 15;
    voice.block_index = index;
    voice.next_sample = voice.block[index];
    voice.needs_decode = 0;
}

// Envelope ticks come when the counter passes 0xFFFF; this many samples can
// be taken before the next one without testing. With inverse =
// (2^32 - 1) / step, (0xFFFF - counter) x inverse / 2^32 is below
// (0xFFFF - counter) / step and at most one short of it.
inline uint32_t samples_before_tick(uint32_t counter, uint32_t inverse) {
    if (counter > 0xFFFF) return 0;
    return static_cast<uint32_t>((static_cast<uint64_t>(0xFFFF - counter) * inverse) >> 32);
}

// The inverse for samples_before_tick; a step of 0 never ticks.
inline uint32_t tick_inverse(uint32_t envelope_step) { return envelope_step ? 0xFFFFFFFFu / envelope_step : 0; }

// The voice's hot values live in locals for the frame (stores into the work
// buffers could otherwise alias the record) and go back to the record before
// every out-of-line envelope or position event and at the end. A Plain voice
// is neither pitch-modulated nor modulating the next one and plays no noise,
// so its loop carries none of those tests; a Fast one (step of a whole sample
// or more) moves at every sample, a slow one only when its fraction carries.
// The frame goes in runs between envelope ticks: inside a run the envelope
// counter only grows, so it is added once per run and only the sample that
// may tick tests it. A Centred voice has equal left and right volumes, so its
// two products are one, and in stereo it adds that one value a pair into the
// centred buffer of its destination, which goes into both channels once all
// voices are mixed.
template <bool Stereo, bool Plain, bool Centred, bool Fast>
void mix_voice(int v, int pairs, uint32_t modulation_bits) {
    SoundVoice& voice = sound_state.voices[v];
    const bool modulated = !Plain && ((modulation_bits >> v) & 1);
    const bool modulates = !Plain && ((modulation_bits >> (v + 1)) & 1);
    const bool noise = !Plain && voice.noise != 0;
    // A voice that feeds the echo adds into the echo input only; the output
    // stage adds that to the dry mix.
    int32_t* const out = Stereo && Centred ? (voice.echo_target ? centred_echo_input : centred_mix)
                         : voice.echo_target ? voice.echo_target
                                             : mix_buffer;
    // The block index is kept less 16, so that the step's add also tells
    // whether it stays within the block (the result is then negative).
    const int16_t* const block_end = voice.block + 16;
    const uint32_t base_step = voice.step;
    // The 16-bit position fraction sits in the top half of high, so that the
    // carry out of a step's fraction is the whole sample it adds.
    const uint32_t base_step_high = base_step << 16;
    const uint32_t base_step_whole = base_step >> 16;
    uint32_t high = voice.position_fraction << 16;
    uint32_t counter = voice.envelope_counter;
    uint32_t envelope_step = voice.envelope_step;
    uint32_t inverse = tick_inverse(envelope_step);
    intptr_t index = static_cast<intptr_t>(voice.block_index) - 16;
    // A plain voice keeps no copy of the next sample in the loop, and a slow
    // one none of the current sample either: they are the block's samples
    // at and (slow) before the index; the mix set-up checks that this holds
    // on entry. At index 0, right after a new block, the record holds the
    // current one.
    constexpr bool NextFromBlock = Plain;
    constexpr bool CurrentFromBlock = Plain && !Fast;
    int32_t sample = CurrentFromBlock ? 0 : voice.current_sample;
    int32_t next = NextFromBlock ? 0 : voice.next_sample;
    int32_t scaled_left = voice.scaled_left;
    int32_t scaled_right = voice.scaled_right;
    int32_t left = (CurrentFromBlock ? voice.current_sample : sample) * scaled_left / 128;
    int32_t right = Centred ? left : (CurrentFromBlock ? voice.current_sample : sample) * scaled_right / 128;
    // Hands the locals back to the record before an out-of-line event.
    auto store = [&] {
        voice.envelope_counter = counter;
        voice.position_fraction = high >> 16;
        voice.block_index = static_cast<uint32_t>(index) + 16;
        if (!CurrentFromBlock)
            voice.current_sample = static_cast<int16_t>(sample);
        else if (index < 0 && index > -16)
            voice.current_sample = block_end[index - 1];
        if (!NextFromBlock)
            voice.next_sample = static_cast<int16_t>(next);
        else if (index < 0)
            voice.next_sample = block_end[index];
    };
    auto reload = [&] {
        index = static_cast<intptr_t>(voice.block_index) - 16;
        if (!CurrentFromBlock) sample = voice.current_sample;
        if (!NextFromBlock) next = voice.next_sample;
        scaled_left = voice.scaled_left;
        scaled_right = voice.scaled_right;
        const int32_t now = CurrentFromBlock ? voice.current_sample : sample;
        left = now * scaled_left / 128;
        right = Centred ? left : now * scaled_right / 128;
    };
    // The position step and the contribution of sample j; false when the
    // voice fell silent.
    auto output = [&](int j) __attribute__((always_inline)) {
        uint32_t step_high = base_step_high;
        uint32_t step_whole = base_step_whole;
        if (modulated) {
            const uint32_t step = (base_step * (static_cast<uint32_t>(pitch_mod_buffer[j] + 0x800000) >> 16)) >> 7;
            step_high = step << 16;
            step_whole = step >> 16;
        }
        high += step_high;
        const uint32_t carry = high < step_high ? 1 : 0;
        // Whole samples onward: the carry alone for a slow plain voice.
        const uint32_t n = Plain && !Fast ? carry : step_whole + carry;
        if (Plain && Fast ? true : n != 0) {
            const intptr_t to = index + static_cast<intptr_t>(n);
            if (to < 0 && !noise) {
                // Within the block: the common step, without the call.
                const int32_t now = NextFromBlock ? block_end[index] : next;
                if (!CurrentFromBlock) sample = now;
                index = to;
                if (!NextFromBlock) next = block_end[index];
                left = now * scaled_left / 128;
                right = Centred ? left : now * scaled_right / 128;
            } else if (static_cast<uintptr_t>(to) <= 15 && !voice.block_end && !noise) {
                // Into the next block of the sample, which is not an end
                // block: no loop, no ENDX, only the block's decoding.
                const int32_t now = NextFromBlock ? block_end[index] : next;
                if (CurrentFromBlock)
                    voice.current_sample = static_cast<int16_t>(now);
                else
                    sample = now;
                index = to - 16;
                sound_decode_voice_block(voice);
                if (!NextFromBlock) next = block_end[index];
                left = now * scaled_left / 128;
                right = Centred ? left : now * scaled_right / 128;
            } else {
                store();
                if (!advance_position(v, voice, n)) return false;
                reload();
            }
        }
        if (modulates) pitch_mod_buffer[j] = sample * voice.envelope_level;
        if (Stereo && Centred) {
            out[j] += left;
        } else if (Stereo) {
            out[2 * j] += left;
            out[2 * j + 1] += right;
        } else {
            out[j] += left;
        }
        return true;
    };
    int j = 0;
    for (;;) {
        const uint32_t safe = envelope_step ? samples_before_tick(counter, inverse) : static_cast<uint32_t>(pairs);
        const int end = safe < static_cast<uint32_t>(pairs - j) ? j + static_cast<int>(safe) : pairs;
        counter += static_cast<uint32_t>(end - j) * envelope_step;
        // Four samples a turn: the loop's own count and test are paid once.
        for (; j + 3 < end; j += 4)
            if (!output(j) || !output(j + 1) || !output(j + 2) || !output(j + 3)) return;
        for (; j < end; ++j)
            if (!output(j)) return;
        if (j == pairs) break;
        counter += envelope_step;
        if (counter > 0xFFFF) {
            const uint32_t k = counter >> 16;
            counter &= 0xFFFF;
            store();
            if (!envelope_ticks(v, voice, k)) return;
            // The step changes only where the state does.
            if (voice.envelope_step != envelope_step) {
                envelope_step = voice.envelope_step;
                inverse = tick_inverse(envelope_step);
            }
            reload();
        }
        if (!output(j)) return;
        ++j;
    }
    store();
}

// How a voice is mixed this piece.
enum VoiceMix : uint8_t { MIX_SILENT, MIX_GENERAL, MIX_PLAIN, MIX_CENTRED };
using VoiceMixer = void (*)(int v, int pairs, uint32_t modulation_bits);

// The voice loop for a way of mixing, the channels and a fast or slow step.
VoiceMixer voice_mixer(VoiceMix mix, bool stereo, bool fast) {
    if (mix == MIX_CENTRED) return fast ? mix_voice<true, true, true, true> : mix_voice<true, true, true, false>;
    if (mix == MIX_PLAIN) {
        if (stereo) return fast ? mix_voice<true, true, false, true> : mix_voice<true, true, false, false>;
        return fast ? mix_voice<false, true, false, true> : mix_voice<false, true, false, false>;
    }
    return stereo ? mix_voice<true, false, false, false> : mix_voice<false, false, false, false>;
}

// The centred buffer c into both channels of the stereo buffer to, which
// other voices then add to.
void fold_centred(int32_t* to, const int32_t* c, int pairs) {
    for (int j = 0; j < pairs; ++j) to[2 * j] = to[2 * j + 1] = c[j];
}

// At most one work buffer of values.
void mix_chunk(int16_t* out, int values) {
    const bool stereo = sound_settings.stereo != 0;
    const int pairs = stereo ? values / 2 : values;
    const int used = stereo ? pairs * 2 : pairs;
    // Noise voices are never pitch-modulated.
    const uint32_t modulation_bits = sound_state.pitch_mod_bits & ~static_cast<uint32_t>(apu.dsp_registers[DSP_NON]);
    // Each sounding voice's way of mixing and its loop, and which buffers
    // it writes: a voice that feeds the echo adds into echo_input (or its
    // centred buffer) only, and the output stage adds that to the dry mix.
    VoiceMix mix[8] = {};
    VoiceMixer mixer[8] = {};
    bool stereo_writes[2] = {false, false};  // [feeds the echo]
    bool centred_writes[2] = {false, false};
    for (int v = 0; v < 8; ++v) {
        SoundVoice& voice = sound_state.voices[v];
        if (voice.state == ENV_SILENT) continue;
        if (voice.needs_decode) start_sample(voice);
        const bool plain = !((modulation_bits >> v) & 3) && !voice.noise;
        // The envelope scales both volumes alike, so equal ones stay equal.
        const bool centred = voice.volume_left == voice.volume_right && voice.scaled_left == voice.scaled_right;
        // A plain voice's loop takes the next sample (and a slow one's the
        // current one) from the block; a record that disagrees with its block
        // takes the general loop.
        const bool fast = voice.step > 0xFFFF;
        const uint32_t at = voice.block_index;
        if (plain && at <= 15 &&
            (voice.block[at] != voice.next_sample ||
             (!fast && at > 0 && voice.block[at - 1] != voice.current_sample)))
            mix[v] = MIX_GENERAL;
        else
            mix[v] = !plain ? MIX_GENERAL : centred && stereo ? MIX_CENTRED : MIX_PLAIN;
        mixer[v] = voice_mixer(mix[v], stereo, fast);
        (mix[v] == MIX_CENTRED ? centred_writes : stereo_writes)[voice.echo_target != nullptr] = true;
    }
    // Centred voices go first: a plain voice neither reads nor writes what
    // another one does, so the order changes no sum. Their buffers then
    // start the stereo ones in place of clearing them.
    if (centred_writes[0]) std::memset(centred_mix, 0, sizeof(int32_t) * static_cast<size_t>(pairs));
    if (centred_writes[1]) std::memset(centred_echo_input, 0, sizeof(int32_t) * static_cast<size_t>(pairs));
    for (int v = 0; v < 8; ++v)
        if (mix[v] == MIX_CENTRED) mixer[v](v, pairs, modulation_bits);
    // mix_buffer is written and read only when some voice without echo
    // sounds, or while echo is off or its length 0.
    const bool dry_voices = !sound_state.echo_on || sound_state.echo_length == 0 || stereo_writes[0] || centred_writes[0];
    const size_t stereo_bytes = sizeof(int32_t) * static_cast<size_t>(used);
    if (centred_writes[0])
        fold_centred(mix_buffer, centred_mix, pairs);
    else if (dry_voices)
        std::memset(mix_buffer, 0, stereo_bytes);
    if (centred_writes[1])
        fold_centred(echo_input, centred_echo_input, pairs);
    else if (sound_state.echo_on)
        std::memset(echo_input, 0, stereo_bytes);
    for (int v = 0; v < 8; ++v)
        if (mix[v] == MIX_GENERAL || mix[v] == MIX_PLAIN) mixer[v](v, pairs, modulation_bits);
    sound_output_stage(out, pairs, dry_voices);
    if (used < values) out[used] = 0;  // an odd stereo count has no pair for its last value
}

}  // namespace

void sound_init() {
    sound_settings.playback_rate = 0;
    sound_settings.stereo = 0;
    sound_reset(1);
    sound_settings.mute = 1;
}

void sound_reset(int full) {
    SoundState& s = sound_state;
    for (SoundVoice& voice : s.voices) {
        // The sample position, BRR history and echo target are kept.
        voice.state = voice.mode = ENV_SILENT;
        voice.noise = 0;
        voice.volume_left = voice.volume_right = 0;
        voice.frequency = 0;
        voice.position_fraction = 0;
        voice.loop_flag = 0;
        voice.envelope_target = 0;
        voice.envelope_counter = 0;
        voice.envelope_step = 0;
        voice.envelope_level = 0;
        voice.envelope_fine = 0;
        voice.scaled_left = voice.scaled_right = 0;
        voice.attack_time = voice.decay_time = voice.sustain_time = 0;
        voice.sustain_level = 0;
        voice.attack_rate = voice.decay_rate = voice.sustain_rate = 0;
    }
    s.echo_position = 0;
    s.echo_feedback = 0;
    static constexpr int32_t fir_reset[8] = {127, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(fir_coefficients, fir_reset, sizeof fir_coefficients);
    s.echo_length = 1;
    sound_settings.mute = 1;
    sound_settings.noise_lfsr = 1;
    if (full) {
        s.echo_volume_left = s.echo_volume_right = 0;
        s.echo_on = 0;
        s.echo_writes_enabled = 0;
        s.echo_enable_bits = 0;
        s.pitch_mod_bits = 0;
        // The machine reset also switches echo off for every voice and drops
        // key-ons still waiting from before it.
        for (SoundVoice& voice : s.voices) voice.echo_target = nullptr;
        dsp_key_on.kon_deferred = 0;
        dsp_key_on.kon_deferred_new = 0;
    }
    s.master_volume_left = s.master_volume_right = 127;
    s.fir_is_trivial = 1;
}

void sound_mix(int16_t* buffer, int count, int offset) {
    if (!buffer || count <= 0) return;
    int16_t* out = buffer + offset;
    if (sound_settings.mute || !spc.sound_ram) {
        std::memset(out, 0, sizeof(int16_t) * static_cast<size_t>(count));
        return;
    }
    // The work buffers hold one frame; a longer request is mixed in pieces.
    while (count > 0) {
        const int values = count < MIX_BUFFER_VALUES ? count : MIX_BUFFER_VALUES;
        mix_chunk(out, values);
        out += values;
        count -= values;
    }
}

void sound_mix_samples(int16_t* buffer, int count) { sound_mix(buffer, count, 0); }
