// The step tables derived for each output rate, and the steps that follow
// from a rate change.
#include "sound/dsp_register_map.h"
#include "sound/rate_tables.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include "tests/support/sound_fixture.h"
#include <gtest/gtest.h>

namespace {

// One table entry to check at one rate. The case holds the entry's address, not its value, because
// the cases are built before a test has set the rate.
struct SpotCase {
    const char* name;
    uint32_t rate;
    const uint32_t* value;
    uint32_t expected;
};

class RateSpots : public ::testing::TestWithParam<SpotCase> {};

// The reset derives the tables for the rate, so the pointer must be read after it.
TEST_P(RateSpots, TableValue) {
    sound_fixture_reset(GetParam().rate, true);
    EXPECT_EQ(*GetParam().value, GetParam().expected);
}

// Expected values are quotients rounded down. The pitch factor is 2^27 / rate: 134217728 / 32000 =
// 4194.3 gives 4194. An envelope step is a constant over time x rate: 4194304000 / 22050 =
// 190217.8 gives 190217 for Attack15At22050.
INSTANTIATE_TEST_SUITE_P(
    Values, RateSpots,
    ::testing::Values(
        SpotCase{"PitchFactor22050", 22050, &sound_settings.pitch_factor, 6086},
        SpotCase{"PitchFactor32000", 32000, &sound_settings.pitch_factor, 4194},
        SpotCase{"PitchFactor44100", 44100, &sound_settings.pitch_factor, 3043},
        SpotCase{"Attack15At22050", 22050, &attack_table[15][1], 190217},
        SpotCase{"Attack0At32000", 32000, &attack_table[0][1], 4194304000u / (4100u * 32000)},
        SpotCase{"Decay0At44100", 44100, &decay_table[0][2], 766},
        SpotCase{"Decay7At22050Column9", 22050, &decay_table[7][9], static_cast<uint32_t>(40566784000ull / (37 * 22050))},
        SpotCase{"Release32000", 32000, &release_row[4], 32768},
        SpotCase{"Release22050", 22050, &release_row[4], static_cast<uint32_t>(8388608000ull / (8 * 22050))},
        SpotCase{"SilentColumn", 44100, &attack_table[3][0], 0},
        SpotCase{"DirectColumn", 32000, &gain_increase_table[1][5], 65536000u / (4100u * 32000)},
        SpotCase{"BentColumn", 44100, &gain_increase_table[31][7], 3604480000u / (2u * 44100)},
        // Time -1 wraps to 2^32 - rate.
        SpotCase{"NeverSustain", 32000, &sustain_table[0][3], static_cast<uint32_t>(40566784000ull / (4294967296ull - 32000))},
        // The decrease times are halved first (-1 becomes 0x7FFFFFFF; x rate wraps to 2^32 - rate).
        SpotCase{"NeverDecrease", 32000, &gain_decrease_table[0][9], static_cast<uint32_t>(40566784000ull / (4294967296ull - 32000))},
        SpotCase{"HalvedDecrease", 22050, &gain_decrease_table[31][9], static_cast<uint32_t>(40566784000ull / (9 * 22050))}),
    [](const auto& info) { return std::string(info.param.name); });

// The step is factor x frequency >> 11, with 65536 as one whole sample. The factor has already
// lost its fraction, so 4194 x 32000 >> 11 gives 65531.
TEST(RateTables, VoiceOf32000HzStepsJustUnderOneSample) {
    sound_fixture_reset(32000, true);
    dsp_write(DSP_PITCHH, 0x10);
    dsp_write(DSP_PITCHL, 0x00);
    EXPECT_EQ(sound_state.voices[0].frequency, 32000u);
    EXPECT_EQ(sound_state.voices[0].step, 65531u);
}

TEST(RateTables, RateChangeRederivesVoiceSteps) {
    sound_fixture_reset(32000, true);
    dsp_write(DSP_PITCHH, 0x10);
    dsp_write(DSP_PITCHL, 0x00);
    sound_set_playback_rate(22050);
    // 95093, about 1.45 samples for each output value.
    EXPECT_EQ(sound_state.voices[0].step, (6086u * 32000) >> 11);
    dsp_write(DSP_NON, 0x02);
    // Voice 1 is now a noise voice, so its step follows the 500 Hz noise clock instead of its
    // pitch: 3043 x 500 >> 11 = 742.
    dsp_write(DSP_FLG, 0x10);
    sound_set_playback_rate(44100);
    EXPECT_EQ(sound_state.voices[1].step, (3043u * 500) >> 11);
}

TEST(RateTables, RateZeroLeavesTablesAndStepsAndZeroesEchoLength) {
    sound_fixture_reset(32000, true);
    dsp_write(DSP_EDL, 3);
    dsp_write(DSP_PITCHH, 0x10);
    // 1536000 x 32 >> 15 is 1500 echo frames, doubled to 3000 entries for stereo.
    ASSERT_EQ(sound_state.echo_length, 2u * ((3u * 512 * 32000) >> 15));
    const uint32_t step = sound_state.voices[0].step;
    // The rate is a divisor in the tables, so zero keeps the values of 32000 Hz, while the echo
    // length, a product, drops to 0.
    sound_set_playback_rate(0);
    EXPECT_EQ(sound_settings.playback_rate, 0u);
    EXPECT_EQ(sound_settings.pitch_factor, 4194u);
    EXPECT_EQ(attack_table[15][1], 4194304000u / 32000);
    EXPECT_EQ(release_row[4], 32768u);
    EXPECT_EQ(sound_state.voices[0].step, step);
    EXPECT_EQ(sound_state.echo_length, 0u);
    EXPECT_EQ(sound_state.echo_position, 0u);
}

struct EchoLengthCase {
    uint32_t rate;
    bool stereo;
    uint32_t edl;
    uint32_t length;
};

class EchoLength : public ::testing::TestWithParam<EchoLengthCase> {};

// Length is EDL x rate / 64, rounded down before stereo doubles it: 15 x 44100 / 64 = 10335.9, so
// 20670 and not 20671.
TEST_P(EchoLength, EdlTimesRateOver64) {
    sound_fixture_reset(GetParam().rate, GetParam().stereo);
    dsp_write(DSP_EDL, static_cast<uint8_t>(GetParam().edl));
    EXPECT_EQ(sound_state.echo_length, GetParam().length);
    // The longest delay at each rate must fit the fixed echo buffer.
    EXPECT_LE(sound_state.echo_length, static_cast<uint32_t>(ECHO_BUFFER_ENTRIES));
}

// EDL 0x1F counts as 15, as only the low four bits matter: 15 x 32000 / 64 x 2 = 15000.
INSTANTIATE_TEST_SUITE_P(Rates, EchoLength,
                         ::testing::Values(EchoLengthCase{22050, false, 1, 344}, EchoLengthCase{32000, false, 1, 500},
                                           EchoLengthCase{44100, false, 1, 689}, EchoLengthCase{44100, true, 15, 20670},
                                           EchoLengthCase{32000, true, 0x1F, 15000}, EchoLengthCase{22050, true, 0, 0}));

}  // namespace
