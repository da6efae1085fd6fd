// In-process headless runs for the tests.
#include "tests/support/rom_runner.h"

// Runs a ROM in this process through run_headless, with sound off unless the caller passes options
// of its own, and picks single pixels out of the returned picture.
RunnerOptions test_run_options() {
    RunnerOptions options;
    options.sound = false;
    return options;
}

RunResult run_rom(const std::string& path, int frames) { return run_rom(path, frames, test_run_options()); }

RunResult run_rom(const std::string& path, int frames, RunnerOptions options) {
    options.rom_path = path;
    options.frames = frames;
    return run_headless(options);
}

Rgb5 picture_pixel(const RunResult& run, int x, int y) {
    // Rows are 256 pixels apart, and at() throws past the end. Green's lowest bit, bit 5, is
    // dropped.
    const uint16_t p = run.picture.at(static_cast<size_t>(y * 256 + x));
    return Rgb5{(p >> 11) & 31, (p >> 6) & 31, p & 31};
}
