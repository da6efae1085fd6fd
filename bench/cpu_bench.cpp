// Processor speed: runs the CPU-bound benchmark ROMs headless with drawing
// and sound off and prints emulated instructions per second of host time,
// first for the main processor alone, then for an SA-1 cartridge with both
// processors busy. Usage: cpu_bench [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "core/memory_map.h"
#include "tools/runner.h"

namespace {

constexpr uint64_t INSTRUCTIONS_PER_PASS = 47;
constexpr uint64_t INSTRUCTIONS_PER_CARRY = 2;

// The loop's 32-bit pass counter at `counter` turned into instructions.
uint64_t instructions_of(const uint8_t* counter) {
    const uint64_t passes = counter[0] | counter[1] << 8 | counter[2] << 16 | uint64_t(counter[3]) << 24;
    return passes * INSTRUCTIONS_PER_PASS + (passes >> 16) * INSTRUCTIONS_PER_CARRY;
}

void print_rate(const char* what, const RunResult& run, uint64_t instructions, double seconds) {
    std::printf("%s: frames %d, %llu instructions in %.3f s: %.1f million emulated instructions per second\n", what,
                run.frames, static_cast<unsigned long long>(instructions), seconds, instructions / seconds / 1e6);
}

bool run_rom(const char* path, int frames, RunResult& run, double& seconds) {
    RunnerOptions options;
    options.rom_path = path;
    options.frames = frames;
    options.draw = false;
    options.sound = false;
    const auto start = std::chrono::steady_clock::now();
    run = run_headless(options);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.status == 0 && run.ram.size() >= 0x24) return true;
    std::fprintf(stderr, "cpu_bench: the benchmark ROM %s did not run\n", path);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 6000;
    RunResult run;
    double seconds = 0;
    if (!run_rom(CPU_BENCH_ROM, frames, run, seconds)) return 1;
    print_rate("main processor", run, instructions_of(&run.ram[0x20]), seconds);

    // The SA-1 counts in I-RAM, which the run leaves in the register file.
    if (!run_rom(CPU_BENCH_SA1_ROM, frames, run, seconds)) return 1;
    print_rate("SA-1 cartridge, main processor", run, instructions_of(&run.ram[0x20]), seconds);
    print_rate("SA-1 cartridge, SA-1", run, instructions_of(memory.io_registers + 0x3020), seconds);
    return 0;
}
