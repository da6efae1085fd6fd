// Voice-engine cost: mixes eight looping voices with echo and an 8-tap FIR
// filter at 32000 Hz stereo, in two set-ups, and prints the mixing time per
// frame beside the host time of one frame of the CPU benchmark ROM (drawing
// and sound off). The three are measured in turns of short rounds, every
// frame timed, and each frame is taken at its fastest over the rounds, so
// that the figures hold on a busy machine.
// Usage: sound_bench [frames], the frames of each kind (whole rounds of 120).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "sound/dsp_register_map.h"
#include "sound/sound_unit.h"
#include "tests/support/sound_fixture.h"
#include "tools/runner.h"

namespace {

// Eight voices on a four-block looping sample of changing nibbles, each at
// its own pitch, with echo and feedback through a filter that is not trivial.
// All voices centred on a direct GAIN, or (mixed) the odd ones panned and on
// an ADSR envelope (40 ms attack, decay to a quarter, slow sustain fall), so
// that envelope ticks and both volume products are paid for too.
void set_up_eight_voices(bool mixed) {
    sound_fixture_reset(32000, true);
    std::vector<BrrBlock> blocks;
    for (int b = 0; b < 4; ++b) {
        BrrBlock block{static_cast<uint8_t>(0xB0 | (b & 1) << 2 | (b == 3 ? 3 : 0)), {}};
        for (int i = 0; i < 16; ++i) block.nibbles[i] = static_cast<int8_t>(((i * 5 + b * 3) & 15) - 8);
        blocks.push_back(block);
    }
    write_brr(0x1000, blocks);
    write_directory(2, 0, 0x1000, 0x1000);
    for (int v = 0; v < 8; ++v) {
        set_up_voice(v, 0, 0x7F, 0x30, static_cast<uint16_t>(0x0800 + v * 0x180));
        if (mixed && (v & 1)) {
            dsp_write(dsp_voice_register(v, DSP_VOLR), 0x18);
            dsp_write(dsp_voice_register(v, DSP_ADSR2), 0x2A);
            dsp_write(dsp_voice_register(v, DSP_ADSR1), 0xCA);
        }
    }
    dsp_write(DSP_MVOLL, 0x60);
    dsp_write(DSP_MVOLR, 0x60);
    dsp_write(DSP_EVOLL, 0x30);
    dsp_write(DSP_EVOLR, 0x30);
    dsp_write(DSP_EFB, 0x40);
    dsp_write(DSP_EDL, 4);
    const uint8_t fir[8] = {0x58, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00, 0xFF};
    for (int n = 0; n < 8; ++n) dsp_write(static_cast<uint8_t>(n * 16 + DSP_FIR), fir[n]);
    dsp_write(DSP_FLG, 0x00);
    dsp_write(DSP_EON, 0xFF);
    dsp_write(DSP_KON, 0xFF);
}

// Timings of one kind of frame, per frame: rounds x per_round values.
struct FrameTimes {
    int per_round = 0;
    std::vector<double> us;

    double at(int round, int i) const { return us[static_cast<size_t>(round * per_round + i)]; }
    int rounds() const { return per_round ? static_cast<int>(us.size()) / per_round : 0; }

    // Each frame of the round taken at its fastest over the rounds, then the
    // mean over the round: what the frame costs when nothing else on the
    // machine gets in the way.
    double best() const {
        double sum = 0;
        for (int i = 0; i < per_round; ++i) {
            double low = at(0, i);
            for (int r = 1; r < rounds(); ++r) low = std::min(low, at(r, i));
            sum += low;
        }
        return per_round ? sum / per_round : 0;
    }

    // The median over the rounds of each round's mean frame, for comparison.
    double median_round() const {
        std::vector<double> means;
        for (int r = 0; r < rounds(); ++r) {
            double sum = 0;
            for (int i = 0; i < per_round; ++i) sum += at(r, i);
            means.push_back(sum / per_round);
        }
        if (means.empty()) return 0;
        std::nth_element(means.begin(), means.begin() + means.size() / 2, means.end());
        return means[means.size() / 2];
    }
};

// The envelopes start over every ROUND frames, so a round of mixing is one
// whole cycle of the set-up.
constexpr int ROUND = 120;
constexpr int VALUES = 2 * (32000 / 60);

struct Bench {
    int rounds = 0;
    FrameTimes cpu;
    FrameTimes mix[2];
    bool sounding[2] = {false, false};
    std::chrono::steady_clock::time_point last;
};
Bench bench;

double us_between(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// One round of mixing a set-up from key-on, each frame timed.
void mix_round(bool mixed) {
    static int16_t slot[VALUES];
    set_up_eight_voices(mixed);
    FrameTimes& times = bench.mix[mixed];
    for (int f = 0; f < ROUND; ++f) {
        const auto start = std::chrono::steady_clock::now();
        sound_mix_samples(slot, VALUES);
        times.us.push_back(us_between(start, std::chrono::steady_clock::now()));
        bench.sounding[mixed] |= slot[f % VALUES] != 0;
    }
}

// Called before each frame of the CPU benchmark ROM: times the frame before,
// and after every ROUND frames mixes a round of each set-up (in turn first),
// so that all three are measured under the same load of the machine. The
// benchmark ROM does not use the sound unit, and sound is off in its run.
void frame_hook(int frame) {
    const auto now = std::chrono::steady_clock::now();
    if (frame > 0) bench.cpu.us.push_back(us_between(bench.last, now));
    if (frame % ROUND == 0 && frame / ROUND < bench.rounds) {
        const bool first = (frame / ROUND) & 1;
        mix_round(first);
        mix_round(!first);
    }
    bench.last = std::chrono::steady_clock::now();
}

void print_set_up(bool mixed, double cpu_us, double cpu_median_us) {
    const FrameTimes& times = bench.mix[mixed];
    const double mix_us = times.best();
    const double median_us = times.median_round();
    std::printf("%s\n  mixing 8 voices with echo, 32000 Hz stereo: %.2f us per frame = %.1f%% of a CPU benchmark frame "
                "(%.2f%% of a 60 Hz frame)%s\n  by the median round: %.2f us per frame, %.1f%%\n",
                mixed ? "Half the voices panned, on ADSR envelopes:" : "All voices centred, on direct GAIN:", mix_us,
                100.0 * mix_us / cpu_us, 100.0 * mix_us / (1e6 / 60), bench.sounding[mixed] ? "" : " (silent!)",
                median_us, 100.0 * median_us / cpu_median_us);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 24000;
    bench.rounds = std::max(1, frames / ROUND);
    for (FrameTimes* times : {&bench.cpu, &bench.mix[0], &bench.mix[1]}) {
        times->per_round = ROUND;
        times->us.reserve(static_cast<size_t>(bench.rounds * ROUND));
    }

    RunnerOptions options;
    options.rom_path = CPU_BENCH_ROM;
    // One frame more, so that the last round's frames are timed too.
    options.frames = bench.rounds * ROUND + 1;
    options.draw = false;
    options.sound = false;
    options.frame_hook = frame_hook;
    const RunResult run = run_headless(options);
    if (run.status != 0 || bench.cpu.rounds() != bench.rounds) {
        std::fprintf(stderr, "sound_bench: the CPU benchmark ROM did not run\n");
        return 1;
    }
    const double cpu_us = bench.cpu.best();
    const double cpu_median_us = bench.cpu.median_round();
    std::printf("%d rounds of %d frames each: CPU benchmark frame (drawing and sound off), each set-up's mixing; "
                "each frame of a round at its fastest over the rounds\n"
                "CPU benchmark: %.1f us per frame (by the median round: %.1f us)\n",
                bench.rounds, ROUND, cpu_us, cpu_median_us);
    print_set_up(false, cpu_us, cpu_median_us);
    print_set_up(true, cpu_us, cpu_median_us);
    return 0;
}
