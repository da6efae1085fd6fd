// Recursive listing of ROM images under a folder.
#include "tools/rom_listing.h"
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

// Walks a folder tree depth first and gathers matching paths in one list that the recursion
// shares. The list is sorted once at the end, so the result does not depend on the order readdir
// gives.
const char* const PICTURE_TEST_FOLDERS[10] = {"PPU/BGMAP", "PPU/Mode7",  "PPU/Mosaic", "PPU/HDMA", "PPU/Window",
                                              "PPU/GreenSpace", "PlotLine", "PlotPixel", "HelloWorld", "CHIP/GSU"};

namespace {

void collect(const std::string& dir, bool with_reference, std::vector<std::string>& out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // Without this skip the recursion would enter the same folder and its parent over and
        // over.
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            collect(path, with_reference, out);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sfc") == 0) {
            const std::string png = path.substr(0, path.size() - 4) + ".png";
            // The second stat only asks whether the picture exists: for "a/X.sfc" it tests
            // "a/X.png".
            if (!with_reference || stat(png.c_str(), &st) == 0) out.push_back(path);
        }
    }
    closedir(d);
}

}  // namespace

std::vector<std::string> find_rom_images(const std::string& dir, bool with_reference) {
    std::vector<std::string> out;
    collect(dir, with_reference, out);
    std::sort(out.begin(), out.end());
    return out;
}
