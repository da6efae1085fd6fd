// PpuWriteQueue: picture-register writes recorded with their scan line while
// delayed raster effects are on, and the operations that replay them.
#pragma once
#include <cstdint>
#include "picture/colour_tables.h"
#include "picture/ppu_state.h"

struct PpuWriteRecord {
    uint8_t line;    // low byte of current_line when the write happened
    uint8_t kind;    // one of QueuedWriteKind; 0 = already applied
    uint32_t value;
};

enum QueuedWriteKind : uint8_t {
    QUEUED_APPLIED = 0,
    QUEUED_FIXED_COLOUR = 1,       // $2132
    QUEUED_CGRAM_COLOUR = 2,       // $2122 and DMA into CGRAM: index | colour << 16
    QUEUED_BG_MODE = 3,            // $2105
    QUEUED_BRIGHTNESS = 4,         // $2100 bits 0-3
    QUEUED_FORCED_BLANK = 5,       // $2100 bit 7
    QUEUED_OBJ_SELECT = 6,         // $2101
    QUEUED_MOSAIC = 7,             // $2106
    QUEUED_BG_MAP = 8,             // $2107-$210A: byte | bg << 16
    QUEUED_BG_NAME_BASE = 9,       // $210B, $210C: byte | first bg << 16
    QUEUED_M7_SELECT = 10,         // $211A
    QUEUED_WINDOW_ENABLES = 11,    // $2123-$2125: byte | first layer << 16
    QUEUED_WINDOW1_LEFT = 12,      // $2126
    QUEUED_WINDOW1_RIGHT = 13,     // $2127
    QUEUED_WINDOW2_LEFT = 14,      // $2128
    QUEUED_WINDOW2_RIGHT = 15,     // $2129
    QUEUED_BG_WINDOW_LOGIC = 16,   // $212A
    QUEUED_OBJ_WINDOW_LOGIC = 17,  // $212B
    QUEUED_MAIN_LAYERS = 18,       // $212C
    QUEUED_SUB_LAYERS = 19,        // $212D
    QUEUED_MAIN_WINDOW_LAYERS = 20,// $212E
    QUEUED_SUB_WINDOW_LAYERS = 21, // $212F
    QUEUED_COLOUR_SELECT = 22,     // $2130
    QUEUED_COLOUR_ADD_SUB = 23,    // $2131
    QUEUED_KIND_COUNT = 24
};

constexpr uint32_t PPU_WRITE_QUEUE_SIZE = 65536;

struct PpuWriteQueue {
    uint32_t count;  // records 0 .. count - 1 are pending, in write order
    PpuWriteRecord records[PPU_WRITE_QUEUE_SIZE];
};

extern PpuWriteQueue ppu_write_queue;

// Make room in a full queue: draw what the records so far affect, then apply
// whatever the renderer left, in write order.
void drain_full_ppu_write_queue();

// Append {current line, kind, value}. A full queue is drained through the
// renderer first, so the array is never written past its end and the replay
// keeps the order of the writes.
inline void append_ppu_write(uint8_t kind, uint32_t value) {
    if (ppu_write_queue.count >= PPU_WRITE_QUEUE_SIZE) drain_full_ppu_write_queue();
    PpuWriteRecord& record = ppu_write_queue.records[ppu_write_queue.count++];
    record.line = uint8_t(ppu_render.current_line);
    record.kind = kind;
    record.value = value;
}
// Apply every pending record in order and empty the queue.
void apply_all_queued_ppu_writes();
// The drawing colours of one CGRAM record value: index | colour << 16.
inline void apply_cgram_colour(uint32_t v) {
    const int index = v & 0xFF;
    ppu_render.colour_red[index] = (v >> 16) & 0x1F;
    ppu_render.colour_green[index] = (v >> 21) & 0x1F;
    ppu_render.colour_blue[index] = (v >> 26) & 0x1F;
    rebuild_palette_entry(index);
}

// The kinds other than the CGRAM colour, through the table by kind.
void apply_queued_ppu_write_by_kind(PpuWriteRecord* record);
int queued_ppu_write_by_kind_changes_state(const PpuWriteRecord* record);

// Apply one record and mark it applied; null or kind 0 does nothing. The
// CGRAM colour, by far the most frequent record, is applied in place.
inline void apply_queued_ppu_write(PpuWriteRecord* record) {
    if (record && record->kind == QUEUED_CGRAM_COLOUR) {
        apply_cgram_colour(record->value);
        record->kind = QUEUED_APPLIED;
        return;
    }
    apply_queued_ppu_write_by_kind(record);
}
// 0 when applying the record could change nothing, else 1.
inline int queued_ppu_write_changes_state(const PpuWriteRecord* record) {
    if (record && record->kind == QUEUED_CGRAM_COLOUR) return 1;
    return queued_ppu_write_by_kind_changes_state(record);
}
