// The sound tests' in-memory DSP and voice engine.
#include "tests/support/sound_fixture.h"
#include "sound/dsp_register_map.h"
#include "sound/dsp_registers.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include <cstring>

// Prepares the global DSP and voice engine, fills in registers and samples, and mixes output from
// them. sound_fixture_reset comes first, because it allocates the sound RAM that the other helpers
// write to directly. A sample then goes in through write_brr and write_directory, set_up_voice
// points a voice at it, and mix returns the result once the test has keyed the voice on.
void sound_fixture_reset(uint32_t rate, bool stereo) {
    if (!spc.sound_ram) apu_init();
    std::memset(spc.sound_ram, 0, 0x10000);
    std::memset(apu.dsp_registers, 0, sizeof apu.dsp_registers);
    apu.dsp_registers[DSP_FLG] = 0x60;
    apu.keyed_voices = 0;
    sound_reset(1);
    std::memset(echo_buffer, 0, sizeof echo_buffer);
    std::memset(fir_history, 0, sizeof fir_history);
    std::memset(pitch_mod_buffer, 0, sizeof pitch_mod_buffer);
    fir_history_index = 0;
    sound_state.echo_position = 0;
    for (SoundVoice& voice : sound_state.voices) std::memset(&voice, 0, sizeof voice);
    sound_settings.stereo = stereo ? 1 : 0;
    sound_set_playback_rate(rate);
    sound_settings.mute = 0;
}

void dsp_write(uint8_t address, uint8_t value) {
    // $F2 selects the register that the next access acts on, so it is set first.
    spc.sound_ram[0xF2] = address;
    apu_write_dsp(value);
}

uint8_t dsp_read(uint8_t address) {
    spc.sound_ram[0xF2] = address;
    return apu_read_dsp();
}

void write_brr(uint16_t address, const std::vector<BrrBlock>& blocks) {
    uint32_t a = address;
    for (const BrrBlock& b : blocks) {
        // Addresses wrap at 64 KB: a block at 0xFFFC has its header and three data bytes at the
        // top and the other five from 0x0000.
        spc.sound_ram[a++ & 0xFFFF] = b.header;
        // Two nibbles share a byte, the earlier one in the high half: 1 and -1 give 0x1F.
        for (int i = 0; i < 16; i += 2)
            spc.sound_ram[a++ & 0xFFFF] =
                static_cast<uint8_t>((b.nibbles[i] & 0x0F) << 4 | (b.nibbles[i + 1] & 0x0F));
    }
}

BrrBlock constant_block(uint8_t header, int8_t nibble) {
    BrrBlock b{header, {}};
    for (int8_t& n : b.nibbles) n = nibble;
    return b;
}

void write_directory(uint8_t dir, uint8_t srcn, uint16_t start, uint16_t loop) {
    // Pages are 256 bytes and entries four: page 2, sample 3 is at 0x20C.
    const uint32_t entry = (dir * 256u + srcn * 4u) & 0xFFFF;
    spc.sound_ram[entry] = static_cast<uint8_t>(start);
    spc.sound_ram[entry + 1] = static_cast<uint8_t>(start >> 8);
    spc.sound_ram[entry + 2] = static_cast<uint8_t>(loop);
    spc.sound_ram[entry + 3] = static_cast<uint8_t>(loop >> 8);
}

void set_up_voice(int v, uint8_t srcn, uint8_t gain, uint8_t vol, uint16_t pitch) {
    // Must match the page given to write_directory; looping_voice uses 2 for both.
    dsp_write(DSP_DIR, 2);
    dsp_write(dsp_voice_register(v, DSP_SRCN), srcn);
    // With the top bit of ADSR1 clear, the envelope follows GAIN.
    dsp_write(dsp_voice_register(v, DSP_ADSR1), 0);
    dsp_write(dsp_voice_register(v, DSP_GAIN), gain);
    dsp_write(dsp_voice_register(v, DSP_VOLL), vol);
    dsp_write(dsp_voice_register(v, DSP_VOLR), vol);
    dsp_write(dsp_voice_register(v, DSP_PITCHL), static_cast<uint8_t>(pitch));
    dsp_write(dsp_voice_register(v, DSP_PITCHH), static_cast<uint8_t>(pitch >> 8));
}

void looping_voice(int v, uint8_t gain) {
    // Header 0x03 sets the end and loop flags, and the loop address equals the start, so this one
    // block repeats without end.
    write_brr(0x1000, {constant_block(0x03, 1)});
    write_directory(2, 0, 0x1000, 0x1000);
    set_up_voice(v, 0, gain, 0x7F, 0x1000);
}

std::vector<int16_t> mix(int count) {
    // The 0x5555 filling keeps an entry the mixer did not write from passing for silence.
    std::vector<int16_t> out(static_cast<size_t>(count), 0x5555);
    sound_mix_samples(out.data(), count);
    return out;
}
