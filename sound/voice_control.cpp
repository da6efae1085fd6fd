// Voice control: key-on, key-off, the envelope configuration from ADSR and
// GAIN, the envelope level and the echo set-up.
#include "sound/dsp_register_map.h"
#include "sound/rate_tables.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include <cstring>

namespace {

// Turns the DSP register bytes of eight voices into envelope state, and sets up the echo. mode is
// the envelope kind configured for a voice and state the phase it is in; a silent voice can have
// its mode changed without starting to sound. Key-on resets a voice, reads its registers, picks
// the first phase and applies the envelope settings a second time; key-off moves it to release,
// and falling silent clears both fields and updates the DSP bits. Envelope steps come from tables
// and are 0 while no playback rate is set.
uint8_t voice_register(int v, uint8_t reg) { return apu.dsp_registers[dsp_voice_register(v, reg)]; }

bool rate_set() { return sound_settings.playback_rate != 0; }

// A table step, 0 while the rate is 0 or the time means "never" (-1) or 0.
uint32_t timed_step(const uint32_t* row, int column, int32_t time) {
    if (!rate_set() || time == -1 || time == 0) return 0;
    return row[column];
}

// Level 8 gives the full 127, level 4 gives 508 >> 3 = 63 and level 1 gives 15.
int32_t sustain_target(const SoundVoice& voice) { return static_cast<int32_t>(voice.sustain_level * 127) >> 3; }

bool sounding(const SoundVoice& voice) { return voice.state != ENV_SILENT; }

// state follows mode only for a voice that is sounding, so a GAIN write cannot start a silent one.
void enter_gain_state(SoundVoice& voice, uint32_t mode) {
    voice.mode = mode;
    if (sounding(voice)) voice.state = mode;
}

void configure_adsr(SoundVoice& voice, uint8_t adsr1, uint8_t adsr2) {
    if (voice.mode != ENV_SILENT && voice.mode != ENV_ATTACK) return;  // ignored in release and GAIN modes
    voice.attack_rate = adsr1_attack_rate(adsr1);
    voice.decay_rate = adsr1_decay_rate(adsr1);
    voice.sustain_level = adsr2_sustain_level(adsr2);
    voice.sustain_rate = adsr2_sustain_rate(adsr2);
    voice.attack_time = attack_times_ms[voice.attack_rate];
    // A table time of 1 counts as instant: key-on tests for 0 and goes straight to decay or
    // sustain.
    if (voice.attack_time == 1) voice.attack_time = 0;
    voice.decay_time = decay_times_ms[voice.decay_rate];
    voice.sustain_time = sustain_times_ms[voice.sustain_rate];
    voice.mode = ENV_ATTACK;
    // mode is ENV_ATTACK for ADSR whatever the phase, so the phase in progress has to be taken
    // from state.
    switch (voice.state) {
    case ENV_DECAY:
        voice.envelope_target = static_cast<int16_t>(sustain_target(voice));
        voice.envelope_step = timed_step(decay_table[voice.decay_rate], ENV_DECAY, voice.decay_time);
        break;
    case ENV_SUSTAIN:
        voice.envelope_target = 0;
        voice.envelope_step = timed_step(sustain_table[voice.sustain_rate], ENV_SUSTAIN, voice.sustain_time);
        break;
    case ENV_ATTACK:
        voice.envelope_target = 127;
        // An attack in progress whose AR becomes 15 stops rising.
        voice.envelope_step = rate_set() && voice.attack_time > 1 ? attack_table[voice.attack_rate][ENV_ATTACK] : 0;
        break;
    case ENV_SILENT:
        voice.envelope_step = 0;
        break;
    default:
        break;
    }
}

void configure_custom_gain(SoundVoice& voice, uint8_t gain) {
    const uint8_t g = gain_rate(gain);
    if (gain_increase(gain)) {
        enter_gain_state(voice, gain_bent_or_exponential(gain) ? ENV_BENT_INCREASE : ENV_LINEAR_INCREASE);
        voice.envelope_target = 127;
        // The column is voice.state, so enter_gain_state must come first. A silent voice gets the
        // ENV_SILENT column here, which key-on makes good with its second pass.
        voice.envelope_step = timed_step(gain_increase_table[g], static_cast<int>(voice.state), gain_times_ms[g]);
    } else if (gain_bent_or_exponential(gain)) {
        enter_gain_state(voice, ENV_EXP_DECREASE);
        voice.envelope_target = 0;
        // Only times 0 and 1 (taken as unsigned) give no step: row 0 ("never")
        // keeps its computed, very small step.
        const uint32_t time = static_cast<uint32_t>(decrease_times_ms[g]);
        voice.envelope_step = rate_set() && time > 1 ? gain_decrease_table[g][voice.state] : 0;
    } else {
        // Linear decrease uses the increase times.
        enter_gain_state(voice, ENV_LINEAR_DECREASE);
        voice.envelope_target = 0;
        voice.envelope_step = timed_step(gain_increase_table[g], static_cast<int>(voice.state), gain_times_ms[g]);
    }
}

}  // namespace

void sound_voice_scale_volumes(SoundVoice& voice) {
    // Division rounds toward zero: a volume of 64 at level 127 gives 63 and -64 gives -63, where a
    // shift would give -64.
    voice.scaled_left = static_cast<int16_t>(voice.volume_left * voice.envelope_level / 128);
    voice.scaled_right = static_cast<int16_t>(voice.volume_right * voice.envelope_level / 128);
}

void sound_voice_fall_silent(int v) {
    SoundVoice& voice = sound_state.voices[v];
    voice.state = ENV_SILENT;
    voice.mode = ENV_SILENT;
    const uint8_t bit = static_cast<uint8_t>(1u << v);
    apu.dsp_registers[DSP_ENDX] |= bit;
    apu.dsp_registers[DSP_KON] &= static_cast<uint8_t>(~bit);
    apu.dsp_registers[DSP_KOF] &= static_cast<uint8_t>(~bit);
    apu.keyed_voices &= static_cast<uint8_t>(~bit);
}

void sound_set_envelope_level(int v, int32_t level) {
    SoundVoice& voice = sound_state.voices[v];
    voice.envelope_level = level;
    voice.envelope_fine = envelope_fine_of(level);
    sound_voice_scale_volumes(voice);
    // Reaching 0 ends the voice, except in direct GAIN, where a later write can raise the level
    // again. A voice already silent is skipped, so its ENDX bit is not set anew.
    if (level == 0 && voice.state != ENV_SILENT && voice.state != ENV_DIRECT) sound_voice_fall_silent(v);
}

void sound_voice_set_envelope(int v, uint8_t gain, uint8_t adsr1, uint8_t adsr2) {
    SoundVoice& voice = sound_state.voices[v];
    if (adsr1_enabled(adsr1)) {
        configure_adsr(voice, adsr1, adsr2);
        return;
    }
    // Release holds until the next key-on; configure_adsr drops ADSR writes in that mode too.
    if (voice.mode == ENV_RELEASE) return;
    if (gain_custom(gain)) {
        configure_custom_gain(voice, gain);
        return;
    }
    // Must precede the level change: a gain of 0 under the earlier state could silence the voice.
    enter_gain_state(voice, ENV_DIRECT);
    voice.envelope_target = gain;
    voice.envelope_step = 0;
    sound_set_envelope_level(v, gain);
}

void sound_voice_key_on(int v) {
    SoundVoice& voice = sound_state.voices[v];
    // The position fraction carries over from the voice's previous use.
    voice.state = ENV_SILENT;
    // Clears a leftover release or GAIN mode, in which the call below would ignore ADSR settings.
    voice.mode = ENV_SILENT;
    voice.envelope_level = 0;
    voice.envelope_fine = 0;
    const uint8_t gain = voice_register(v, DSP_GAIN);
    const uint8_t adsr1 = voice_register(v, DSP_ADSR1);
    const uint8_t adsr2 = voice_register(v, DSP_ADSR2);
    sound_voice_set_envelope(v, gain, adsr1, adsr2);

    voice.noise = (apu.dsp_registers[DSP_NON] >> v) & 1;
    voice.srcn = voice_register(v, DSP_SRCN);
    if (rate_set()) voice.step = sound_voice_step(voice);

    // Four bytes per directory entry: DIR 0x3C and source 5 give 0x3C14. The mask wraps the sum to
    // 16 bits.
    const uint32_t entry = (apu.dsp_registers[DSP_DIR] * 256u + voice.srcn * 4u) & 0xFFFC;
    voice.sample_address = spc.sound_ram[entry] | spc.sound_ram[entry + 1] << 8;
    voice.block_end = 0;
    voice.loop_flag = 0;
    voice.block_index = 0;
    voice.envelope_counter = 0;
    voice.next_sample = 0;
    voice.brr_prev1 = 0;
    voice.brr_prev2 = 0;
    voice.needs_decode = 1;

    if (voice.mode == ENV_ATTACK) {
        if (voice.attack_time != 0) {
            voice.state = ENV_ATTACK;
            voice.envelope_level = 0;
            voice.scaled_left = 0;
            voice.scaled_right = 0;
            voice.envelope_target = 127;
            if (rate_set()) voice.envelope_step = attack_table[voice.attack_rate][ENV_ATTACK];
        } else if (voice.sustain_level != 8) {
            voice.state = ENV_DECAY;
            voice.envelope_level = 127;
            voice.envelope_target = static_cast<int16_t>(sustain_target(voice));
            voice.envelope_step = timed_step(decay_table[voice.decay_rate], ENV_DECAY, voice.decay_time);
            sound_voice_scale_volumes(voice);
        } else {
            // Level 8 puts the sustain target at 127, leaving nothing to decay. The closing call
            // sets envelope_target to 0.
            voice.state = ENV_SUSTAIN;
            voice.envelope_level = sustain_target(voice);
            voice.envelope_step = timed_step(sustain_table[voice.sustain_rate], ENV_SUSTAIN, voice.sustain_time);
            sound_voice_scale_volumes(voice);
        }
    } else if (voice.mode >= ENV_DIRECT) {
        // A GAIN mode configured while the voice was silent left state alone, so it is taken over
        // here.
        voice.state = voice.mode;
    }
    voice.envelope_fine = envelope_fine_of(voice.envelope_level);
    // Once more with the state set, so that GAIN modes take their own column.
    sound_voice_set_envelope(v, gain, adsr1, adsr2);
}

void sound_key_off(int v) {
    SoundVoice& voice = sound_state.voices[v];
    if (!sounding(voice)) return;
    voice.state = ENV_RELEASE;
    voice.mode = ENV_RELEASE;
    voice.envelope_target = 0;
    voice.envelope_step = rate_set() ? release_row[ENV_RELEASE] : 0;
}

void sound_switch_echo(uint8_t eon) {
    SoundState& s = sound_state;
    s.echo_enable_bits = eon;
    if (s.echo_writes_enabled && eon) {
        // Old echo data is cleared on the change from off to on, so echo_on must be tested before
        // it is overwritten; changing the set of voices keeps the tail.
        if (!s.echo_on) {
            std::memset(echo_buffer, 0, sizeof echo_buffer);
            std::memset(fir_history, 0, sizeof fir_history);
        }
        s.echo_on = eon;
        for (int v = 0; v < 8; ++v) s.voices[v].echo_target = (eon >> v) & 1 ? echo_input : nullptr;
    } else {
        s.echo_on = 0;
        for (SoundVoice& voice : s.voices) voice.echo_target = nullptr;
    }
}

void sound_set_echo_delay(uint32_t edl) {
    SoundState& s = sound_state;
    // EDL 1 at a rate of 32000 gives 16384000 >> 15 = 500 entries, doubled to 1000 in stereo. A
    // rate of 0 gives length 0.
    uint32_t length = (edl * 512 * sound_settings.playback_rate) >> 15;
    if (sound_settings.stereo) length *= 2;
    // The buffer holds 24000 entries; a stereo length stays even.
    if (length > static_cast<uint32_t>(ECHO_BUFFER_ENTRIES)) length = ECHO_BUFFER_ENTRIES;
    // A shorter length brings the position back into range below; 0 is handled apart because the
    // modulo would divide by zero.
    s.echo_length = length;
    if (length == 0)
        s.echo_position = 0;
    else
        s.echo_position %= length;
    sound_switch_echo(apu.dsp_registers[DSP_EON]);
}
