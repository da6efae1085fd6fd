// The save-state screen: ten slot files per game, saved into, loaded from or
// deleted, and the two hooks that would write and read a state.
#pragma once
#include <cstdint>

constexpr int SAVE_SLOT_COUNT = 10;
constexpr int SAVE_SLOT_TEXT = 256;
constexpr int SAVE_STATE_LOADED = 100;

enum SaveStateMode : int {
    MODE_SAVE_STATE = 0,
    MODE_LOAD_STATE = 1,
    MODE_DELETE_STATE = 2
};

struct SaveSlot {
    char file_name[SAVE_SLOT_TEXT];
    char path[SAVE_SLOT_TEXT];
    uint32_t used;
};

struct SaveSlots {
    SaveSlot slots[SAVE_SLOT_COUNT];
    char built_for[SAVE_SLOT_TEXT];  // ROM file name the slots were built for
};

enum SlotDisplay : int {
    SLOT_EVALUATE,
    SLOT_FREE,
    SLOT_USED,
    SLOT_SAVING,
    SLOT_LOADING,
    SLOT_DELETING,
    SLOT_RETURN_TO_MENU,
    SLOT_LEAVE
};

struct SaveStateScreen {
    int row;  // -1: "Return To Menu", 0-9: slots
    SlotDisplay display;
    char notice[SAVE_SLOT_TEXT];  // why the last save or load failed; empty after a move
};

extern SaveSlots save_slots;
extern SaveStateScreen save_state_screen;

// Names, paths and used flags of the ten slots of one ROM file name.
void build_save_slots(SaveSlots& slots, const char* rom_name, const char* folder);
int save_state_menu(int mode);
// 0 when the state was written or applied, else nonzero (the game unchanged).
int save_state_hook(const char* slot_path);
int load_state_hook(const char* slot_path);
