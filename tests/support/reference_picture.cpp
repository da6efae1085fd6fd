// Reference screenshot comparison and listing of the public test ROMs.
#include "tests/support/reference_picture.h"
#include "tests/support/test_paths.h"
#include "tools/rom_listing.h"
#include <algorithm>
#include <lodepng.h>

PictureMatch compare_with_reference(const RunResult& run, const std::string& reference_png) {
    PictureMatch m;
    std::vector<unsigned char> rgb;
    unsigned w = 0, h = 0;
    if (lodepng::decode(rgb, w, h, reference_png, LCT_RGB, 8) != 0) return m;
    m.loaded = true;
    const int step = (w >= 512 && h >= 448) ? 2 : 1;
    m.width = static_cast<int>(w) / step;
    m.height = static_cast<int>(h) / step;
    const int lines = std::min({m.height, 224, run.picture_lines});
    const int cols = std::min(m.width, 256);
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < cols; ++x) {
            const size_t i = (static_cast<size_t>(y * step) * w + static_cast<size_t>(x * step)) * 3;
            const int r = rgb[i] >> 3, g = rgb[i + 1] >> 3, b = rgb[i + 2] >> 3;
            uint16_t p = 0;
            if (!run.picture.empty()) p = run.picture[static_cast<size_t>(y * 256 + x)];
            const int pr = (p >> 11) & 31, pg = (p >> 6) & 31, pb = p & 31;
            m.compared += 1;
            if (r == pr && g == pg && b == pb) m.matching += 1;
        }
    }
    return m;
}

std::vector<std::string> public_test_roms(const std::string& folder) {
    return find_rom_images(public_testroms_dir() + "/" + folder, true);
}
