// Save-state sections of the sound unit: the sound processor's registers and
// the unit's ports, timers and DSP register file, sound RAM, and the voice
// engine with its echo memory. Rate-dependent steps are re-derived.
#include "core/save_state_sections.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"

namespace {

// Saves and restores the sound side in three sections: the processor with its ports and timers,
// the 64 KiB of sound RAM, and the voices with the echo and filter memory. Small records are
// checked in scratch copies, while the large buffers are only stepped over until they are applied.
// Pointers are stored as flags or left out, and the rebuild functions set them again from the
// applied values, together with the voice steps.
constexpr uint32_t SOUND_RAM_SIZE = 0x10000;

SpcCpuState scratch_spc;
ApuState scratch_apu;
SoundSettings scratch_settings;
SoundState scratch_sound;
DspKeyOnState scratch_key_on;
// Stands in for fir_history_index while checking, as that index is a lone variable outside the
// copied records.
uint32_t scratch_fir_index;

void visit_sound_processor(StateIo& io) {
    SpcCpuState& s = state_target(io, spc, scratch_spc);
    ApuState& a = state_target(io, apu, scratch_apu);
    io.field(s.operand_address);
    io.field(s.carry_flag);
    io.field(s.overflow_flag);
    io.field(s.bit_scratch);
    io.field(s.cycle_unit);
    io.field(s.branch_cycles);
    io.field(s.pc);
    io.field(s.a);
    io.field(s.y);
    io.field(s.psw);
    io.field(s.nz_result);
    io.field(s.x);
    io.field(s.s);
    io.field(a.boot_rom_mapped);
    io.field(a.keyed_voices);
    io.fields(a.output_ports);
    io.fields(a.dsp_registers);
    io.fields(a.boot_shadow);
    io.fields(a.timer_counters);
    io.fields(a.timer_targets);
    io.fields(a.timer_enabled);
}

void rebuild_sound_processor() {
    // Bit 0x20 of the status word selects the direct page: set, it starts at sound RAM + 0x100,
    // clear, at + 0. This pointer must follow the restored psw, or direct-page accesses would use
    // the old page.
    if (spc.sound_ram) spc.direct_page = spc.sound_ram + ((spc.psw & 0x20) ? 0x100 : 0);
    // The pointer is not in the file, so it is aimed at this run's own buffer again.
    spc.boot_shadow_ptr = apu.boot_shadow;
    spc700_select_threaded_table();
}

void visit_sound_ram(StateIo& io) {
    // Missing sound RAM is an error in every mode, writing included, so no state is written with
    // this section silently empty.
    if (!spc.sound_ram) return io.fail("no sound RAM");
    io.bytes(spc.sound_ram, SOUND_RAM_SIZE);
}

void visit_voice(StateIo& io, SoundVoice& v) {
    io.bounded(v.state, ENV_EXP_DECREASE, "an unknown envelope state");
    io.field(v.noise);
    io.field(v.volume_left);
    io.field(v.volume_right);
    io.field(v.frequency);
    // The stored step keeps its place in the layout, but rebuild_voices replaces the value after
    // applying.
    io.field(v.step);
    io.field(v.position_fraction);
    io.field(v.loop_flag);
    io.field(v.envelope_level);
    io.field(v.scaled_left);
    io.field(v.scaled_right);
    io.field(v.envelope_target);
    io.field(v.envelope_counter);
    io.field(v.envelope_step);
    io.field(v.attack_time);
    io.field(v.decay_time);
    io.field(v.sustain_time);
    io.bounded(v.sustain_level, 8, "a sustain level out of range");
    io.field(v.current_sample);
    io.fields(v.block);
    io.bounded(v.srcn, 255, "a sample number out of range");
    io.field(v.block_end);
    io.field(v.needs_decode);
    io.field(v.sample_address);
    // BLOCK_INDEX_ENDED is itself a valid value, so the limit includes it.
    io.bounded(v.block_index, BLOCK_INDEX_ENDED, "a sample position out of range");
    // The echo target is either echo_input or null, so one flag is enough to restore it. Any
    // stored value above 1 is refused.
    uint8_t echo = v.echo_target ? 1 : 0;
    io.bounded(echo, 1, "an echo flag out of range");
    if (!io.writing()) v.echo_target = echo ? echo_input : nullptr;
    io.bounded(v.mode, ENV_EXP_DECREASE, "an unknown envelope mode");
    io.field(v.envelope_fine);
    io.field(v.next_sample);
    io.field(v.brr_prev1);
    io.field(v.brr_prev2);
    io.bounded(v.attack_rate, 15, "an attack rate out of range");
    io.bounded(v.decay_rate, 7, "a decay rate out of range");
    io.bounded(v.sustain_rate, 31, "a sustain rate out of range");
}

void visit_voices(StateIo& io) {
    // Three separate records share this section, and each needs its own scratch copy while
    // checking.
    SoundSettings& t = state_target(io, sound_settings, scratch_settings);
    SoundState& s = state_target(io, sound_state, scratch_sound);
    DspKeyOnState& k = state_target(io, dsp_key_on, scratch_key_on);
    io.field(t.mute);
    io.field(t.noise_lfsr);
    io.field(s.echo_on);
    io.field(s.echo_feedback);
    // The position is an index and must stay below the entry count, while the length on the next
    // line is a count and may equal it.
    io.bounded(s.echo_position, ECHO_BUFFER_ENTRIES - 1, "an echo position out of range");
    io.bounded(s.echo_length, ECHO_BUFFER_ENTRIES, "an echo length out of range");
    io.field(s.echo_writes_enabled);
    io.field(s.echo_enable_bits);
    io.field(s.pitch_mod_bits);
    for (SoundVoice& v : s.voices) visit_voice(io, v);
    io.field(s.fir_is_trivial);
    io.field(s.master_volume_left);
    io.field(s.master_volume_right);
    io.field(s.echo_volume_left);
    io.field(s.echo_volume_right);
    io.field(k.kon_deferred);
    io.field(k.kon_deferred_new);
    // These arrays go through values(), which leaves them untouched while checking; fields() would
    // overwrite the live sound memory in that pass.
    io.values(echo_buffer);
    io.values(fir_coefficients);
    io.values(fir_history);
    // The choice of target keeps the checking pass away from the live index, as state_target does
    // for whole records.
    io.field(io.checking() ? scratch_fir_index : fir_history_index);
}

// The steps belong to the output rate of this run, which may differ from the
// one the state was saved with.
void rebuild_voices() {
    // This must run after the voices are applied, because each step is computed from the restored
    // voice and overwrites the one from the file.
    for (SoundVoice& v : sound_state.voices) v.step = sound_voice_step(v);
}

}  // namespace

const StateSection sound_state_sections[] = {
    {"SPC ", state_section_always, visit_sound_processor, rebuild_sound_processor},
    {"ARAM", state_section_always, visit_sound_ram, nullptr},
    {"VOIC", state_section_always, visit_voices, rebuild_voices},
};
const int sound_state_section_count = sizeof sound_state_sections / sizeof sound_state_sections[0];
