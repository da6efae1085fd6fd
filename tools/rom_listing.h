// Finding ROM images under a folder of test ROMs, for the tests and benchmarks.
#pragma once
#include <string>
#include <vector>

// The picture test folders that the picture comparison and the renderer
// benchmark both run.
extern const char* const PICTURE_TEST_FOLDERS[10];

// Every "NAME.sfc" under dir (recursively), sorted; with_reference keeps only
// those with a "NAME.png" beside them. Empty when dir is absent.
std::vector<std::string> find_rom_images(const std::string& dir, bool with_reference);
