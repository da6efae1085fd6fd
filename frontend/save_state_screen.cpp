// The save-state screen: the highlighted slot, its free or used state, and
// saving, loading and deleting through the hooks and the slot files.
#include "frontend/save_state_screen.h"
#include "frontend/draw.h"
#include "frontend/frontend_state.h"
#include "frontend/menu_kit.h"
#include "frontend/platform.h"
#include "frontend/theme.h"
#include <unistd.h>
#include <cstdio>
#include <cstring>

// Drives the slot screen as a loop in save_state_menu: poll the keys, let handle_slot_keys turn
// them into a request in save_state_screen.display, draw that state, then carry it out. Because
// drawing comes before acting, "Saving..." or "Deleting...." is already on screen while the
// blocking file work runs. After a save, a delete or a refused load the state returns to
// SLOT_EVALUATE, which picks free or used again from the slot's flag. The slot table in save_slots
// outlives the screen and is rebuilt only when the ROM file name changes.
SaveSlots save_slots;
SaveStateScreen save_state_screen;

namespace {

// Indexed by the mode value itself, so the order here must match SaveStateMode.
constexpr const char* MODE_TITLES[] = {"Save State", "Load State", "Delete State"};
constexpr const char* MODE_HINTS[] = {"Press B to overwrite", "Press B to load", "Press B to delete"};

bool slot_file_exists(const SaveSlot& slot) { return slot.path[0] && access(slot.path, R_OK) == 0; }

// The base of a name: up to its last '.', looked for from the second-to-last
// character back to the second.
int base_length(const char* name) {
    // "game.smc" gives 4. The last character is not looked at, so "game." keeps all 5, and a name
    // whose only dot comes first is kept whole too.
    int length = (int)std::strlen(name);
    for (int i = length - 2; i >= 1; i--)
        if (name[i] == '.') return i;
    return length;
}

// Characters are 8 pixels wide on a 320-pixel line: 15 characters start at (320 - 120) / 2 = 100.
// Text beyond 40 characters is cut, since x would otherwise go negative.
void draw_centred(const char* text, int y) {
    int n = (int)std::strlen(text);
    if (n > 40) n = 40;  // the screen's width in characters
    draw_text((320 - 8 * n) / 2, y, n, text, theme_colours.item, frontend.work_buffer);
}

void handle_slot_keys(int mode) {
    SaveStateScreen& s = save_state_screen;
    const bool up = menu_key_went_down(MENU_KEY_UP), down = menu_key_went_down(MENU_KEY_DOWN);
    // Up and down together cancel out. The row wraps through -1, the return line: down from slot 9
    // gives -1, and up from -1 gives slot 9.
    if (up != down) {
        s.row += down ? 1 : -1;
        if (s.row > SAVE_SLOT_COUNT - 1) s.row = -1;
        if (s.row < -1) s.row = SAVE_SLOT_COUNT - 1;
        // Until the new row has been evaluated it counts as neither free nor used, so a select
        // arriving in the same poll as the move starts nothing on a slot.
        s.display = SLOT_EVALUATE;
        s.notice[0] = 0;
    }
    // Comes after the move so that leaving wins over it. A select in the same poll cannot undo it,
    // because the conditions below ask for SLOT_FREE or SLOT_USED.
    if (menu_key_went_down(MENU_KEY_BACK) || menu_quit_requested()) s.display = SLOT_LEAVE;
    if (!menu_key_went_down(MENU_KEY_SELECT)) return;
    if (s.row < 0) {
        s.display = SLOT_LEAVE;
        return;
    }
    if (mode == MODE_SAVE_STATE && (s.display == SLOT_FREE || s.display == SLOT_USED)) {
        s.display = SLOT_SAVING;
    } else if (mode == MODE_LOAD_STATE && s.display == SLOT_USED) {
        s.display = SLOT_LOADING;
    } else if (mode == MODE_DELETE_STATE && s.display == SLOT_USED) {
        if (confirm_dialog("Are you sure you want to delete", "this save?", "", 0) == CONFIRM_YES) s.display = SLOT_DELETING;
    }
}

// Besides drawing, this sets the display state for the return line, so it has to run between the
// key handling and the switch in save_state_menu.
void draw_slot_screen(int mode) {
    SaveStateScreen& s = save_state_screen;
    uint16_t* work = frontend.work_buffer;
    // The lists before this screen leave their clip rectangle below the title.
    set_clip_rect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    draw_menu_background(0);
    draw_menu_header(0);
    draw_text(6, 35, (int)std::strlen(MODE_TITLES[mode]), MODE_TITLES[mode], theme_colours.title, work);
    draw_text(12, 230, 37, "Press UP and DOWN to change save slot", 0xFBC5, work);
    if (s.row >= 0) {
        draw_menu_bar(work, 56);
        char line[16];
        std::snprintf(line, sizeof line, "SLOT %d", s.row);
        draw_text(136, 60, (int)std::strlen(line), line, theme_colours.item, work);
    } else {
        draw_menu_bar(work, 141);
        draw_text(104, 145, 14, "Return To Menu", theme_colours.item, work);
        // A leave asked for on this poll still leaves.
        if (s.display != SLOT_LEAVE) s.display = SLOT_RETURN_TO_MENU;
    }
    const uint16_t item = theme_colours.item;
    switch (s.display) {
    case SLOT_FREE: draw_text(144, 145, 4, "FREE", item, work); break;
    case SLOT_USED:
        draw_text(124, 145, 9, "Slot used", item, work);
        draw_centred(MODE_HINTS[mode], 175);
        break;
    case SLOT_SAVING: draw_text(124, 145, 9, "Saving...", item, work); break;
    case SLOT_LOADING: draw_text(116, 145, 11, "loading....", item, work); break;
    case SLOT_DELETING: draw_text(116, 145, 12, "Deleting....", item, work); break;
    default: break;
    }
    if (s.notice[0]) draw_centred(s.notice, 190);
    present_menu_screen();
}

}  // namespace

// For "game.smc" slot 3 becomes "game.sv3" inside folder. snprintf returns the length it wanted to
// write, so a result at or above the buffer size means the text was cut.
void build_save_slots(SaveSlots& slots, const char* rom_name, const char* folder) {
    for (int i = 0; i < SAVE_SLOT_COUNT; i++) {
        SaveSlot& slot = slots.slots[i];
        int base = base_length(rom_name);
        int n = std::snprintf(slot.file_name, sizeof slot.file_name, "%.*s.sv%d", base, rom_name, i);
        int m = std::snprintf(slot.path, sizeof slot.path, "%s/%s", folder, slot.file_name);
        // A name that does not fit gives no slot file at all rather than a cut one.
        if (n < 0 || n >= (int)sizeof slot.file_name || m < 0 || m >= (int)sizeof slot.path) {
            slot.file_name[0] = 0;
            slot.path[0] = 0;
        }
        slot.used = slot_file_exists(slot);
    }
    std::snprintf(slots.built_for, sizeof slots.built_for, "%s", rom_name);
}

// Returns SAVE_STATE_LOADED after a successful load, and 0 on leaving or for an unknown mode. The
// range check also protects the title and hint tables, which mode indexes.
int save_state_menu(int mode) {
    if (mode < MODE_SAVE_STATE || mode > MODE_DELETE_STATE) return 0;
    clear_header_flags();
    if (std::strcmp(save_slots.built_for, rom_file_name) != 0) build_save_slots(save_slots, rom_file_name, savestate_dir);
    SaveStateScreen& s = save_state_screen;
    s.row = 0;
    s.display = SLOT_EVALUATE;
    s.notice[0] = 0;
    for (;;) {
        poll_menu_input(0);
        handle_slot_keys(mode);
        draw_slot_screen(mode);
        // On the return line slot is null, so the only case allowed through is SLOT_LEAVE, which
        // does not touch it.
        if (s.row < 0 && s.display != SLOT_LEAVE) continue;
        SaveSlot* slot = s.row >= 0 ? &save_slots.slots[s.row] : nullptr;
        switch (s.display) {
        case SLOT_LEAVE: clear_header_flags(); return 0;
        case SLOT_EVALUATE: s.display = slot->used ? SLOT_USED : SLOT_FREE; break;
        case SLOT_SAVING:
            // The higher clock setting covers both the write and the sync, and is lowered again
            // whether or not the hook succeeded. The hook's result is not needed here: it has
            // already set the notice, and the file check below decides the flag.
            platform_set_cpu_clock(200);
            save_state_hook(slot->path);
            sync();
            platform_set_cpu_clock(66);
            // Used only when the hook really left a file there.
            slot->used = slot_file_exists(*slot);
            s.display = SLOT_EVALUATE;
            break;
        case SLOT_LOADING:
            // A refused state leaves the game as it was and the screen open.
            if (load_state_hook(slot->path) != 0) {
                s.display = SLOT_EVALUATE;
                break;
            }
            clear_header_flags();
            return SAVE_STATE_LOADED;
        case SLOT_DELETING:
            if (slot->path[0]) std::remove(slot->path);
            sync();
            slot->used = 0;
            s.display = SLOT_EVALUATE;
            break;
        default: break;
        }
    }
}
