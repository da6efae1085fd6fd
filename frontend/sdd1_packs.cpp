// The S-DD1 graphics packs: the index and data files of the pack folder beside
// the ROM image, read whole, the index sorted by key for the DMA lookup.
#include "core/core_settings.h"
#include "core/frontend_hooks.h"
#include "core/data_file.h"
#include "frontend/core_hooks.h"
#include "frontend/frontend_state.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_kit.h"
#include "frontend/path_text.h"
#include "frontend/whole_file.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

// Finds the pack folder for the loaded title, reads its index and data files into memory and sorts
// the index. The built-in decoder is switched on first and off only at the very end, so each early
// return leaves the game running on it. Any previous pack is released before the search, and a
// missing or unreadable pack is reported on screen and waits for a key.
constexpr size_t SDD1_INDEX_ENTRY_SIZE = 12;

// Assembled byte by byte, so neither the host's byte order nor alignment matters: 01 02 00 00
// gives 513. The bytes are widened to unsigned first because shifting a large top byte by 24 would
// overflow an int.
static int32_t read_le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Only the first four bytes of an entry are the key; the other eight move with it. Keys compare as
// signed, so 0x80000000 sorts before 0, and a search of the sorted index must use the same order.
int compare_sdd1_index_entries(const void* first, const void* second) {
    int32_t a = read_le32(static_cast<const uint8_t*>(first));
    int32_t b = read_le32(static_cast<const uint8_t*>(second));
    // Compared rather than subtracted: the difference of two keys can overflow.
    return (a > b) - (a < b);
}

void load_sdd1_packs() {
    settings.sdd1_builtin_decoder = 1;
    free_sdd1_packs(memory);
    show_loading_text("Loading SDD1 pack...");

    // Only the first ten characters of the title are compared; every other title gets the second
    // folder.
    const char* pack = std::strncmp(memory.rom_title, "Star Ocean", 10) == 0 ? "/socnsdd1" : "/sfa2sdd1";
    char folder[FILE_PATH_SIZE];
    // An empty path marks a file that was not found, which the check after the directory scan
    // relies on.
    char index_path[FILE_PATH_SIZE] = "";
    char data_path[FILE_PATH_SIZE] = "";
    char patch_path[FILE_PATH_SIZE] = "";
    DIR* dir = format_path(folder, sizeof folder, "%s%s", rom_dir, pack) ? opendir(folder) : nullptr;
    if (dir) {
        while (dirent* entry = readdir(dir)) {
            char* target = nullptr;
            if (std::strcmp(entry->d_name, "sdd1gfx.idx") == 0) target = index_path;
            if (std::strcmp(entry->d_name, "sdd1gfx.dat") == 0) target = data_path;
            if (std::strcmp(entry->d_name, "sdd1gfx.pat") == 0) target = patch_path;
            if (target) format_path(target, FILE_PATH_SIZE, "%s/%s", folder, entry->d_name);
        }
        closedir(dir);
    }
    // dir is already closed here and serves only as a record of whether the folder opened.
    if (!dir || !index_path[0] || !data_path[0]) {
        show_loading_text("Decompressed data pack not found!");
        show_loading_text("[Press a button to continue]");
        wait_for_key_press();
        return;
    }

    uint8_t* index = nullptr;
    size_t index_size = 0;
    uint8_t* data = nullptr;
    size_t data_size = 0;
    const bool index_read = read_whole_file(index_path, &index, &index_size) == WholeFile::READ;
    if (!index_read) std::printf("Could not read %s\n", index_path);
    const bool data_read = index_read && read_whole_file(data_path, &data, &data_size) == WholeFile::READ;
    if (index_read && !data_read) std::printf("Could not read %s\n", data_path);
    if (!data_read) {
        // Listed but unreadable: the chip's own decoding stands in for the pack.
        std::free(index);
        show_loading_text("Decompressed data pack unreadable!");
        show_loading_text("[Press a button to continue]");
        wait_for_key_press();
        return;
    }
    // From here memory holds both buffers, so this function no longer frees them.
    memory.sdd1_pack_index = index;
    // The division drops an incomplete last entry: 125 bytes give 10 entries.
    memory.sdd1_pack_count = static_cast<uint32_t>(index_size / SDD1_INDEX_ENTRY_SIZE);
    memory.sdd1_pack_data = data;
    memory.sdd1_pack_data_size = static_cast<uint32_t>(data_size);
    if (patch_path[0]) {
        FILE* patch = open_data_file(patch_path);
        if (patch) std::fclose(patch);
    }
    if (memory.sdd1_pack_index && memory.sdd1_pack_count)
        std::qsort(memory.sdd1_pack_index, memory.sdd1_pack_count, SDD1_INDEX_ENTRY_SIZE, compare_sdd1_index_entries);
    settings.sdd1_builtin_decoder = 0;
}
