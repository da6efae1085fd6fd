// The queue of line-stamped drawing-register writes: appending with its
// bound, and the replay of one record by kind.
#include "picture/ppu_write_queue.h"
#include "picture/drawing_register_decode.h"
#include "picture/picture.h"

// Replays drawing-register writes that were held back in a queue, so a change reaches the decoded
// state only when its record is applied. A record's kind picks a function from a table, which
// unpacks the value and passes it to a register decoder or stores it directly. Applied records are
// marked in place, so replaying one again does nothing. Draining a full queue draws pending lines
// first, then applies what is left if the queue is still full.
PpuWriteQueue ppu_write_queue;

namespace {

using ApplyKind = void (*)(uint32_t value);

void apply_nothing(uint32_t) {}
void apply_fixed_colour(uint32_t v) { decode_fixed_colour(uint8_t(v)); }

void apply_bg_mode(uint32_t v) { decode_bg_mode(uint8_t(v)); }
void apply_brightness(uint32_t v) { decode_brightness(uint8_t(v)); }
void apply_forced_blank(uint32_t v) { ppu.forced_blank = uint8_t(v); }
void apply_obj_select(uint32_t v) { decode_obj_select(uint8_t(v)); }
void apply_mosaic(uint32_t v) { decode_mosaic(uint8_t(v)); }
// The value packs an index in its upper 16 bits and the written byte in the low 8: 0x00020058
// gives index 2 and byte 0x58.
void apply_bg_map(uint32_t v) { decode_bg_map(int(v >> 16), uint8_t(v)); }
void apply_bg_name_base(uint32_t v) { decode_bg_name_bases(int(v >> 16), uint8_t(v)); }
void apply_m7_select(uint32_t v) { decode_m7_select(uint8_t(v)); }
void apply_window_enables(uint32_t v) { decode_window_enables(int((v >> 16) & 7), uint8_t(v)); }
void apply_window1_left(uint32_t v) { decode_window_position(0, uint8_t(v)); }
void apply_window1_right(uint32_t v) { decode_window_position(1, uint8_t(v)); }
void apply_window2_left(uint32_t v) { decode_window_position(2, uint8_t(v)); }
void apply_window2_right(uint32_t v) { decode_window_position(3, uint8_t(v)); }
void apply_bg_window_logic(uint32_t v) { decode_bg_window_logic(uint8_t(v)); }
void apply_obj_window_logic(uint32_t v) { decode_obj_window_logic(uint8_t(v)); }

// A layer-enable change matters to the clip spans only for layers that the
// partner register has window masking on for.
void set_layers(uint8_t& target, uint8_t partner, uint32_t v) {
    // Must run before the store, since it compares the old and new bytes. With partner 0x02, going
    // from 0x13 to 0x11 flips bit 1 and marks the spans; going from 0x13 to 0x12 flips only bit 0
    // and does not.
    if (partner & (v ^ target) & 0x1F) ppu.windows_changed = 1;
    target = uint8_t(v);
}
void apply_main_layers(uint32_t v) {
    set_layers(render_state.main_layers, render_state.main_window_layers, v);
}
void apply_sub_layers(uint32_t v) {
    set_layers(render_state.subscreen_layers, render_state.subscreen_window_layers, v);
}
void apply_main_window_layers(uint32_t v) {
    set_layers(render_state.main_window_layers, render_state.main_layers, v);
}
void apply_sub_window_layers(uint32_t v) {
    set_layers(render_state.subscreen_window_layers, render_state.subscreen_layers, v);
}

void apply_colour_select(uint32_t v) {
    // Only a change in bits 4-7 forces new clip spans: 0x02 to 0x82 does, 0x02 to 0x00 is just
    // stored.
    if ((v ^ render_state.colour_select) & 0xF0) ppu.windows_changed = 1;
    render_state.colour_select = uint8_t(v);
}
void apply_colour_add_sub(uint32_t v) { render_state.colour_add_sub = uint8_t(v); }

// Indexed by record kind, so the order must match the kind numbers. A kind added without an entry
// would leave a null pointer to be called.
const ApplyKind apply_kind_table[QUEUED_KIND_COUNT] = {
    apply_nothing,             // 0 applied
    apply_fixed_colour,        // 1 $2132
    apply_cgram_colour,        // 2 $2122
    apply_bg_mode,             // 3 $2105
    apply_brightness,          // 4 $2100 bits 0-3
    apply_forced_blank,        // 5 $2100 bit 7
    apply_obj_select,          // 6 $2101
    apply_mosaic,              // 7 $2106
    apply_bg_map,              // 8 $2107-$210A
    apply_bg_name_base,        // 9 $210B-$210C
    apply_m7_select,           // 10 $211A
    apply_window_enables,      // 11 $2123-$2125
    apply_window1_left,        // 12 $2126
    apply_window1_right,       // 13 $2127
    apply_window2_left,        // 14 $2128
    apply_window2_right,       // 15 $2129
    apply_bg_window_logic,     // 16 $212A
    apply_obj_window_logic,    // 17 $212B
    apply_main_layers,         // 18 $212C
    apply_sub_layers,          // 19 $212D
    apply_main_window_layers,  // 20 $212E
    apply_sub_window_layers,   // 21 $212F
    apply_colour_select,       // 22 $2130
    apply_colour_add_sub,      // 23 $2131
};

}  // namespace

void apply_queued_ppu_write_by_kind(PpuWriteRecord* record) {
    if (!record || record->kind == QUEUED_APPLIED) return;
    // A kind past the table is dropped, yet still marked applied below.
    if (record->kind < QUEUED_KIND_COUNT) apply_kind_table[record->kind](record->value);
    record->kind = QUEUED_APPLIED;
}

// Answers 1 for every pending kind except the fixed colour, even if the byte would change nothing.
int queued_ppu_write_by_kind_changes_state(const PpuWriteRecord* record) {
    if (!record || record->kind == QUEUED_APPLIED) return 0;
    if (record->kind == QUEUED_FIXED_COLOUR) return fixed_colour_write_changes(uint8_t(record->value));
    return 1;
}

void apply_all_queued_ppu_writes() {
    uint32_t count = ppu_write_queue.count;
    if (count > PPU_WRITE_QUEUE_SIZE) count = PPU_WRITE_QUEUE_SIZE;
    // Oldest first, so the last write to a register wins.
    for (uint32_t i = 0; i < count; ++i) apply_queued_ppu_write(&ppu_write_queue.records[i]);
    ppu_write_queue.count = 0;
}

void drain_full_ppu_write_queue() {
    if (ppu_render.render_this_frame) render_lines_delayed();
    // Tested again because the drawing may be skipped or leave the queue full; on return the count
    // is below the limit.
    if (ppu_write_queue.count >= PPU_WRITE_QUEUE_SIZE) apply_all_queued_ppu_writes();
}
