// The ROM browser: the current ROM folder's sub-folders and image files below
// four fixed rows, with deletion, the default folder and the sliding preview.
#pragma once
#include <cstdint>
#include "frontend/image.h"
#include "frontend/menu_kit.h"

constexpr int ROM_LIST_MAX = 3000;
constexpr int ROM_NAME_SIZE = 256;
constexpr int ROM_FIXED_ROWS = 4;  // three commands and an empty row

enum RomListRow : int {
    ROW_SAVE_DEFAULT = 0,
    ROW_BACK = 1,
    ROW_PARENT = 2,
    ROW_EMPTY = 3
};

struct RomEntry {
    char name[ROM_NAME_SIZE];
    uint8_t is_folder;
};

struct RomList {
    RomEntry entries[ROM_LIST_MAX];
    int count;        // including the four fixed rows
    int preselected;  // -1 when none
};

struct RomBrowserState {
    int highlight;
    MenuGlide glide;
    RgbaImage* preview;
    int preview_x;
    uint8_t preview_failed;
    int preview_countdown;
    int name_offset;
    int name_direction;  // -1 left, +1 right
    int name_divider;
};

extern RomList rom_list;
extern RomBrowserState rom_browser_state;

// What reading a folder found.
enum ScanResult : int {
    SCAN_OK = 0,
    SCAN_UNREADABLE = 1,
    SCAN_FULL = 2
};

// Case-folded comparison: a-z compare as A-Z, byte by byte.
int compare_rom_names(const char* a, const char* b);
// "smc", "sfc" or "zip" in any case, the extension found from the
// second-to-last character back to the second.
bool is_rom_file_name(const char* name);
// Fills the list from the folder without drawing: fixed rows, then folders,
// then image files, each section in case-folded order.
ScanResult read_rom_folder(RomList& list, const char* folder);
// The last file entry whose name begins the last loaded file's name, when that
// path lies in the folder; -1 when none.
int find_preselected(const RomList& list, const char* last_loaded, const char* folder);
// Cuts the folder at its last separator (one in the first place stays).
void parent_folder(char* folder);
// Appends "/" and the name; false (folder unchanged) when it would not fit.
bool enter_folder(char* folder, int size, const char* name);
// Removes row index, later rows moving up.
void remove_rom_entry(RomList& list, int index);

// Loads the preview of a highlighted entry: its screenshot scaled to 176 rows;
// false (and the failed flag) when there is none.
bool load_rom_preview(RomBrowserState& browser, const char* name);

// The title line "<title>:<folder>" in at most size - 1 characters; a folder
// too long for it keeps its end, after "...".
void browser_title(char* out, int size, const char* title, const char* folder);

int scan_rom_directory();
int rom_browser(int mode);
