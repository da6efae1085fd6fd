// Main-processor speed: runs the CPU-bound benchmark ROM headless with
// drawing and sound off and prints emulated instructions per second of host
// time. Usage: cpu_bench [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "tools/runner.h"

namespace {

constexpr uint64_t INSTRUCTIONS_PER_PASS = 47;
constexpr uint64_t INSTRUCTIONS_PER_CARRY = 2;

}  // namespace

int main(int argc, char** argv) {
    RunnerOptions options;
    options.rom_path = CPU_BENCH_ROM;
    options.frames = argc > 1 ? std::atoi(argv[1]) : 6000;
    options.draw = false;
    options.sound = false;
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = run_headless(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.status != 0 || run.ram.size() < 0x24) {
        std::fprintf(stderr, "cpu_bench: the benchmark ROM did not run\n");
        return 1;
    }
    const uint64_t passes = run.ram[0x20] | run.ram[0x21] << 8 | run.ram[0x22] << 16 | uint64_t(run.ram[0x23]) << 24;
    const uint64_t instructions = passes * INSTRUCTIONS_PER_PASS + (passes >> 16) * INSTRUCTIONS_PER_CARRY;
    std::printf("frames %d, %llu instructions in %.3f s: %.1f million emulated instructions per second\n",
                run.frames, static_cast<unsigned long long>(instructions), seconds, instructions / seconds / 1e6);
    return 0;
}
