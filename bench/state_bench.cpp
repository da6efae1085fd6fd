// Save-state cost: after a run of the game-like benchmark ROM (or the image
// given), prints the size of a state and the time to build, save, load and
// apply one, averaged over a number of rounds. Usage: state_bench [rounds] [ROM]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "core/save_state.h"
#include "tools/runner.h"

namespace {

template <class F>
double milliseconds_each(int rounds, F f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        if (!f()) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
    RunnerOptions options;
    options.rom_path = argc > 2 ? argv[2] : STATE_BENCH_ROM;
    options.frames = 120;
    runner_init();
    const RunResult run = run_headless(options);
    if (run.status != 0 || rounds <= 0) {
        std::fprintf(stderr, "state_bench: %s did not run\n", options.rom_path.c_str());
        return 1;
    }
    char message[SAVE_STATE_MESSAGE];
    std::vector<uint8_t> state;
    const char* path = "state_bench.sv0";
    const double build = milliseconds_each(rounds, [&] { return build_machine_state(state, message, sizeof message); });
    const double apply =
        milliseconds_each(rounds, [&] { return apply_machine_state(state.data(), state.size(), message, sizeof message); });
    const double save = milliseconds_each(rounds, [&] { return save_machine_state(path, message, sizeof message); });
    const double load = milliseconds_each(rounds, [&] { return load_machine_state(path, message, sizeof message); });
    std::remove(path);
    if (build < 0 || apply < 0 || save < 0 || load < 0) {
        std::fprintf(stderr, "state_bench: %s\n", message);
        return 1;
    }
    std::printf("state of %s: %zu bytes\n", options.rom_path.c_str(), state.size());
    std::printf("build %.3f ms, check and apply %.3f ms, save to a file %.3f ms, load from a file %.3f ms (%d rounds)\n",
                build, apply, save, load, rounds);
    return 0;
}
