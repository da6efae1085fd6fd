// Envelope durations in milliseconds at the three output rates, and the echo
// unit: delay, feedback, the FIR filter, stereo echo from the left entries,
// and the echo position kept inside the buffer.
#include "sound/dsp_register_map.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include "tests/support/sound_fixture.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

void keyed_looping_voice(uint8_t gain, uint8_t adsr1, uint8_t adsr2) {
    write_brr(0x1000, {constant_block(0xC3, 4)});
    write_directory(2, 0, 0x1000, 0x1000);
    set_up_voice(0, 0, gain, 0x7F, 0x1000);
    dsp_write(DSP_ADSR1, adsr1);
    dsp_write(DSP_ADSR2, adsr2);
    dsp_write(DSP_FLG, 0x20);
    dsp_write(DSP_KON, 0x01);
}

struct DurationCase {
    const char* name;
    uint8_t gain;
    uint8_t adsr1;
    uint8_t adsr2;
    bool key_off;
    uint32_t state;          // the state whose duration is measured
    double ticks;            // envelope ticks the state lasts
    double ticks_per_time;   // ticks in the row's time t
    double t_ms;
};

class EnvelopeDuration : public ::testing::TestWithParam<std::tuple<DurationCase, uint32_t>> {};

TEST_P(EnvelopeDuration, MillisecondsAgreeAtEveryRate) {
    const DurationCase& c = std::get<0>(GetParam());
    const uint32_t rate = std::get<1>(GetParam());
    sound_fixture_reset(rate, false);
    keyed_looping_voice(c.gain, c.adsr1, c.adsr2);
    if (c.key_off) dsp_write(DSP_KOF, 0x01);
    ASSERT_EQ(sound_state.voices[0].state, c.state);
    const double step = sound_state.voices[0].envelope_step;
    ASSERT_GT(step, 0);
    int samples = 0;
    while (sound_state.voices[0].state == c.state && samples < 10 * 44100) {
        mix(1);
        ++samples;
    }
    const double expected_ms = c.ticks / c.ticks_per_time * c.t_ms;
    const double measured_ms = samples * 1000.0 / rate;
    // Within one output sample per tick, plus what the step's truncation to
    // an integer costs over the whole time.
    EXPECT_LE(std::fabs(measured_ms - expected_ms), (c.ticks + 1) * 1000.0 / rate + expected_ms / step)
        << "measured " << measured_ms << " ms, expected " << expected_ms << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    States, EnvelopeDuration,
    ::testing::Combine(
        ::testing::Values(
            // 2 levels per tick: above 125 after 63 of the 64 ticks of t.
            DurationCase{"Attack96", 0, 0x88, 0xE0, false, ENV_ATTACK, 63, 64, 96},
            DurationCase{"Attack640", 0, 0x84, 0xE0, false, ENV_ATTACK, 63, 64, 640},
            DurationCase{"LinearIncrease130", 0xD0, 0, 0, false, ENV_LINEAR_INCREASE, 63, 64, 130},
            // 48 linear ticks to 96, then 61 half-level ticks past 125.
            DurationCase{"BentIncrease64", 0xF3, 0, 0, false, ENV_BENT_INCREASE, 109, 55, 64},
            // The fixed 8 ms release row: 128 ticks in 8 ms, 256 from full level.
            DurationCase{"Release", 0x7F, 0, 0, true, ENV_RELEASE, 256, 128, 8},
            DurationCase{"LinearDecrease260", 0x8D, 0, 0, false, ENV_LINEAR_DECREASE, 1, 64, 260}),
        ::testing::Values(22050u, 32000u, 44100u)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
    });

TEST(Envelope, AttackMovesIntoDecayThenSustain) {
    sound_fixture_reset(32000, false);
    keyed_looping_voice(0, 0x8F ^ 0x01, 0x1F);  // AR 14 (6 ms), DR 0, SL+1 = 1, SR 31
    ASSERT_EQ(sound_state.voices[0].state, ENV_ATTACK);
    mix(32000 * 7 / 1000);
    EXPECT_EQ(sound_state.voices[0].state, ENV_DECAY);
    EXPECT_EQ(sound_state.voices[0].envelope_target, 127 >> 3);
    EXPECT_EQ(sound_state.voices[0].envelope_level, 127);
    for (int i = 0; i < 32000 * 3 && sound_state.voices[0].state == ENV_DECAY; ++i) mix(1);
    EXPECT_EQ(sound_state.voices[0].state, ENV_SUSTAIN);
    EXPECT_LE(sound_state.voices[0].envelope_level, 127 >> 3);
    // Sustain rate 31 (18 ms) decays on to silence.
    for (int i = 0; i < 32000 * 3 && sound_state.voices[0].state == ENV_SUSTAIN; ++i) mix(1);
    EXPECT_EQ(sound_state.voices[0].state, ENV_SILENT);
    EXPECT_EQ(dsp_read(DSP_ENDX) & 1, 1);
}

TEST(Envelope, DirectGainOfZeroOutsideSilenceAndDirectSilences) {
    sound_fixture_reset(32000, false);
    keyed_looping_voice(0xC0 | 10, 0, 0);  // linear increase
    ASSERT_EQ(sound_state.voices[0].state, ENV_LINEAR_INCREASE);
    mix(100);
    dsp_write(DSP_GAIN, 0x00);
    EXPECT_EQ(sound_state.voices[0].state, ENV_DIRECT);
    EXPECT_EQ(sound_state.voices[0].envelope_level, 0);
    sound_state.voices[0].state = ENV_LINEAR_INCREASE;
    sound_set_envelope_level(0, 0);
    EXPECT_EQ(sound_state.voices[0].state, ENV_SILENT);
}

// Echo: voice 0 plays a one-shot burst; the dry path alone or the echo alone.
std::vector<int16_t> echo_run(uint32_t rate, bool stereo, bool dry, uint8_t edl, uint8_t efb, int count,
                              uint8_t vol_right = 0x7F) {
    sound_fixture_reset(rate, stereo);
    write_brr(0x1000, {constant_block(0xC1, 4)});
    write_directory(2, 0, 0x1000, 0x1000);
    set_up_voice(0, 0, 0x7F, 0x7F, 0x1000);
    dsp_write(DSP_VOLR, vol_right);
    dsp_write(DSP_MVOLL, dry ? 0x7F : 0);
    dsp_write(DSP_MVOLR, dry ? 0x7F : 0);
    dsp_write(DSP_EVOLL, dry ? 0 : 0x7F);
    dsp_write(DSP_EVOLR, dry ? 0 : 0x7F);
    dsp_write(DSP_EFB, efb);
    dsp_write(DSP_EDL, edl);
    dsp_write(DSP_FLG, 0x00);
    dsp_write(DSP_EON, 0x01);
    dsp_write(DSP_KON, 0x01);
    return mix(count);
}

int first_nonzero(const std::vector<int16_t>& out, int stride, int channel) {
    for (size_t i = static_cast<size_t>(channel); i < out.size(); i += static_cast<size_t>(stride))
        if (out[i]) return static_cast<int>(i) / stride;
    return -1;
}

class EchoDelay : public ::testing::TestWithParam<std::tuple<uint32_t, bool>> {};

TEST_P(EchoDelay, ImpulseComesBackAfterEdlTimes16Ms) {
    const uint32_t rate = std::get<0>(GetParam());
    const bool stereo = std::get<1>(GetParam());
    const int stride = stereo ? 2 : 1;
    const int count = static_cast<int>(rate / 20) * stride;
    const int dry = first_nonzero(echo_run(rate, stereo, true, 1, 0, count), stride, 0);
    const int echo = first_nonzero(echo_run(rate, stereo, false, 1, 0, count), stride, 0);
    ASSERT_EQ(dry, 0);
    EXPECT_EQ(echo - dry, static_cast<int>(rate / 64));
    // 512 / 32768 s per EDL step, to within one sample.
    EXPECT_NEAR((echo - dry) * 1000.0 / rate, 15.625, 1000.0 / rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, EchoDelay,
                         ::testing::Combine(::testing::Values(22050u, 32000u, 44100u), ::testing::Bool()));

TEST(Echo, FeedbackRepeatsTheEchoOnceMoreAtHalfLevel) {
    const int length = 32000 / 64;
    const std::vector<int16_t> out = echo_run(32000, false, false, 1, 0x40, 3 * length + 20);
    const int16_t first = out[static_cast<size_t>(length)];
    ASSERT_NE(first, 0);
    // f = e; the entry stored back is the (silent) input plus f x 64 / 128.
    const int32_t e = 16384 * 126 / 128;
    EXPECT_EQ(first, static_cast<int16_t>(e * 127 / 128));
    EXPECT_EQ(out[static_cast<size_t>(2 * length)], static_cast<int16_t>((e * 64 / 128) * 127 / 128));
    EXPECT_EQ(out[static_cast<size_t>(3 * length)], static_cast<int16_t>((e * 64 / 128 * 64 / 128) * 127 / 128));
}

// Voice 0's one-shot burst through the echo alone, EDL 1, in mono; not keyed on.
void echo_only_voice() {
    sound_fixture_reset(32000, false);
    write_brr(0x1000, {constant_block(0xC1, 4)});
    write_directory(2, 0, 0x1000, 0x1000);
    set_up_voice(0, 0, 0x7F, 0x7F, 0x1000);
    dsp_write(DSP_MVOLL, 0);
    dsp_write(DSP_EVOLL, 0x7F);
    dsp_write(DSP_EVOLR, 0x7F);  // mono takes the average of both
    dsp_write(DSP_EDL, 1);
    dsp_write(DSP_FLG, 0x00);
    dsp_write(DSP_EON, 0x01);
}

TEST(Echo, AllZeroFirPassesTheEchoUnfiltered) {
    const std::vector<int16_t> plain = echo_run(32000, false, false, 1, 0, 2000);
    echo_only_voice();
    dsp_write(0x0F, 0);  // coefficient 0 of 127 -> 0: still trivial
    ASSERT_EQ(sound_state.fir_is_trivial, 1);
    dsp_write(DSP_KON, 0x01);
    EXPECT_EQ(plain, mix(2000));
}

TEST(Echo, FirTapsApplyToTheEcho) {
    echo_only_voice();
    dsp_write(0x0F, 64);
    dsp_write(0x1F, 32);
    ASSERT_EQ(sound_state.fir_is_trivial, 0);
    dsp_write(DSP_KON, 0x01);
    const std::vector<int16_t> out = mix(600);
    const int32_t e = 16384 * 126 / 128;
    // First echo sample: tap 0 only; the next adds tap 1 (one sample back in mono).
    EXPECT_EQ(out[500], static_cast<int16_t>((64 * e / 128) * 127 / 128));
    EXPECT_EQ(out[501], static_cast<int16_t>(((64 * e + 32 * e) / 128) * 127 / 128));
}

TEST(Echo, StereoChannelsBothTakeTheLeftEntry) {
    // Voice volumes left only: the right echo input is 0, yet both channels echo.
    const std::vector<int16_t> out = echo_run(32000, true, false, 1, 0, 2 * 600, 0x00);
    EXPECT_EQ(first_nonzero(out, 2, 0), 500);
    EXPECT_EQ(first_nonzero(out, 2, 1), 500);
    EXPECT_EQ(out[1000], out[1001]);
}

TEST(Echo, PositionStaysEvenAndInsideAfterMonoToStereo) {
    sound_fixture_reset(44100, false);
    dsp_write(DSP_EDL, 15);
    dsp_write(DSP_FLG, 0x00);
    dsp_write(DSP_EON, 0x01);
    ASSERT_EQ(sound_state.echo_length, 10335u);
    // A voice must sound for the mix to run.
    write_brr(0x1000, {constant_block(0xC3, 4)});
    write_directory(2, 0, 0x1000, 0x1000);
    set_up_voice(0, 0, 0x7F, 0x7F, 0x1000);
    dsp_write(DSP_KON, 0x01);
    mix(10334);
    ASSERT_EQ(sound_state.echo_position, 10334u);
    mix(1);
    mix(1);
    ASSERT_EQ(sound_state.echo_position, 1u);
    sound_set_stereo(1);
    EXPECT_EQ(sound_state.echo_length, 20670u);
    for (int i = 0; i < 30; ++i) {
        mix(1470);
        EXPECT_EQ(sound_state.echo_position % 2, 0u);
        EXPECT_LT(sound_state.echo_position, sound_state.echo_length);
    }
}

TEST(Echo, StrongFeedbackThroughLoudFilterStaysDefined) {
    sound_fixture_reset(32000, true);
    write_brr(0x1000, {constant_block(0xC3, 7)});
    write_directory(2, 0, 0x1000, 0x1000);
    set_up_voice(0, 0, 0x7F, 0x7F, 0x1000);
    dsp_write(DSP_EVOLL, 0x7F);
    dsp_write(DSP_EVOLR, 0x80);
    dsp_write(DSP_EDL, 1);
    dsp_write(DSP_EFB, 0x7F);
    for (int n = 0; n < 8; ++n) dsp_write(static_cast<uint8_t>(n * 16 + DSP_FIR), 0x7F);
    dsp_write(DSP_FLG, 0x00);
    dsp_write(DSP_EON, 0x01);
    dsp_write(DSP_KON, 0x01);
    std::vector<int16_t> out;
    for (int frame = 0; frame < 120; ++frame) out = mix(1066);
    bool clipped = false;
    for (int16_t v : out) clipped = clipped || v == 32767 || v == -32768;
    EXPECT_TRUE(clipped);
}

}  // namespace
