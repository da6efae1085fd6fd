// The DSP register file: key-on and key-off with their deferral, the two
// pitch conversions, volumes in mono and stereo, FLG, EON, the FIR filter's
// trivial cases and the computed reads.
#include "sound/dsp_register_map.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include "tests/support/sound_fixture.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives the sound chip's registers through dsp_write and checks the engine state, settings and
// dsp_read results that follow. Every test begins with sound_fixture_reset at 32000 Hz, because
// voices, registers and mute are globals that would otherwise carry over. Tests that need an
// audible voice call looping_voice before the key-on write. Table-driven cases hold the bytes to
// write and the state to expect, with Write as the address and value pair. A few tests set voice
// fields or register bytes directly, to reach a state that register writes alone would not give.
struct Write {
    uint8_t address;
    uint8_t value;
};

// The writes run in order, and only the state after the last one is compared. The keyed field is a
// bit mask with bit 0 for voice 0.
struct KeyCase {
    const char* name;
    std::vector<Write> writes;
    uint8_t keyed;
    uint32_t voice0_state;
};

class KeyOnOff : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyOnOff, KeyedVoicesAndStateFollowTheWrites) {
    sound_fixture_reset(32000, true);
    // A gain byte with bit 7 clear is a fixed level, so a successful key-on shows up as
    // ENV_DIRECT.
    looping_voice(0, 0x7F);
    for (const Write& w : GetParam().writes) dsp_write(w.address, w.value);
    EXPECT_EQ(apu.keyed_voices, GetParam().keyed);
    EXPECT_EQ(sound_state.voices[0].state, GetParam().voice0_state);
}

// A key-on written while the voice's KOF bit is set is held back. Clearing KOF in the very next
// write does not start it; some other write must come in between, and even one to 0x80, which
// stores nothing, is enough. A held key-on also survives an early KOF clear and starts at a later
// one. Key-off drops the keyed bit at once, though the voice goes on sounding in ENV_RELEASE. The
// last argument names the cases, and GoogleTest needs those names unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyOnOff,
    ::testing::Values(
        KeyCase{"KonKeysOn", {{DSP_KON, 0x01}}, 0x01, ENV_DIRECT},
        KeyCase{"KonZeroIgnored", {{DSP_KON, 0x00}}, 0x00, ENV_SILENT},
        KeyCase{"KonWithKofSetWaits", {{DSP_KOF, 0x01}, {DSP_KON, 0x01}}, 0x00, ENV_SILENT},
        KeyCase{"KofRightAfterKonLeavesItWaiting", {{DSP_KOF, 0x01}, {DSP_KON, 0x01}, {DSP_KOF, 0x00}}, 0x00,
                ENV_SILENT},
        KeyCase{"OtherWriteThenKofClearKeysOn",
                {{DSP_KOF, 0x01}, {DSP_KON, 0x01}, {DSP_EFB, 0x00}, {DSP_KOF, 0x00}},
                0x01,
                ENV_DIRECT},
        KeyCase{"WriteAbove80MergesToo", {{DSP_KOF, 0x01}, {DSP_KON, 0x01}, {0x80, 0x00}, {DSP_KOF, 0x00}}, 0x01,
                ENV_DIRECT},
        KeyCase{"WaitingKeyOnThroughSecondKof",
                {{DSP_KOF, 0x01}, {DSP_KON, 0x01}, {DSP_KOF, 0x00}, {DSP_VOLL, 0x7F}, {DSP_KOF, 0x00}},
                0x01,
                ENV_DIRECT},
        KeyCase{"KofReleasesKeyedVoice", {{DSP_KON, 0x01}, {DSP_KOF, 0x01}}, 0x00, ENV_RELEASE},
        KeyCase{"KofOfUnkeyedVoiceDoesNothing", {{DSP_KOF, 0x01}}, 0x00, ENV_SILENT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DspRegisters, KonNeverReadsBackAndClearsEndx) {
    sound_fixture_reset(32000, true);
    looping_voice(0, 0x7F);
    // Set in the array directly, since a write to ENDX through dsp_write stores 0 whatever the
    // value.
    apu.dsp_registers[DSP_ENDX] = 0xFF;
    dsp_write(DSP_KON, 0x01);
    EXPECT_EQ(dsp_read(DSP_KON), 0);
    // Key-on clears only the bits of the voices it starts: 0xFF with bit 0 removed is 0xFE.
    EXPECT_EQ(dsp_read(DSP_ENDX), 0xFE);
}

// Both writes go to voice 0. The frequency is in Hz, and the step is the source advance per output
// sample, where 65536 would be one whole sample.
struct PitchCase {
    const char* name;
    Write first;
    Write second;
    uint32_t frequency;
    uint32_t step_at_32000;
};

class PitchOrder : public ::testing::TestWithParam<PitchCase> {};

// The same 14-bit pitch p gives two frequencies: (p x 125) >> 4 when PITCHL is written last, p x 8
// when PITCHH is. A driver's write order therefore shifts the pitch slightly, by 32000 against
// 32768 Hz for p = 0x1000.
TEST_P(PitchOrder, LastWrittenRegisterChoosesTheConversion) {
    sound_fixture_reset(32000, true);
    dsp_write(GetParam().first.address, GetParam().first.value);
    dsp_write(GetParam().second.address, GetParam().second.value);
    EXPECT_EQ(sound_state.voices[0].frequency, GetParam().frequency);
    EXPECT_EQ(sound_state.voices[0].step, GetParam().step_at_32000);
}

// The step is (4194 x frequency) >> 11, where 4194 is 2^27 / 32000 rounded down; that rounding is
// why 32000 Hz gives 65531 and not 65536. PITCHH keeps six bits, so 0xFF over 0x01 makes p =
// 0x3F01. For p = 0x21, 4125 >> 4 truncates to 257 Hz.
INSTANTIATE_TEST_SUITE_P(
    Writes, PitchOrder,
    ::testing::Values(
        // p = 0x1000: (p x 125) >> 4 = 32000 Hz steps 65531 at 32000 Hz.
        PitchCase{"PitchlLast", {DSP_PITCHH, 0x10}, {DSP_PITCHL, 0x00}, 32000, 65531},
        PitchCase{"PitchhLast", {DSP_PITCHL, 0x00}, {DSP_PITCHH, 0x10}, 32768, 67104},
        PitchCase{"PitchhTopBitsDropped", {DSP_PITCHL, 0x01}, {DSP_PITCHH, 0xFF}, 0x3F01 * 8, (4194u * 0x3F01 * 8) >> 11},
        PitchCase{"PitchlLastOdd", {DSP_PITCHH, 0x00}, {DSP_PITCHL, 0x21}, (0x21 * 125) >> 4, (4194u * ((0x21 * 125) >> 4)) >> 11}),
    [](const auto& info) { return std::string(info.param.name); });

struct VolumeCase {
    const char* name;
    bool stereo;
    uint8_t left;
    uint8_t right;
    int32_t expect_left;
    int32_t expect_right;
};

class Volumes : public ::testing::TestWithParam<VolumeCase> {};

// The three register pairs share one expectation, so voice, master and echo volumes must all
// follow the same conversion.
TEST_P(Volumes, VoiceMasterAndEchoVolumes) {
    const VolumeCase& c = GetParam();
    sound_fixture_reset(32000, c.stereo);
    const std::vector<std::pair<Write, Write>> pairs = {
        {{DSP_VOLL, c.left}, {DSP_VOLR, c.right}},
        {{DSP_MVOLL, c.left}, {DSP_MVOLR, c.right}},
        {{DSP_EVOLL, c.left}, {DSP_EVOLR, c.right}},
    };
    for (const auto& p : pairs) {
        dsp_write(p.first.address, p.first.value);
        dsp_write(p.second.address, p.second.value);
    }
    EXPECT_EQ(sound_state.voices[0].volume_left, c.expect_left);
    EXPECT_EQ(sound_state.voices[0].volume_right, c.expect_right);
    EXPECT_EQ(sound_state.master_volume_left, c.expect_left);
    EXPECT_EQ(sound_state.master_volume_right, c.expect_right);
    EXPECT_EQ(sound_state.echo_volume_left, c.expect_left);
    EXPECT_EQ(sound_state.echo_volume_right, c.expect_right);
}

// Mono averages magnitudes, not signed values: 0xC0 is -64, and with 64 it gives 64 where a signed
// mean would give 0. The average goes into the left field only: 0x81 and 0x02 give (127 + 2) >> 1
// = 64 on the left, while the right stays 2. Stereo keeps the sign and the full range down to
// -128.
INSTANTIATE_TEST_SUITE_P(Registers, Volumes,
                         ::testing::Values(VolumeCase{"MonoAverages", false, 0xC0, 0x40, 64, 64},
                                           VolumeCase{"MonoAverageRoundsDown", false, 0x81, 0x02, 64, 2},
                                           VolumeCase{"StereoKeepsSigns", true, 0xC0, 0x40, -64, 64},
                                           VolumeCase{"StereoMostNegative", true, 0x80, 0x7F, -128, 127}),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine's masters start at 127 while the register file starts at 0: a
// first write of 0 must still take effect.
TEST(DspRegisters, FirstMasterVolumeOfZeroApplies) {
    sound_fixture_reset(32000, true);
    ASSERT_EQ(sound_state.master_volume_left, 127);
    dsp_write(DSP_MVOLL, 0);
    dsp_write(DSP_MVOLR, 0);
    EXPECT_EQ(sound_state.master_volume_left, 0);
    EXPECT_EQ(sound_state.master_volume_right, 0);
}

// The soft reset puts the engine's master back to 127, so writing the same 0x20 again must not be
// skipped as an unchanged byte.
TEST(DspRegisters, MasterVolumeRewrittenAfterSoftResetApplies) {
    sound_fixture_reset(32000, true);
    dsp_write(DSP_MVOLL, 0x20);
    dsp_write(DSP_FLG, 0xE0);
    ASSERT_EQ(sound_state.master_volume_left, 127);
    dsp_write(DSP_MVOLL, 0x20);
    EXPECT_EQ(sound_state.master_volume_left, 0x20);
}

TEST(DspRegisters, StereoChangeRederivesVolumes) {
    sound_fixture_reset(32000, true);
    dsp_write(DSP_VOLL, 0xC0);
    dsp_write(DSP_VOLR, 0x40);
    dsp_write(DSP_MVOLL, 0xC0);
    dsp_write(DSP_MVOLR, 0x40);
    ASSERT_EQ(sound_state.voices[0].volume_left, -64);
    sound_set_stereo(0);
    EXPECT_EQ(sound_state.voices[0].volume_left, 64);
    EXPECT_EQ(sound_state.master_volume_left, 64);
    // Mono's 64 has lost the sign, so -64 can only come back if the volumes are worked out again
    // from the bytes written, not from the previous result.
    sound_set_stereo(1);
    EXPECT_EQ(sound_state.voices[0].volume_left, -64);
    EXPECT_EQ(sound_state.master_volume_left, -64);
}

TEST(DspRegisters, FlgSoftResetSilencesAndMutesAndLaterFlgUnmutes) {
    sound_fixture_reset(32000, true);
    looping_voice(0, 0x7F);
    looping_voice(3, 0x7F);
    dsp_write(DSP_FLG, 0x00);
    // 0x09 keys voices 0 and 3, so the reset is seen to reach more than the first voice.
    dsp_write(DSP_KON, 0x09);
    ASSERT_EQ(sound_settings.mute, 0);
    ASSERT_EQ(sound_state.echo_writes_enabled, 1u);
    // 0xE0 sets soft reset (0x80), mute (0x40) and echo write disable (0x20) together.
    dsp_write(DSP_FLG, 0xE0);
    EXPECT_EQ(sound_state.voices[0].state, ENV_SILENT);
    EXPECT_EQ(sound_state.voices[3].state, ENV_SILENT);
    EXPECT_EQ(sound_settings.mute, 1);
    EXPECT_EQ(sound_state.echo_writes_enabled, 0u);
    EXPECT_EQ(dsp_read(DSP_FLG), 0xE0);
    EXPECT_EQ(dsp_read(DSP_KOF), 0);
    EXPECT_EQ(dsp_read(DSP_ENDX), 0);
    // Only the echo bit remains, so mute lifts while echo writes stay off; the two bits act
    // independently.
    dsp_write(DSP_FLG, 0x20);
    EXPECT_EQ(sound_settings.mute, 0);
    EXPECT_EQ(sound_state.echo_writes_enabled, 0u);
}

TEST(DspRegisters, FlgNoiseClockSetsNoiseVoiceSteps) {
    sound_fixture_reset(32000, true);
    dsp_write(DSP_NON, 0x02);
    dsp_write(DSP_FLG, 0x1F);  // 32000 Hz noise clock
    EXPECT_EQ(sound_state.voices[1].step, (4194u * 32000) >> 11);
    // Voice 0 is not a noise voice and its pitch was never written, so the noise clock must leave
    // its step at 0.
    EXPECT_EQ(sound_state.voices[0].step, 0u);
}

TEST(DspRegisters, NewEonValueSwitchesEcho) {
    sound_fixture_reset(32000, true);
    // The echo needs writes enabled in FLG as well as voices chosen in EON; without this write the
    // EON value might not take effect.
    dsp_write(DSP_FLG, 0x00);
    dsp_write(DSP_EDL, 1);
    // 0x05 selects voices 0 and 2. Voice 1 between them must keep a null target, which keeps it
    // out of the echo mix.
    dsp_write(DSP_EON, 0x05);
    EXPECT_EQ(sound_state.echo_on, 0x05u);
    EXPECT_EQ(sound_state.echo_enable_bits, 0x05u);
    EXPECT_EQ(sound_state.voices[0].echo_target, echo_input);
    EXPECT_EQ(sound_state.voices[1].echo_target, nullptr);
    EXPECT_EQ(sound_state.voices[2].echo_target, echo_input);
    dsp_write(DSP_EON, 0x00);
    EXPECT_EQ(sound_state.echo_on, 0u);
    EXPECT_EQ(sound_state.voices[0].echo_target, nullptr);
}

TEST(DspRegisters, EchoWritesDisabledKeepEchoOff) {
    sound_fixture_reset(32000, true);
    dsp_write(DSP_FLG, 0x20);
    dsp_write(DSP_EON, 0x01);
    EXPECT_EQ(sound_state.echo_on, 0u);
    EXPECT_EQ(sound_state.voices[0].echo_target, nullptr);
    dsp_write(DSP_FLG, 0x00);  // the FLG write re-runs the echo set-up
    EXPECT_EQ(sound_state.echo_on, 1u);
}

// Each voice is modulated by the one before it, and voice 0 has none, so its bit is masked off:
// 0xFF becomes 0xFE.
TEST(DspRegisters, PmonDropsVoiceZero) {
    sound_fixture_reset(32000, true);
    dsp_write(DSP_PMON, 0xFF);
    EXPECT_EQ(sound_state.pitch_mod_bits, 0xFEu);
}

// The coefficients vector must hold eight entries, as the test indexes it from 0 to 7 without a
// check.
struct FirCase {
    const char* name;
    std::vector<uint8_t> coefficients;
    uint8_t trivial;
};

class FirTrivial : public ::testing::TestWithParam<FirCase> {};

TEST_P(FirTrivial, TrivialFlagFollowsCoefficients) {
    sound_fixture_reset(32000, true);
    // The eight coefficients lie 16 addresses apart, one at the end of each voice's row.
    for (int n = 0; n < 8; ++n) dsp_write(static_cast<uint8_t>(n * 16 + DSP_FIR), GetParam().coefficients[n]);
    EXPECT_EQ(sound_state.fir_is_trivial, GetParam().trivial);
    // Register bytes are unsigned but coefficients are signed, so 0x81 must arrive as -127.
    EXPECT_EQ(fir_coefficients[0], static_cast<int8_t>(GetParam().coefficients[0]));
}

// The filter counts as trivial when taps 1 to 7 are zero and tap 0 is 127 or 0. An all-zero set
// therefore lets the echo through instead of silencing it. A single -1 (0xFF) in the last tap is
// enough to need the full filter.
INSTANTIATE_TEST_SUITE_P(Coefficients, FirTrivial,
                         ::testing::Values(FirCase{"PassThrough", {127, 0, 0, 0, 0, 0, 0, 0}, 1},
                                           FirCase{"AllZero", {0, 0, 0, 0, 0, 0, 0, 0}, 1},
                                           FirCase{"OtherFirstTap", {64, 0, 0, 0, 0, 0, 0, 0}, 0},
                                           FirCase{"LaterTap", {127, 0, 0, 0, 0, 0, 0, 0xFF}, 0},
                                           FirCase{"NegativeFirstTap", {0x81, 0, 0, 0, 0, 0, 0, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OutxCase {
    const char* name;
    uint32_t state;
    int16_t sample;
    uint8_t outx;
};

class OutxRead : public ::testing::TestWithParam<OutxCase> {};

// OUTX is the bitwise OR of the sample's two bytes: 0x1234 reads as 0x12 | 0x34 = 0x36, and -2
// (0xFFFE) as 0xFF. A nonzero sample thus never reads as 0 unless the voice is silent. The second
// read checks that the 0x80 mirror computes the same value.
TEST_P(OutxRead, LowByteOrHighByte) {
    sound_fixture_reset(32000, true);
    sound_state.voices[2].state = GetParam().state;
    sound_state.voices[2].current_sample = GetParam().sample;
    EXPECT_EQ(dsp_read(dsp_voice_register(2, DSP_OUTX)), GetParam().outx);
    EXPECT_EQ(dsp_read(0x80 | dsp_voice_register(2, DSP_OUTX)), GetParam().outx);
}

INSTANTIATE_TEST_SUITE_P(Samples, OutxRead,
                         ::testing::Values(OutxCase{"Silent", ENV_SILENT, 0x1234, 0x00},
                                           OutxCase{"Positive", ENV_SUSTAIN, 0x1234, 0x36},
                                           OutxCase{"Negative", ENV_DIRECT, -2, 0xFF},
                                           OutxCase{"Zero", ENV_ATTACK, 0, 0x00}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DspRegisters, EnvxReadsZeroAndEndxStoresZero) {
    sound_fixture_reset(32000, true);
    dsp_write(dsp_voice_register(1, DSP_ENVX), 0x55);
    // The byte is kept in the register array, yet dsp_read answers 0, so the two must be checked
    // separately.
    EXPECT_EQ(apu.dsp_registers[dsp_voice_register(1, DSP_ENVX)], 0x55);
    EXPECT_EQ(dsp_read(dsp_voice_register(1, DSP_ENVX)), 0);
    apu.dsp_registers[DSP_ENDX] = 0x81;
    EXPECT_EQ(dsp_read(DSP_ENDX), 0x81);
    dsp_write(DSP_ENDX, 0xFF);
    EXPECT_EQ(dsp_read(DSP_ENDX), 0);
}

TEST(DspRegisters, HighAddressesStoreNothingAndReadTheMirror) {
    sound_fixture_reset(32000, true);
    dsp_write(0x0A, 0x42);
    dsp_write(0x8A, 0x99);
    EXPECT_EQ(dsp_read(0x0A), 0x42);
    // Reads drop the top address bit and find 0x0A's value; had the write to 0x8A been stored
    // there, this would be 0x99.
    EXPECT_EQ(dsp_read(0x8A), 0x42);
}

TEST(DspRegisters, AdsrWriteDuringReleaseChangesNothing) {
    sound_fixture_reset(32000, true);
    looping_voice(0, 0x7F);
    dsp_write(DSP_ADSR1, 0x8F);
    dsp_write(DSP_KON, 0x01);
    dsp_write(DSP_KOF, 0x01);
    ASSERT_EQ(sound_state.voices[0].state, ENV_RELEASE);
    // A copy, not a reference: the comparisons below would otherwise test the voice against
    // itself.
    const SoundVoice before = sound_state.voices[0];
    dsp_write(DSP_ADSR1, 0x80);
    dsp_write(DSP_ADSR2, 0x1F);
    dsp_write(DSP_GAIN, 0x40);
    EXPECT_EQ(sound_state.voices[0].state, ENV_RELEASE);
    EXPECT_EQ(sound_state.voices[0].envelope_step, before.envelope_step);
    EXPECT_EQ(sound_state.voices[0].attack_rate, before.attack_rate);
}

TEST(DspRegisters, UnchangedEnvelopeByteDoesNotReconfigure) {
    sound_fixture_reset(32000, true);
    looping_voice(0, 0x40);
    dsp_write(DSP_KON, 0x01);
    ASSERT_EQ(sound_state.voices[0].envelope_level, 0x40);
    sound_state.voices[0].envelope_level = 0x10;  // as if the envelope had moved
    // The same byte again must not restart the envelope, or a driver that rewrites GAIN regularly
    // would keep pulling the level back. Only the changed byte, 0x41, sets it anew.
    dsp_write(DSP_GAIN, 0x40);
    EXPECT_EQ(sound_state.voices[0].envelope_level, 0x10);
    dsp_write(DSP_GAIN, 0x41);
    EXPECT_EQ(sound_state.voices[0].envelope_level, 0x41);
}

struct KeyOnEnvelopeCase {
    const char* name;
    uint8_t adsr1;
    uint8_t adsr2;
    uint8_t gain;
    uint32_t state;
    int32_t level;
    int32_t target;
};

class KeyOnEnvelope : public ::testing::TestWithParam<KeyOnEnvelopeCase> {};

TEST_P(KeyOnEnvelope, StartingStateLevelAndTarget) {
    const KeyOnEnvelopeCase& c = GetParam();
    sound_fixture_reset(32000, true);
    looping_voice(0, c.gain);
    dsp_write(DSP_ADSR1, c.adsr1);
    dsp_write(DSP_ADSR2, c.adsr2);
    dsp_write(DSP_KON, 0x01);
    const SoundVoice& voice = sound_state.voices[0];
    EXPECT_EQ(voice.state, c.state);
    EXPECT_EQ(voice.envelope_level, c.level);
    EXPECT_EQ(voice.envelope_target, c.target);
    // The fine level is the envelope level with 24 fraction bits; 127 << 24 still fits a signed
    // 32-bit integer.
    EXPECT_EQ(voice.envelope_fine, c.level << 24);
}

// ADSR1 bit 7 chooses ADSR over GAIN. Attack rate 15 skips the attack and starts at 127. The top
// three bits of ADSR2 plus one give the sustain target in eighths: 0x60 gives (4 x 127) >> 3 = 63,
// while 0xE5 gives 127, already reached, so decay is skipped and sustain heads for 0. Among the
// gain modes, increases start at 0 and aim for 127, and decreases start at 0 as well.
INSTANTIATE_TEST_SUITE_P(
    Configurations, KeyOnEnvelope,
    ::testing::Values(KeyOnEnvelopeCase{"AdsrAttack", 0x8A, 0xE0, 0, ENV_ATTACK, 0, 127},
                      KeyOnEnvelopeCase{"AdsrInstantAttackToDecay", 0x8F, 0x60, 0, ENV_DECAY, 127, (4 * 127) >> 3},
                      KeyOnEnvelopeCase{"AdsrInstantAttackFullSustain", 0x8F, 0xE5, 0, ENV_SUSTAIN, 127, 0},
                      KeyOnEnvelopeCase{"DirectGain", 0x00, 0x00, 0x30, ENV_DIRECT, 0x30, 0x30},
                      KeyOnEnvelopeCase{"LinearIncrease", 0x00, 0x00, 0xC5, ENV_LINEAR_INCREASE, 0, 127},
                      KeyOnEnvelopeCase{"BentIncrease", 0x00, 0x00, 0xE5, ENV_BENT_INCREASE, 0, 127},
                      KeyOnEnvelopeCase{"LinearDecrease", 0x00, 0x00, 0x85, ENV_LINEAR_DECREASE, 0, 0},
                      KeyOnEnvelopeCase{"ExponentialDecrease", 0x00, 0x00, 0xA5, ENV_EXP_DECREASE, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DspRegisters, GainModesTakeTheStepOfTheirOwnColumn) {
    sound_fixture_reset(32000, true);
    looping_voice(0, 0xE5);
    dsp_write(DSP_KON, 0x01);
    // Integer division truncates: 3604480000 / 48000000 is 75.09, so the step is 75.
    EXPECT_EQ(sound_state.voices[0].envelope_step, (3604480000ull / (1500ull * 32000)));
}

}  // namespace
