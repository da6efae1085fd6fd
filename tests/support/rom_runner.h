// Run a ROM image headless inside the test process, as kestrel-run does.
#pragma once
#include <string>
#include "tools/runner.h"

// Runner options for tests: every frame drawn, sound off.
RunnerOptions test_run_options();

// Runs `frames` frames and returns work RAM, battery RAM and the last picture.
RunResult run_rom(const std::string& path, int frames);
RunResult run_rom(const std::string& path, int frames, RunnerOptions options);

// The picture pixel at (x, y) as 5-bit components.
struct Rgb5 {
    int r, g, b;
};
Rgb5 picture_pixel(const RunResult& run, int x, int y);
