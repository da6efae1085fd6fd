// The voice engine's records: the eight voices, the echo and master state,
// the per-frame work areas, and the voice operations that the DSP register
// layer and the mixer share.
#pragma once
#include <cstdint>

// Envelope states (and the modes that ADSR/GAIN configure, same numbering).
enum EnvelopeState : uint32_t {
    ENV_SILENT = 0,
    ENV_ATTACK = 1,
    ENV_DECAY = 2,
    ENV_SUSTAIN = 3,
    ENV_RELEASE = 4,
    ENV_DIRECT = 5,
    ENV_LINEAR_INCREASE = 6,
    ENV_BENT_INCREASE = 7,
    ENV_LINEAR_DECREASE = 8,
    ENV_EXP_DECREASE = 9,
};

struct SoundVoice {
    uint32_t state;
    uint32_t noise;
    int16_t volume_left;
    int16_t volume_right;
    uint32_t frequency;
    uint32_t step;               // 16.16 position advance per output sample
    uint32_t position_fraction;
    uint32_t loop_flag;
    int32_t envelope_level;      // 0-127
    int16_t scaled_left;         // volume x level / 128
    int16_t scaled_right;
    int16_t envelope_target;
    uint32_t envelope_counter;
    uint32_t envelope_step;
    int32_t attack_time;         // ms; 0 = instant, -1 = never
    int32_t decay_time;
    int32_t sustain_time;
    uint32_t sustain_level;      // SL + 1, 1-8
    int16_t current_sample;
    int16_t block[16];
    uint16_t srcn;
    uint8_t block_end;
    uint8_t needs_decode;
    uint32_t sample_address;
    uint32_t block_index;        // BLOCK_INDEX_ENDED once a one-shot sample has ended
    int32_t* echo_target;        // echo_input or null
    uint32_t mode;
    int32_t envelope_fine;       // level << 24 with a 24-bit fraction
    int16_t next_sample;
    int32_t brr_prev1;
    int32_t brr_prev2;
    uint8_t attack_rate;
    uint8_t decay_rate;
    uint8_t sustain_rate;
};

struct SoundState {
    uint32_t echo_on;            // the EON value while echo runs, else 0
    int32_t echo_feedback;
    uint32_t echo_position;
    uint32_t echo_length;
    uint32_t echo_writes_enabled;
    uint32_t echo_enable_bits;
    uint32_t pitch_mod_bits;
    SoundVoice voices[8];
    uint8_t fir_is_trivial;
    int32_t master_volume_left;
    int32_t master_volume_right;
    int32_t echo_volume_left;
    int32_t echo_volume_right;
};

// The register layer's deferred key-ons: voices whose KON came while their
// KOF bit was set, waiting for the bit to be cleared.
struct DspKeyOnState {
    uint8_t kon_deferred;
    uint8_t kon_deferred_new;  // deferred by the latest KON, merged by the next other write
};

// level << 24; a linear decrease may take the level below 0 before the voice
// falls silent, so the shift is done unsigned.
constexpr int32_t envelope_fine_of(int32_t level) {
    return static_cast<int32_t>(static_cast<uint32_t>(level) << 24);
}

constexpr uint32_t BLOCK_INDEX_ENDED = 0xFFFFFF;
// One frame of 44100 Hz stereo at 50 frames per second.
constexpr int MIX_BUFFER_VALUES = 1764;
constexpr int ECHO_BUFFER_ENTRIES = 24000;

extern SoundState sound_state;
extern DspKeyOnState dsp_key_on;
extern int32_t mix_buffer[MIX_BUFFER_VALUES];
extern int32_t echo_input[MIX_BUFFER_VALUES];
extern int32_t pitch_mod_buffer[MIX_BUFFER_VALUES];
extern int32_t echo_buffer[ECHO_BUFFER_ENTRIES];
extern int32_t fir_coefficients[8];
extern int32_t fir_history[16];
extern uint32_t fir_history_index;

// Voice control, called by the register layer.
void sound_voice_key_on(int v);
void sound_key_off(int v);
void sound_voice_set_envelope(int v, uint8_t gain, uint8_t adsr1, uint8_t adsr2);
void sound_set_envelope_level(int v, int32_t level);
void sound_set_echo_delay(uint32_t edl);
// Echo on or off for the echo-enable bits eon (the second half of the echo set-up).
void sound_switch_echo(uint8_t eon);
// The voice's envelope reached 0, its one-shot sample ended or a direct GAIN
// of 0 was applied: silent, ENDX bit set, KON, KOF and keyed bits cleared.
void sound_voice_fall_silent(int v);
// scaled = volume x level / 128, rounding toward zero.
void sound_voice_scale_volumes(SoundVoice& voice);
// The voice's position step for the current rate: noise clock or frequency.
uint32_t sound_voice_step(const SoundVoice& voice);
void sound_decode_brr_block(int v);
void sound_decode_voice_block(SoundVoice& voice);
// The output stage of one mixed piece: echo with its FIR filter and feedback,
// master and echo volumes, clipping; pairs samples (or pairs) into out.
// dry_voices: mix_buffer holds the piece's voices without echo (it must
// while echo is off or its length 0); otherwise only echo_input is read.
void sound_output_stage(int16_t* out, int pairs, bool dry_voices);
