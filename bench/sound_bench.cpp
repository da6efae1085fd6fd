// Voice-engine cost: mixes eight looping voices with echo and an 8-tap FIR
// filter at 32000 Hz stereo, in two set-ups, and prints the mixing time per
// frame beside the host time of one frame of the CPU benchmark ROM (drawing
// and sound off).
// Usage: sound_bench [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "sound/dsp_register_map.h"
#include "sound/sound_unit.h"
#include "tests/support/sound_fixture.h"
#include "tools/runner.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;

    RunnerOptions options;
    options.rom_path = CPU_BENCH_ROM;
    options.frames = frames;
    options.draw = false;
    options.sound = false;
    auto start = std::chrono::steady_clock::now();
    const RunResult run = run_headless(options);
    const double cpu_frame_us = seconds_since(start) * 1e6 / frames;
    if (run.status != 0) {
        std::fprintf(stderr, "sound_bench: the CPU benchmark ROM did not run\n");
        return 1;
    }

    const int values = 2 * (32000 / 60);
    std::vector<int16_t> slot(static_cast<size_t>(values));
    for (const bool mixed : {false, true}) {
        set_up_eight_voices(mixed);
        int sounding = 0;
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            // Keyed on again every two seconds, so the envelopes start over.
            if (f % 120 == 0) dsp_write(DSP_KON, 0xFF);
            sound_mix_samples(slot.data(), values);
            sounding |= slot[static_cast<size_t>(f % values)] != 0;
        }
        const double mix_frame_us = seconds_since(start) * 1e6 / frames;
        std::printf("%s\nCPU benchmark: %.1f us per frame; mixing 8 voices with echo, 32000 Hz stereo: %.1f us per "
                    "frame (%.1f%% of a CPU benchmark frame, %.2f%% of a 60 Hz frame)%s\n",
                    mixed ? "Half the voices panned, on ADSR envelopes:" : "All voices centred, on direct GAIN:",
                    cpu_frame_us, mix_frame_us, 100.0 * mix_frame_us / cpu_frame_us,
                    100.0 * mix_frame_us / (1e6 / 60), sounding ? "" : " (silent!)");
    }
    return 0;
}
