// Reference screenshot comparison and listing of the public test ROMs.
#include "tests/support/reference_picture.h"
#include "tests/support/test_paths.h"
#include "tools/rom_listing.h"
#include <algorithm>
#include <lodepng.h>

// Scores a run's picture against a PNG by bringing both down to 5-bit components and counting
// equal pixels. Each PNG channel is first judged to be a plain shift or not, which decides how its
// values are turned into levels; 132 read by rounding gives (13200 + 409) / 818 = 16. The levels
// then go to the comparison, which covers only the area both pictures share. A PNG that cannot be
// decoded leaves loaded false all the way to the result, so it is distinct from a picture that
// matches nowhere.
int reference_level(int value, bool plain_shift) {
    if (plain_shift) return value >> 3;
    // round(value / 8.18) in integers: (value * 100 + 409) / 818.
    return std::min(31, (value * 100 + 409) / 818);
}

ReferenceLevels load_reference_levels(const std::string& reference_png) {
    ReferenceLevels levels;
    std::vector<unsigned char> rgb;
    unsigned w = 0, h = 0;
    if (lodepng::decode(rgb, w, h, reference_png, LCT_RGB, 8) != 0) return levels;
    bool plain[3] = {true, true, true};
    // One value with a low bit set is enough to rule out a plain shift for its channel. Bytes come
    // as RGB triples, so i % 3 is the channel, and each is judged on its own.
    for (size_t i = 0; i < rgb.size(); ++i)
        if (rgb[i] & 7) plain[i % 3] = false;
    // With step 2 the top left pixel of every 2x2 group stands for the group.
    const unsigned step = (w >= 512 && h >= 448) ? 2 : 1;
    levels.loaded = true;
    levels.width = static_cast<int>(w / step);
    levels.height = static_cast<int>(h / step);
    const size_t pixels = static_cast<size_t>(levels.width) * static_cast<size_t>(levels.height);
    levels.r.resize(pixels);
    levels.g.resize(pixels);
    levels.b.resize(pixels);
    std::vector<uint8_t>* channels[3] = {&levels.r, &levels.g, &levels.b};
    for (int y = 0; y < levels.height; ++y) {
        for (int x = 0; x < levels.width; ++x) {
            const size_t source = (static_cast<size_t>(y) * step * w + static_cast<size_t>(x) * step) * 3;
            const size_t target = static_cast<size_t>(y) * static_cast<size_t>(levels.width) + static_cast<size_t>(x);
            for (int c = 0; c < 3; ++c)
                (*channels[c])[target] = static_cast<uint8_t>(reference_level(rgb[source + c], plain[c]));
        }
    }
    return levels;
}

PictureMatch compare_with_reference(const RunResult& run, const std::string& reference_png) {
    PictureMatch m;
    const ReferenceLevels ref = load_reference_levels(reference_png);
    if (!ref.loaded) return m;
    m.loaded = true;
    m.width = ref.width;
    m.height = ref.height;
    // The smallest of the three heights keeps the loop inside both pictures when the run or the
    // reference is short.
    const int lines = std::min({m.height, 224, run.picture_lines});
    const int cols = std::min(m.width, 256);
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < cols; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(ref.width) + static_cast<size_t>(x);
            uint16_t p = 0;
            // A run without a picture is compared as all black, so it can still match the black
            // parts of a reference.
            if (!run.picture.empty()) p = run.picture[static_cast<size_t>(y * 256 + x)];
            // Red is in bits 11 to 15, green in 6 to 10 and blue in 0 to 4. Bit 5 is left out, so
            // it cannot cause a mismatch.
            const int pr = (p >> 11) & 31, pg = (p >> 6) & 31, pb = p & 31;
            m.compared += 1;
            if (ref.r[i] == pr && ref.g[i] == pg && ref.b[i] == pb) m.matching += 1;
        }
    }
    return m;
}

std::vector<std::string> public_test_roms(const std::string& folder) {
    return find_rom_images(public_testroms_dir() + "/" + folder, true);
}
