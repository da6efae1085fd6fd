// The DSP register file behind $F2/$F3: each write acts on the voice engine
// at once (through one handler per register or register family), then the
// deferred key-ons are merged and the byte is stored.
#include "sound/dsp_registers.h"
#include "sound/dsp_register_map.h"
#include "sound/rate_tables.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"

// Turns writes to the DSP data register into changes of the voice engine and answers reads from
// the stored bytes or the live voice. A write takes its register number from sound RAM 0xF2, runs
// the handler found in a 128-entry table, and only then stores the byte, so a handler still sees
// the old value in the register file and can compare or combine it with the new one. Key-on and
// key-off share dsp_key_on and apu.keyed_voices, which make a key-on wait while its voice is held
// off.
DspKeyOnState dsp_key_on;

namespace {

using DspWriteHandler = void (*)(uint8_t address, uint8_t value);

// An alias of the array in apu: a reset of its contents shows here at once.
uint8_t* const registers = apu.dsp_registers;

int32_t signed_byte(uint8_t b) { return static_cast<int8_t>(b); }

// Works in 32 bits, so 0x80 gives 128 and does not overflow.
int32_t abs_byte(uint8_t b) {
    const int32_t x = signed_byte(b);
    return x < 0 ? -x : x;
}

// Mono takes the average magnitude of the left and right registers.
int32_t left_volume(uint8_t left, uint8_t right) {
    // Magnitudes keep opposite phases from cancelling: 0x40 and 0xC0 (64 and -64) give 64 in mono,
    // not 0.
    return sound_settings.stereo ? signed_byte(left) : (abs_byte(left) + abs_byte(right)) >> 1;
}

// The register pair (left at pair, right at pair + 0x10 for the masters and
// echo volumes, + 1 for a voice) with the new value in place of the written one.
void pair_values(uint8_t address, uint8_t value, uint8_t left_address, uint8_t right_address, uint8_t& left,
                 uint8_t& right) {
    // The register file still holds the old byte while a handler runs, so the written half has to
    // come from value.
    left = address == left_address ? value : registers[left_address];
    right = address == right_address ? value : registers[right_address];
}

// A key-on put off by a KON write lands in kon_deferred_new first and can be released by KOF only
// after this merge. It runs on writes other than KON and KOF, so a KOF write straight after the
// KON does not start the voice.
void merge_deferred_key_ons() {
    dsp_key_on.kon_deferred |= dsp_key_on.kon_deferred_new;
    dsp_key_on.kon_deferred_new = 0;
}

void apply_voice_volumes(int v, uint8_t left, uint8_t right) {
    SoundVoice& voice = sound_state.voices[v];
    voice.volume_left = static_cast<int16_t>(left_volume(left, right));
    voice.volume_right = static_cast<int16_t>(signed_byte(right));
    // The mixer multiplies by the scaled volumes, so they are refreshed here and the change need
    // not wait for the next envelope tick.
    sound_voice_scale_volumes(voice);
}

void apply_master_volumes(uint8_t left, uint8_t right) {
    sound_state.master_volume_left = left_volume(left, right);
    sound_state.master_volume_right = signed_byte(right);
}

void apply_echo_volumes(uint8_t left, uint8_t right) {
    sound_state.echo_volume_left = left_volume(left, right);
    sound_state.echo_volume_right = signed_byte(right);
}

void set_pitch(int v, uint32_t frequency) {
    SoundVoice& voice = sound_state.voices[v];
    voice.frequency = frequency;
    // With no playback rate there is no step to derive; the frequency is still recorded.
    if (sound_settings.playback_rate) voice.step = sound_voice_step(voice);
}

void dsp_write_store(uint8_t, uint8_t) {}

void dsp_write_volume(uint8_t address, uint8_t value) {
    const int v = dsp_register_voice(address);
    uint8_t left, right;
    pair_values(address, value, dsp_voice_register(v, DSP_VOLL), dsp_voice_register(v, DSP_VOLR), left, right);
    apply_voice_volumes(v, left, right);
}

// The two pitch registers convert differently; the last one written decides.
void dsp_write_pitchl(uint8_t address, uint8_t value) {
    const int v = dsp_register_voice(address);
    // The pitch is 14 bits wide, so the top two bits of PITCHH are dropped.
    const uint32_t p = (value + registers[dsp_voice_register(v, DSP_PITCHH)] * 256u) & 0x3FFF;
    // A factor of 7.8125, against 8 in dsp_write_pitchh: a pitch of 0x1000 gives 32000 here and
    // 32768 there.
    set_pitch(v, (p * 125) >> 4);
}

void dsp_write_pitchh(uint8_t address, uint8_t value) {
    const int v = dsp_register_voice(address);
    const uint32_t p = (registers[dsp_voice_register(v, DSP_PITCHL)] + value * 256u) & 0x3FFF;
    set_pitch(v, p * 8);
}

void dsp_write_envelope(uint8_t address, uint8_t value) {
    // Rewriting the same byte must not set the envelope up again.
    if (value == registers[address]) return;
    const int v = dsp_register_voice(address);
    uint8_t gain = registers[dsp_voice_register(v, DSP_GAIN)];
    uint8_t adsr1 = registers[dsp_voice_register(v, DSP_ADSR1)];
    uint8_t adsr2 = registers[dsp_voice_register(v, DSP_ADSR2)];
    switch (address & 0x0F) {
    case DSP_ADSR1: adsr1 = value; break;
    case DSP_ADSR2: adsr2 = value; break;
    default: gain = value; break;
    }
    // All three bytes are passed along because the changed one is not in the register file yet.
    sound_voice_set_envelope(v, gain, adsr1, adsr2);
}

// The engine's masters start at 127 while the registers start at 0, so the
// volumes are applied on every write, not only when the byte changes.
void dsp_write_master_volume(uint8_t address, uint8_t value) {
    uint8_t left, right;
    pair_values(address, value, DSP_MVOLL, DSP_MVOLR, left, right);
    apply_master_volumes(left, right);
}

void dsp_write_echo_volume(uint8_t address, uint8_t value) {
    uint8_t left, right;
    pair_values(address, value, DSP_EVOLL, DSP_EVOLR, left, right);
    apply_echo_volumes(left, right);
}

// Starts a voice for both KON and KOF writes. Clearing the ENDX bit drops the mark the mixer left
// when the voice's earlier sample looped.
void key_on(int v) {
    const uint8_t bit = static_cast<uint8_t>(1u << v);
    apu.keyed_voices |= bit;
    registers[DSP_ENDX] &= static_cast<uint8_t>(~bit);
    sound_voice_key_on(v);
}

void dsp_write_kon(uint8_t, uint8_t value) {
    for (int v = 0; v < 8; ++v) {
        const uint8_t bit = static_cast<uint8_t>(1u << v);
        if (!(value & bit)) continue;
        // While KOF holds the voice off, the key-on is only noted. With KOF at 0x01, KON 0x01 sets
        // kon_deferred_new to 0x01 and leaves voice 0 as it is.
        if (registers[DSP_KOF] & bit) {
            dsp_key_on.kon_deferred_new |= bit;
        } else {
            // An immediate start uses up any older waiting key-on, which a later KOF write would
            // otherwise start again.
            dsp_key_on.kon_deferred &= static_cast<uint8_t>(~bit);
            key_on(v);
        }
    }
}

void dsp_write_kof(uint8_t, uint8_t value) {
    for (int v = 0; v < 8; ++v) {
        const uint8_t bit = static_cast<uint8_t>(1u << v);
        const uint8_t clear = static_cast<uint8_t>(~bit);
        if (value & bit) {
            // A voice already released is not released twice, and a key-on waiting for it survives
            // repeated KOF writes.
            if (!(apu.keyed_voices & bit)) continue;
            apu.keyed_voices &= clear;
            dsp_key_on.kon_deferred &= clear;
            registers[DSP_KON] &= clear;
            // Reached only by a keyed voice, whose waiting key-on has just been cancelled along
            // with its keyed bit.
            sound_key_off(v);
        } else if (dsp_key_on.kon_deferred & bit) {
            // The bit went to 0 with a key-on waiting: the wait ends before the voice starts, so
            // it starts once.
            dsp_key_on.kon_deferred &= clear;
            registers[DSP_KOF] &= clear;
            key_on(v);
        }
    }
    registers[DSP_KOF] = value;
}

void dsp_write_flg(uint8_t, uint8_t value) {
    // Soft reset silences every voice and mutes the output, but sound_reset(0) keeps the echo
    // switches, echo volumes, pitch modulation bits and waiting key-ons that a full reset clears.
    // The other fields of the byte are not acted on.
    if (flg_soft_reset(value)) {
        registers[DSP_ENDX] = 0;
        registers[DSP_KOF] = 0;
        registers[DSP_KON] = 0;
        sound_state.echo_writes_enabled = 0;
        sound_set_echo_delay(registers[DSP_EDL] & 0x0F);
        sound_reset(0);
        return;
    }
    sound_state.echo_writes_enabled = flg_echo_writes_enabled(value);
    sound_set_echo_delay(registers[DSP_EDL] & 0x0F);
    sound_settings.mute = flg_mute(value);
    if (!sound_settings.playback_rate) return;
    // Noise voices step at the rate the clock field selects instead of their own pitch, so each
    // voice playing noise now gets the same new step.
    const uint32_t step = (sound_settings.pitch_factor * static_cast<uint32_t>(noise_rates[flg_noise_clock(value)])) >> 11;
    for (SoundVoice& voice : sound_state.voices)
        if (voice.noise) voice.step = step;
}

// Any write clears ENDX: apu_write_dsp stores 0 in place of the value.
void dsp_write_endx(uint8_t, uint8_t) {}

void dsp_write_efb(uint8_t, uint8_t value) { sound_state.echo_feedback = signed_byte(value); }

void dsp_write_pmon(uint8_t address, uint8_t value) {
    // Bit v lets voice v-1 modulate voice v; voice 0 has no voice before it, so its bit is
    // dropped.
    if (value != registers[address]) sound_state.pitch_mod_bits = value & 0xFE;
}

void dsp_write_non(uint8_t address, uint8_t value) {
    if (value == registers[address]) return;
    // Spreads the byte over the voices, bit v to voice v: 0x05 turns noise on for voices 0 and 2
    // and off for the rest.
    for (int v = 0; v < 8; ++v) sound_state.voices[v].noise = (value >> v) & 1;
}

// The new value decides: the register is stored only after the action.
void dsp_write_eon(uint8_t address, uint8_t value) {
    if (value != registers[address]) sound_switch_echo(value);
}

void dsp_write_edl(uint8_t, uint8_t value) { sound_set_echo_delay(value & 0x0F); }

void dsp_write_fir(uint8_t address, uint8_t value) {
    // The high nibble is the coefficient number: 0x3F sets coefficient 3.
    fir_coefficients[address >> 4] = signed_byte(value);
    // Rechecked over all eight on each write, since any one can end or restore the trivial case.
    // The reset filter, 127 followed by seven zeros, counts as trivial.
    bool trivial = fir_coefficients[0] == 0 || fir_coefficients[0] == 127;
    for (int n = 1; n < 8; ++n) trivial = trivial && fir_coefficients[n] == 0;
    sound_state.fir_is_trivial = trivial ? 1 : 0;
}

// Rows are the register's high nibble (the voice for columns 0-9 and F),
// columns its low nibble.
const DspWriteHandler dsp_write_table[128] = {
    //       x0 VOLL           x1 VOLR           x2 PITCHL         x3 PITCHH         x4 SRCN          x5 ADSR1            x6 ADSR2            x7 GAIN             x8 ENVX          x9 OUTX          xA               xB               xC                       xD               xE               xF FIR
    /* 0 */ dsp_write_volume, dsp_write_volume, dsp_write_pitchl, dsp_write_pitchh, dsp_write_store, dsp_write_envelope, dsp_write_envelope, dsp_write_envelope, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_master_volume, dsp_write_efb,   dsp_write_store, dsp_write_fir,  // 0C MVOLL, 0D EFB
    /* 1 */ dsp_write_volume, dsp_write_volume, dsp_write_pitchl, dsp_write_pitchh, dsp_write_store, dsp_write_envelope, dsp_write_envelope, dsp_write_envelope, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_master_volume, dsp_write_store, dsp_write_store, dsp_write_fir,  // 1C MVOLR
    /* 2 */ dsp_write_volume, dsp_write_volume, dsp_write_pitchl, dsp_write_pitchh, dsp_write_store, dsp_write_envelope, dsp_write_envelope, dsp_write_envelope, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_echo_volume,   dsp_write_pmon,  dsp_write_store, dsp_write_fir,  // 2C EVOLL, 2D PMON
    /* 3 */ dsp_write_volume, dsp_write_volume, dsp_write_pitchl, dsp_write_pitchh, dsp_write_store, dsp_write_envelope, dsp_write_envelope, dsp_write_envelope, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_echo_volume,   dsp_write_non,   dsp_write_store, dsp_write_fir,  // 3C EVOLR, 3D NON
    /* 4 */ dsp_write_volume, dsp_write_volume, dsp_write_pitchl, dsp_write_pitchh, dsp_write_store, dsp_write_envelope, dsp_write_envelope, dsp_write_envelope, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_kon,           dsp_write_eon,   dsp_write_store, dsp_write_fir,  // 4C KON, 4D EON
    /* 5 */ dsp_write_volume, dsp_write_volume, dsp_write_pitchl, dsp_write_pitchh, dsp_write_store, dsp_write_envelope, dsp_write_envelope, dsp_write_envelope, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_kof,           dsp_write_store, dsp_write_store, dsp_write_fir,  // 5C KOF, 5D DIR
    /* 6 */ dsp_write_volume, dsp_write_volume, dsp_write_pitchl, dsp_write_pitchh, dsp_write_store, dsp_write_envelope, dsp_write_envelope, dsp_write_envelope, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_flg,           dsp_write_store, dsp_write_store, dsp_write_fir,  // 6C FLG, 6D ESA
    /* 7 */ dsp_write_volume, dsp_write_volume, dsp_write_pitchl, dsp_write_pitchh, dsp_write_store, dsp_write_envelope, dsp_write_envelope, dsp_write_envelope, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_store, dsp_write_endx,          dsp_write_edl,   dsp_write_store, dsp_write_fir,  // 7C ENDX, 7D EDL
};

}  // namespace

void apu_write_dsp(uint8_t value) {
    if (!spc.sound_ram) return;
    const uint8_t address = spc.sound_ram[0xF2];
    if (address >= 0x80) {
        // Addresses from 0x80 up change no register, yet the write still counts as one that lets
        // waiting key-ons move on.
        merge_deferred_key_ons();
        return;
    }
    // Must run before the store below: handlers that skip unchanged values would otherwise always
    // find the new byte already there.
    dsp_write_table[address](address, value);
    if (address == DSP_KON) return;  // never stored
    // A KOF write leaves fresh key-ons unmerged, so they wait for a write to another register.
    if (address != DSP_KOF) merge_deferred_key_ons();
    registers[address] = address == DSP_ENDX ? 0 : value;
}

uint8_t apu_read_dsp() {
    if (!spc.sound_ram) return 0;
    // Reads mirror the upper half, so 0x8C reads register 0x0C, whereas writes there are ignored.
    const uint8_t address = spc.sound_ram[0xF2] & 0x7F;
    switch (address & 0x0F) {
    case DSP_ENVX: return 0;
    case DSP_OUTX: {
        const SoundVoice& voice = sound_state.voices[dsp_register_voice(address)];
        if (voice.state == ENV_SILENT) return 0;
        const int32_t s = voice.current_sample;
        // Folds the high byte of the sample into the low one, so a nonzero sample never reads as
        // 0: 0x1234 gives 0x34 | 0x12 = 0x36.
        return static_cast<uint8_t>((s | (s >> 8)) & 0xFF);
    }
    default: return registers[address];
    }
}

void sound_set_stereo(uint8_t stereo) {
    // Unchanged settings return early and leave the engine's volumes alone, including masters
    // still at their reset value of 127.
    if (sound_settings.stereo == stereo) return;
    sound_settings.stereo = stereo;
    for (int v = 0; v < 8; ++v)
        apply_voice_volumes(v, registers[dsp_voice_register(v, DSP_VOLL)], registers[dsp_voice_register(v, DSP_VOLR)]);
    // The left volumes depend on the stereo setting, so they are derived again from the stored
    // registers once the new setting is in place.
    apply_master_volumes(registers[DSP_MVOLL], registers[DSP_MVOLR]);
    apply_echo_volumes(registers[DSP_EVOLL], registers[DSP_EVOLR]);
    sound_set_echo_delay(registers[DSP_EDL] & 0x0F);
}
