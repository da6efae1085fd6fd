// Comparing a run's picture with a reference screenshot from the public test
// ROMs, at the console's 5-bit precision.
#pragma once
#include <string>
#include <vector>
#include "tools/runner.h"

struct PictureMatch {
    bool loaded = false;        // the reference PNG could be read
    int width = 0, height = 0;  // of the reference as compared (halved when 512x448)
    long compared = 0;          // pixels compared
    long matching = 0;          // pixels whose three 5-bit components are equal
    double fraction() const { return compared ? static_cast<double>(matching) / compared : 0.0; }
    bool exact() const { return loaded && compared > 0 && matching == compared; }
};

// Compares lines 0..223 of the run's picture (picture line y is console line
// y + 1) with the reference; a 512x448 reference is halved in both directions.
PictureMatch compare_with_reference(const RunResult& run, const std::string& reference_png);

// Every "NAME.sfc" with a "NAME.png" beside it under a folder of the public
// test ROMs (recursively), sorted; empty when the folder is absent.
std::vector<std::string> public_test_roms(const std::string& folder);
