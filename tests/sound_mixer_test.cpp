// The frame mix: exact output values, clipping, centred and panned voices,
// one-shot and looping samples, position steps, noise, pitch modulation,
// muting and long requests.
#include "sound/dsp_register_map.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include "tests/support/sound_fixture.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// A voice at direct GAIN 0x7F and volumes 0x7F through master 127, mono or
// either stereo channel: sample x 126 / 128 x 127 / 128, toward zero.
int16_t full_volume(int32_t s) { return static_cast<int16_t>(s * 126 / 128 * 127 / 128); }

// Sample srcn 0 at 0x1000 from the given blocks, looping at loop.
void play(const std::vector<BrrBlock>& blocks, uint16_t loop, uint8_t voices = 0x01) {
    write_brr(0x1000, blocks);
    write_directory(2, 0, 0x1000, loop);
    for (int v = 0; v < 8; ++v)
        if (voices >> v & 1) set_up_voice(v, 0, 0x7F, 0x7F, 0x1000);
    dsp_write(DSP_FLG, 0x20);
    dsp_write(DSP_KON, voices);
}

// Nibbles 0..7, -8..-1 (filter 0, shift 8) so that every position shows.
BrrBlock ramp_block(uint8_t header) {
    BrrBlock b{header, {}};
    for (int i = 0; i < 16; ++i) b.nibbles[i] = static_cast<int8_t>(i < 8 ? i : i - 16);
    return b;
}

struct ConstantCase {
    const char* name;
    bool stereo;
    int8_t nibble;
    uint8_t voices;
    int16_t expected;
};

class ConstantSample : public ::testing::TestWithParam<ConstantCase> {};

TEST_P(ConstantSample, EveryOutputValue) {
    const ConstantCase& c = GetParam();
    sound_fixture_reset(32000, c.stereo);
    play({constant_block(0xC3, c.nibble)}, 0x1000, c.voices);
    for (int16_t v : mix(200)) ASSERT_EQ(v, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ConstantSample,
                         ::testing::Values(ConstantCase{"Stereo16384", true, 4, 0x01, 16002},
                                           ConstantCase{"StereoMinus16384", true, -4, 0x01, -16002},
                                           ConstantCase{"Mono16384", false, 4, 0x01, 16002},
                                           ConstantCase{"ClipsHigh", true, 4, 0x0F, 32767},
                                           ConstantCase{"ClipsLow", false, -4, 0x0F, -32768}),
                         [](const auto& info) { return std::string(info.param.name); });

// Voices with equal volumes and panned ones, dry and feeding the echo (heard
// through the dry mix: echo volumes and feedback 0), at slow and fast steps
// on a constant sample 16384. Each channel is the exact sum of the voices'
// products, whatever the work buffers held before.
struct VoiceMixSetUp {
    int8_t left, right;
    bool echo;
};

struct VoiceMixCase {
    const char* name;
    std::vector<VoiceMixSetUp> voices;
    uint8_t edl;
};

class CentredAndPanned : public ::testing::TestWithParam<VoiceMixCase> {};

TEST_P(CentredAndPanned, EveryValueIsTheSumOfTheVoices) {
    const VoiceMixCase& c = GetParam();
    sound_fixture_reset(32000, true);
    write_brr(0x1000, {constant_block(0xC3, 4)});
    write_directory(2, 0, 0x1000, 0x1000);
    int32_t sum[2] = {0, 0};
    uint8_t keys = 0, eon = 0;
    for (size_t v = 0; v < c.voices.size(); ++v) {
        const VoiceMixSetUp& voice = c.voices[v];
        const int n = static_cast<int>(v);
        set_up_voice(n, 0, 0x7F, 0, static_cast<uint16_t>(0x0800 + 0x0600 * n));
        dsp_write(dsp_voice_register(n, DSP_VOLL), static_cast<uint8_t>(voice.left));
        dsp_write(dsp_voice_register(n, DSP_VOLR), static_cast<uint8_t>(voice.right));
        // Level 127: the scaled volume is vol x 127 / 128, toward zero.
        sum[0] += 16384 * (voice.left * 127 / 128) / 128;
        sum[1] += 16384 * (voice.right * 127 / 128) / 128;
        keys |= static_cast<uint8_t>(1u << v);
        if (voice.echo) eon |= static_cast<uint8_t>(1u << v);
    }
    dsp_write(DSP_FLG, 0x00);
    dsp_write(DSP_EDL, c.edl);
    dsp_write(DSP_EON, eon);
    dsp_write(DSP_KON, keys);
    for (int i = 0; i < MIX_BUFFER_VALUES; ++i) mix_buffer[i] = echo_input[i] = 0x1234 + i;
    int16_t expected[2];
    for (int ch = 0; ch < 2; ++ch) {
        const int32_t out = 127 * sum[ch] / 128;
        expected[ch] = static_cast<int16_t>(out > 32767 ? 32767 : out < -32768 ? -32768 : out);
    }
    // Two frames: the second shows that the first left nothing behind.
    const std::vector<int16_t> values = mix(2 * 1066);
    for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], expected[i & 1]) << "value " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Voices, CentredAndPanned,
    ::testing::Values(VoiceMixCase{"CentredDry", {{0x7F, 0x7F, false}}, 1},
                      VoiceMixCase{"CentredAndPannedDry", {{0x7F, 0x7F, false}, {0x40, 0x10, false}}, 1},
                      VoiceMixCase{"CentredFeedingTheEcho", {{0x30, 0x30, true}, {0x50, 0x50, true}}, 1},
                      VoiceMixCase{"FeedingTheEchoLength0", {{0x30, 0x30, true}, {0x10, 0x60, true}}, 0},
                      VoiceMixCase{"CentredEchoPannedDry", {{0x30, 0x30, true}, {0x10, 0x60, false}}, 1},
                      VoiceMixCase{"PannedEchoCentredDry", {{0x10, 0x60, true}, {0x30, 0x30, false}}, 1},
                      VoiceMixCase{"EveryKindEchoLength0",
                                   {{0x30, 0x30, true}, {0x10, 0x60, true}, {0x20, 0x20, false}, {0x50, 0x08, false}},
                                   0},
                      VoiceMixCase{"EveryKindWithEcho",
                                   {{0x30, 0x30, true}, {0x10, 0x60, true}, {0x20, 0x20, false}, {0x50, 0x08, false}},
                                   1},
                      VoiceMixCase{"NegativeVolumes", {{-0x40, -0x40, false}, {0x30, -0x30, false}}, 1},
                      VoiceMixCase{"Clipping", {{0x7F, 0x7F, false}, {0x7F, 0x7F, true}, {0x7F, -0x80, false}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, OutputStageDividesTowardZeroAndClips) {
    sound_fixture_reset(32000, true);
    const int32_t values[] = {300, -300, 40000, -40000, 1, -1};
    for (int i = 0; i < 6; ++i) mix_buffer[i] = values[i];
    int16_t out[6];
    sound_output_stage(out, 3, true);
    EXPECT_EQ(out[0], 297);
    EXPECT_EQ(out[1], -297);
    EXPECT_EQ(out[2], 32767);
    EXPECT_EQ(out[3], -32768);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[5], 0);
}

TEST(Mixer, MutedOutputIsExactZeros) {
    sound_fixture_reset(32000, true);
    play({constant_block(0xC3, 4)}, 0x1000);
    dsp_write(DSP_FLG, 0x60);
    for (int16_t v : mix(100)) ASSERT_EQ(v, 0);
}

TEST(Mixer, OneShotSampleFallsSilentAndSetsEndx) {
    sound_fixture_reset(32000, false);
    play({ramp_block(0x81)}, 0x1000);
    sound_state.voices[0].step = 0x10000;
    const std::vector<int16_t> out = mix(40);
    // Each output steps one sample on; the last one is held for the step
    // that ends the block, then the voice falls silent.
    for (int j = 0; j < 15; ++j) EXPECT_EQ(out[j], full_volume(ramp_block(0x81).nibbles[j + 1] * 256)) << j;
    for (int j = 15; j < 40; ++j) EXPECT_EQ(out[j], 0) << j;
    EXPECT_EQ(sound_state.voices[0].state, ENV_SILENT);
    EXPECT_EQ(dsp_read(DSP_ENDX) & 1, 1);
    EXPECT_EQ(apu.keyed_voices & 1, 0);
}

TEST(Mixer, LoopingSampleSetsEndxAtEveryLoopAndPlaysTheLoop) {
    sound_fixture_reset(32000, false);
    // Block A (nibbles 1) once, then block B (nibbles 2) looping.
    play({constant_block(0x80, 1), constant_block(0x83, 2)}, 0x1009);
    sound_state.voices[0].step = 0x10000;
    std::vector<int16_t> out = mix(30);
    EXPECT_EQ(out[14], full_volume(1 << 8));
    EXPECT_EQ(out[15], full_volume(2 << 8));
    EXPECT_EQ(dsp_read(DSP_ENDX), 0);
    for (int loop = 0; loop < 4; ++loop) {
        out = mix(16);
        for (int16_t v : out) ASSERT_EQ(v, full_volume(2 << 8));
        EXPECT_EQ(dsp_read(DSP_ENDX), 1) << loop;
        dsp_write(DSP_ENDX, 0);
    }
    EXPECT_NE(sound_state.voices[0].state, ENV_SILENT);
}

TEST(Mixer, HalfStepRepeatsEachSampleTwice) {
    sound_fixture_reset(32000, false);
    play({ramp_block(0x83)}, 0x1000);
    sound_state.voices[0].step = 0x8000;
    const std::vector<int16_t> out = mix(31);
    const BrrBlock ramp = ramp_block(0x83);
    EXPECT_EQ(out[0], full_volume(ramp.nibbles[0] * 256));
    for (int k = 1; k < 16; ++k) {
        EXPECT_EQ(out[2 * k - 1], full_volume(ramp.nibbles[k] * 256)) << k;
        EXPECT_EQ(out[2 * k], full_volume(ramp.nibbles[k] * 256)) << k;
    }
}

// A voice record whose current or next sample is not the block's (as a
// loaded state may give) still plays the record's samples first.
struct RecordSampleCase {
    const char* name;
    uint32_t step;
    int16_t current;  // 0: left as decoded
    int16_t next;
    int16_t current_after_one;  // the record's current sample after one value
    int32_t expected[4];
};

constexpr int16_t RAMP_1 = 256;
constexpr int16_t RAMP_2 = 512;
constexpr int16_t RAMP_3 = 768;
constexpr int16_t RAMP_4 = 1024;
constexpr int16_t RAMP_5 = 1280;
constexpr int16_t RAMP_6 = 1536;

class RecordSamples : public ::testing::TestWithParam<RecordSampleCase> {};

TEST_P(RecordSamples, PlayBeforeTheBlock) {
    const RecordSampleCase& c = GetParam();
    sound_fixture_reset(32000, false);
    play({ramp_block(0x83)}, 0x1000);
    SoundVoice& voice = sound_state.voices[0];
    voice.step = c.step;
    // Half steps: block[0] twice, then at index 2 with no fraction and
    // block[1] current. Whole steps: at index 3 with block[2] current.
    mix(2);
    ASSERT_EQ(voice.block_index, c.step < 0x10000 ? 2u : 3u);
    if (c.current) voice.current_sample = c.current;
    if (c.next) voice.next_sample = c.next;
    std::vector<int16_t> out = mix(1);
    EXPECT_EQ(voice.current_sample, c.current_after_one);
    for (int16_t v : mix(3)) out.push_back(v);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(out[j], full_volume(c.expected[j])) << j;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RecordSamples,
    ::testing::Values(RecordSampleCase{"HalfStepCurrent", 0x8000, 1000, 0, 1000, {1000, RAMP_2, RAMP_2, RAMP_3}},
                      RecordSampleCase{"HalfStepNext", 0x8000, 0, -2000, RAMP_1, {RAMP_1, -2000, -2000, RAMP_3}},
                      RecordSampleCase{"WholeStepNext", 0x10000, 0, -2000, -2000, {-2000, RAMP_4, RAMP_5, RAMP_6}}),
    [](const auto& info) { return std::string(info.param.name); });

// Steps of 16 samples and more start inside the first block.
TEST(Mixer, LargeStepStartsAtTheLastSampleOfTheFirstBlock) {
    sound_fixture_reset(32000, false);
    play({constant_block(0x80, 1), constant_block(0x81, 2)}, 0x1000);
    sound_state.voices[0].step = 0x100000;
    const std::vector<int16_t> out = mix(4);
    EXPECT_EQ(sound_state.voices[0].state, ENV_SILENT);
    EXPECT_EQ(out[0], full_volume(1 << 8));
    EXPECT_EQ(out[1], full_volume(2 << 8));
    EXPECT_EQ(out[2], 0);
}

uint32_t noise_advance(uint32_t s) { return (s << 1) ^ (s & 0x40000000 ? 0x40001u : 0u); }

// How many generator steps lead from 1 to state.
int noise_steps(uint32_t state) {
    uint32_t s = 1;
    for (int k = 0; k < 100000; ++k, s = noise_advance(s))
        if (s == state) return k;
    return -1;
}

TEST(Mixer, NoiseVoicesShareOneGenerator) {
    int steps[2];
    for (int voices = 1; voices <= 2; ++voices) {
        sound_fixture_reset(32000, false);
        play({constant_block(0xC3, 4)}, 0x1000, static_cast<uint8_t>((1 << voices) - 1));
        dsp_write(DSP_NON, static_cast<uint8_t>((1 << voices) - 1));
        dsp_write(DSP_FLG, 0x39);  // 4000 Hz noise clock
        dsp_write(DSP_KON, static_cast<uint8_t>((1 << voices) - 1));
        ASSERT_EQ(sound_state.voices[0].noise, 1u);
        mix(320);
        steps[voices - 1] = noise_steps(sound_settings.noise_lfsr);
        const uint32_t s = sound_settings.noise_lfsr;
        EXPECT_EQ(sound_state.voices[voices - 1].current_sample, static_cast<int16_t>(static_cast<int32_t>(s << 17) >> 17));
    }
    EXPECT_GT(steps[0], 30);
    EXPECT_EQ(steps[1], 2 * steps[0]);
}

TEST(Mixer, PitchModulationScalesTheStep) {
    sound_fixture_reset(32000, false);
    play({constant_block(0xC3, 4)}, 0x1000, 0x03);
    dsp_write(DSP_PMON, 0x02);
    sound_state.voices[0].step = 0x8000;
    sound_state.voices[1].step = 0x8000;
    // (16384 x 127 + 0x800000) >> 16 = 159: the step grows by 159/128.
    const uint32_t modulated = 0x8000u * 159 >> 7;
    mix(1);
    EXPECT_EQ(pitch_mod_buffer[0], 16384 * 127);
    EXPECT_EQ(sound_state.voices[0].position_fraction, 0x8000u);
    EXPECT_EQ(sound_state.voices[1].position_fraction, modulated);
    // A silent modulator leaves its last values in place.
    sound_state.voices[0].state = ENV_SILENT;
    mix(1);
    EXPECT_EQ(sound_state.voices[1].position_fraction, (2 * modulated) & 0xFFFF);
}

TEST(Mixer, PmonBitZeroAndNoiseVoicesAreNotModulated) {
    sound_fixture_reset(32000, false);
    play({constant_block(0xC3, 4)}, 0x1000, 0x03);
    dsp_write(DSP_PMON, 0x03);
    dsp_write(DSP_NON, 0x02);
    sound_state.voices[0].step = 0x4000;
    sound_state.voices[1].step = 0x4000;
    mix(2);
    EXPECT_EQ(sound_state.voices[0].position_fraction, 0x8000u);
    EXPECT_EQ(sound_state.voices[1].position_fraction, 0x8000u);
}

// Requests longer than one frame are mixed in pieces, with the same result
// as the same values asked for in two calls.
TEST(Mixer, LongRequestMatchesTwoShortOnes) {
    std::vector<int16_t> whole, halves;
    for (int pass = 0; pass < 2; ++pass) {
        sound_fixture_reset(44100, true);
        play({ramp_block(0x80), constant_block(0x83, 3)}, 0x1009, 0x03);
        dsp_write(DSP_FLG, 0x00);
        dsp_write(DSP_EDL, 2);
        dsp_write(DSP_EON, 0x01);
        dsp_write(DSP_EVOLL, 0x40);
        dsp_write(DSP_EFB, 0x40);
        dsp_write(0x1F, 0x20);  // a second filter tap
        if (pass == 0) {
            whole = mix(5000);
        } else {
            halves = mix(2500);
            const std::vector<int16_t> second = mix(2500);
            halves.insert(halves.end(), second.begin(), second.end());
        }
    }
    EXPECT_EQ(whole, halves);
}

TEST(Mixer, KeyOnKeepsThePositionFraction) {
    sound_fixture_reset(32000, false);
    play({constant_block(0xC3, 4)}, 0x1000);
    sound_state.voices[0].position_fraction = 0x1234;
    dsp_write(DSP_KON, 0x01);
    EXPECT_EQ(sound_state.voices[0].position_fraction, 0x1234u);
    EXPECT_EQ(sound_state.voices[0].needs_decode, 1);
}

}  // namespace
