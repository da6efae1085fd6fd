// Comparing a run's picture with a reference screenshot from the public test
// ROMs, at the console's 5-bit precision.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "tools/runner.h"

// A reference screenshot read as 5-bit levels. The references expand the same
// 5-bit colour to 8 bits in different ways (v << 3, v << 3 | v >> 2, v * 255 / 31,
// v * 256 / 31), so a channel is read as round(c / 8.18), capped at 31, unless
// every value of that channel in the picture has its low three bits clear (a
// plain shift), which is read as c >> 3.
struct ReferenceLevels {
    bool loaded = false;
    int width = 0, height = 0;  // as compared (halved when 512x448)
    std::vector<uint8_t> r, g, b;  // width x height levels, row by row
};

ReferenceLevels load_reference_levels(const std::string& reference_png);

// The level of one 8-bit channel value by the rule above.
int reference_level(int value, bool plain_shift);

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
