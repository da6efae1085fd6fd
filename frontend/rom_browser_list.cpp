// The ROM browser's list: reading a folder into the fixed rows, sorted
// folders and sorted image files, the 3000-entry limit and pre-selection.
#include "frontend/rom_browser.h"
#include "frontend/path_text.h"
#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstring>

// Turns one folder into a flat array whose first four slots are commands, so a row index is also
// an array index and real entries start at ROM_FIXED_ROWS. read_rom_folder rebuilds the whole
// list, using is_rom_file_name to filter and compare_rom_names to sort. find_preselected and
// remove_rom_entry then work on the filled list, while parent_folder and enter_folder edit only
// the path text, so the list stays as it was until the folder is read again.
RomList rom_list;

namespace {

constexpr const char* FIXED_ROW_NAMES[ROM_FIXED_ROWS] = {"Save As Default Directory", "Back To Main Menu",
                                                          "Parent Directory", ""};

int fold(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

int lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

}  // namespace

int compare_rom_names(const char* a, const char* b) {
    for (;; a++, b++) {
        // When d is 0 and *a is the terminator, both names have ended. Folding to upper case puts
        // '_' (95) after every letter.
        int d = fold((unsigned char)*a) - fold((unsigned char)*b);
        if (d != 0 || !*a) return d;
    }
}

bool is_rom_file_name(const char* name) {
    int length = (int)std::strlen(name);
    int dot = -1;
    // For "a.smc" the search starts at index 3 and finds the dot at 1, leaving 5 - 1 - 1 = 3
    // extension characters. ".smc" fails because index 0 is not tried.
    for (int i = length - 2; i >= 1; i--) {
        if (name[i] == '.') {
            dot = i;
            break;
        }
    }
    if (dot < 0 || length - dot - 1 != 3) return false;
    char ext[4];
    for (int i = 0; i < 3; i++) ext[i] = (char)lower((unsigned char)name[dot + 1 + i]);
    ext[3] = 0;
    return !std::strcmp(ext, "smc") || !std::strcmp(ext, "sfc") || !std::strcmp(ext, "zip");
}

ScanResult read_rom_folder(RomList& list, const char* folder) {
    std::memset(list.entries, 0, sizeof list.entries);
    for (int i = 0; i < ROM_FIXED_ROWS; i++) std::strcpy(list.entries[i].name, FIXED_ROW_NAMES[i]);
    list.count = ROM_FIXED_ROWS;
    list.preselected = -1;
    DIR* dir = opendir(folder);
    if (!dir) return SCAN_UNREADABLE;
    ScanResult result = SCAN_OK;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // The leading dot test drops "." and ".." along with hidden entries; the length test keeps
        // the strcpy below within e.name.
        if (name[0] == '.' || std::strlen(name) >= (size_t)ROM_NAME_SIZE) continue;
        char path[1024];
        struct stat info;
        bool is_folder = false;
        // If the path does not fit or stat fails, the entry counts as a file and is judged by its
        // name alone.
        if (format_path(path, sizeof path, "%s/%s", folder, name) && stat(path, &info) == 0)
            is_folder = S_ISDIR(info.st_mode);
        if (!is_folder && !is_rom_file_name(name)) continue;
        // At most 2996 real entries fit. Those already taken, in readdir order, are still sorted
        // and kept.
        if (list.count >= ROM_LIST_MAX) {
            result = SCAN_FULL;
            break;
        }
        RomEntry& e = list.entries[list.count++];
        std::strcpy(e.name, name);
        e.is_folder = is_folder;
    }
    closedir(dir);
    // A name goes before the first of its section that compares greater, so
    // equal names keep the order in which the folder gave them.
    std::stable_sort(list.entries + ROM_FIXED_ROWS, list.entries + list.count,
                     [](const RomEntry& a, const RomEntry& b) {
                         if (a.is_folder != b.is_folder) return a.is_folder > b.is_folder;
                         return compare_rom_names(a.name, b.name) < 0;
                     });
    return result;
}

int find_preselected(const RomList& list, const char* last_loaded, const char* folder) {
    if (!folder[0] || !std::strstr(last_loaded, folder)) return -1;
    const char* slash = std::strrchr(last_loaded, '/');
    const char* part = slash ? slash + 1 : last_loaded;
    int found = -1;
    for (int i = ROM_FIXED_ROWS; i < list.count; i++) {
        const RomEntry& e = list.entries[i];
        if (e.is_folder) continue;
        // Only as many characters as the entry's name has are compared, so text after it in the
        // path does not prevent a match.
        if (std::strncmp(part, e.name, std::strlen(e.name)) == 0) found = i;
    }
    return found;
}

void parent_folder(char* folder) {
    if (!folder[0]) return;
    char* cut = nullptr;
    for (char* p = folder + 1; *p; p++)
        if (*p == '/' || *p == '\\') cut = p;
    if (cut) *cut = 0;
}

bool enter_folder(char* folder, int size, const char* name) {
    size_t used = std::strlen(folder), add = std::strlen(name);
    // The terminator needs a byte too: with size 10 and "/roms", a three-letter name fits (5 + 1 +
    // 3 = 9) but a four-letter one is refused.
    if (used + 1 + add >= (size_t)size) return false;
    folder[used] = '/';
    std::memcpy(folder + used + 1, name, add + 1);
    return true;
}

void remove_rom_entry(RomList& list, int index) {
    if (index < ROM_FIXED_ROWS || index >= list.count) return;
    // The ranges overlap, hence memmove; for the last row it moves zero bytes.
    std::memmove(&list.entries[index], &list.entries[index + 1],
                 sizeof(RomEntry) * (size_t)(list.count - index - 1));
    list.count -= 1;
    std::memset(&list.entries[list.count], 0, sizeof(RomEntry));
}
