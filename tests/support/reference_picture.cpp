// Reference screenshot comparison and listing of the public test ROMs.
#include "tests/support/reference_picture.h"
#include "tests/support/test_paths.h"
#include <algorithm>
#include <dirent.h>
#include <lodepng.h>
#include <sys/stat.h>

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

namespace {

void collect(const std::string& dir, std::vector<std::string>& out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            collect(path, out);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sfc") == 0) {
            const std::string png = path.substr(0, path.size() - 4) + ".png";
            if (stat(png.c_str(), &st) == 0) out.push_back(path);
        }
    }
    closedir(d);
}

}  // namespace

std::vector<std::string> public_test_roms(const std::string& folder) {
    std::vector<std::string> out;
    collect(public_testroms_dir() + "/" + folder, out);
    std::sort(out.begin(), out.end());
    return out;
}
