// The public sound demos run headless: each makes sound, and what a demo is
// meant to show is measured in its mix: the BRR sample's fundamental against
// the pitch its program writes, noise that changes at its clock with a flat
// spectrum, pitch modulation sweeping, a melody of several notes. Skipped
// when the public test ROMs are absent.
#include "sound/dsp_register_map.h"
#include "sound/rate_tables.h"
#include "sound/sound_unit.h"
#include "sound/sound_voice.h"
#include "tests/support/test_paths.h"
#include "tools/runner.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

std::string demo_path(const std::string& name) { return public_testroms_dir() + "/SPC700/" + name + "/" + name + ".sfc"; }

// The left channel (or the mono samples) of a headless run.
std::vector<int16_t> run_demo(const std::string& name, int frames, uint32_t rate, bool mono,
                              std::vector<std::pair<int, uint32_t>> keys = {}) {
    RunnerOptions options;
    options.rom_path = demo_path(name);
    options.frames = frames;
    options.draw = false;
    options.rate = rate;
    options.mono = mono;
    options.keep_pcm = true;
    options.keys = keys;
    const RunResult run = run_headless(options);
    EXPECT_EQ(run.status, 0);
    if (mono) return run.pcm;
    std::vector<int16_t> left;
    for (size_t i = 0; i < run.pcm.size(); i += 2) left.push_back(run.pcm[i]);
    return left;
}

size_t first_sound(const std::vector<int16_t>& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == 0) ++i;
    return i;
}

double rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

// Normalised autocorrelation of s[from, from + count) at lag k.
double correlation(const std::vector<int16_t>& s, size_t from, size_t count, size_t k) {
    double mean = 0;
    for (size_t i = from; i < from + count; ++i) mean += s[i];
    mean /= double(count);
    double num = 0, den = 0;
    for (size_t i = from; i < from + count; ++i) {
        const double a = s[i] - mean;
        den += a * a;
        if (i + k < from + count) num += a * (s[i + k] - mean);
    }
    return den > 0 ? num / den : 0;
}

// The lag in [lo, hi) with the strongest correlation: the fundamental's period.
size_t period(const std::vector<int16_t>& s, size_t from, size_t count, size_t lo, size_t hi) {
    size_t best = lo;
    double best_value = -2;
    for (size_t k = lo; k < hi; ++k) {
        double sum = 0;
        for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i + k];
        if (sum > best_value) {
            best_value = sum;
            best = k;
        }
    }
    return best;
}

struct DemoCase {
    const char* name;
    int frames;
    std::vector<std::pair<int, uint32_t>> keys;
};

class SoundDemo : public ::testing::TestWithParam<DemoCase> {};

TEST_P(SoundDemo, MakesSound) {
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    const DemoCase& c = GetParam();
    const std::vector<int16_t> left = run_demo(c.name, c.frames, 22050, false, c.keys);
    const size_t start = first_sound(left);
    ASSERT_LT(start, left.size()) << c.name << " stays silent";
    const size_t rest = left.size() - start;
    EXPECT_GT(rms(left, start, rest), 100.0) << c.name;
    std::printf("%s: sound from sample %zu, rms %.0f\n", c.name, start, rms(left, start, rest));
}

INSTANTIATE_TEST_SUITE_P(
    Demos, SoundDemo,
    ::testing::Values(DemoCase{"PlayBRRSample", 300, {}}, DemoCase{"PlayNoise", 300, {}},
                      DemoCase{"PitchMod", 300, {}}, DemoCase{"Twinkle", 300, {}},
                      DemoCase{"ItaloTest", 300, {}}, DemoCase{"SpeechSynth", 300, {}},
                      // Its songs start on the B button.
                      DemoCase{"PlayTwoSong", 600, {{60, 0x200000}, {70, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sample's own period, in source samples: the demo's program copied into
// sound RAM straight from its .spc image, the looping part decoded.
size_t source_period(const std::string& name) {
    const std::string path = public_testroms_dir() + "/SPC700/" + name + "/" + name + ".spc";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::vector<uint8_t> image(0x10000 - 0x200);
    const size_t got = std::fread(image.data(), 1, image.size(), f);
    std::fclose(f);
    std::fill(spc.sound_ram, spc.sound_ram + 0x10000, 0);
    std::copy(image.begin(), image.begin() + static_cast<long>(got), spc.sound_ram + 0x200);
    // Its program stores DIR = $03: the directory at $0300, sample 0.
    const uint32_t loop = spc.sound_ram[0x302] | spc.sound_ram[0x303] << 8;
    SoundVoice& voice = sound_state.voices[7];
    voice.sample_address = loop;
    voice.brr_prev1 = voice.brr_prev2 = 0;
    std::vector<int16_t> decoded;
    do {
        sound_decode_brr_block(7);
        decoded.insert(decoded.end(), voice.block, voice.block + 16);
    } while (!voice.block_end && decoded.size() < 60000);
    if (decoded.size() < 1200) return 0;
    return period(decoded, 64, decoded.size() / 2, 40, decoded.size() / 3);
}

class BrrSamplePitch : public ::testing::TestWithParam<uint32_t> {};

// The demo writes PITCHL = 0x00, then PITCHH = 0x10: p = 0x1000 by the
// PITCHH-last rule, 32768 Hz, so the voice steps 32768 x 65536 / rate (by
// pitch_factor) per output sample.
TEST_P(BrrSamplePitch, FundamentalFollowsThePitchWritten) {
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    const uint32_t rate = GetParam();
    const std::vector<int16_t> left = run_demo("PlayBRRSample", 240, rate, false);
    EXPECT_EQ(sound_state.voices[0].frequency, 0x1000u * 8);
    const uint32_t step = ((1u << 27) / rate * 32768u) >> 11;
    EXPECT_EQ(sound_state.voices[0].step, step);
    const size_t source = source_period("PlayBRRSample");
    ASSERT_GT(source, 0u);
    const double expected = double(source) * 65536.0 / step;
    const size_t start = first_sound(left) + rate;  // a second in: the loop plays
    ASSERT_LT(start + 4 * size_t(expected) + 4096, left.size());
    const size_t measured = period(left, start, 4096, size_t(expected * 0.6), size_t(expected * 1.6));
    std::printf("%u Hz: sample period %zu, expected %.1f output samples, measured %zu (%.1f Hz)\n", rate, source,
                expected, measured, double(rate) / measured);
    EXPECT_NEAR(double(measured), expected, expected * 0.02 + 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, BrrSamplePitch, ::testing::Values(22050u, 32000u, 44100u));

// Each noise value is held for rate / clock output samples, so neighbouring
// samples correlate as 1 - clock / rate, and samples well beyond the hold
// hardly at all (a flat spectrum). The clock is the program's FLG setting at the end of the
// run, unchanged over the last tenth of a second that is measured.
TEST(SoundDemos, NoiseChangesAtItsClockWithAFlatSpectrum) {
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    const int frames = 80;
    run_demo("PlayNoise", frames - 6, 44100, true);
    const uint8_t clock_before = flg_noise_clock(apu.dsp_registers[DSP_FLG]);
    const std::vector<int16_t> s = run_demo("PlayNoise", frames, 44100, true);
    const uint8_t clock_index = flg_noise_clock(apu.dsp_registers[DSP_FLG]);
    ASSERT_EQ(clock_before, clock_index);
    const double clock = noise_rates[clock_index];
    ASSERT_GE(clock, 4000.0);
    std::printf("noise clock %.0f Hz\n", clock);
    const double c = clock / 44100.0;
    const size_t start = s.size() - 4410;
    EXPECT_NEAR(correlation(s, start, 4410, 1), 1 - c, 0.1);
    for (size_t k = 8; k < 40; ++k) EXPECT_NEAR(correlation(s, start, 4410, k), 0.0, 0.15) << "lag " << k;
}

// Voice 1's pitch follows voice 0's output: its period changes over the run
// (a plain tone would keep one period).
TEST(SoundDemos, PitchModulationSweeps) {
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    const std::vector<int16_t> s = run_demo("PitchMod", 600, 44100, true);
    EXPECT_NE(sound_state.pitch_mod_bits, 0u);
    std::set<size_t> periods;
    for (size_t at = first_sound(s) + 2000; at + 4000 < s.size(); at += 11025) periods.insert(period(s, at, 2000, 20, 1500));
    ASSERT_FALSE(periods.empty());
    EXPECT_GT(double(*periods.rbegin()) / double(*periods.begin()), 1.5) << "periods from " << *periods.begin()
                                                                         << " to " << *periods.rbegin();
}

TEST(SoundDemos, TwinklePlaysSeveralNotes) {
    if (!public_testroms_present()) GTEST_SKIP() << "no public test ROMs at " << public_testroms_dir();
    const std::vector<int16_t> s = run_demo("Twinkle", 600, 44100, true);
    std::set<size_t> periods;
    for (size_t at = first_sound(s) + 2000; at + 4000 < s.size(); at += 4410) periods.insert(period(s, at, 2000, 20, 1500));
    EXPECT_GE(periods.size(), 4u);
}

}  // namespace
