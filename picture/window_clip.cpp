// Window clipping: the two windows' registers turned into the column spans in
// which each layer is drawn, for the main screen and the sub-screen.
#include "picture/window_clip.h"
#include "picture/ppu_state.h"

namespace {

// Turns window registers into lists of column spans for each layer, once for the main screen and
// once for the sub-screen. Spans are half-open: left is drawn, right is not. A count of 0 means
// the layer is unclipped, while a layer with nothing to draw has a span whose left is not below
// its right. The colour window is worked out first in each record, because the other layers are
// then cut down to its spans.
constexpr int COLUMNS = 256;

void set_span(ClipRecord& record, int layer, int span, uint32_t left, uint32_t right) {
    record.left[span][layer] = left;
    record.right[span][layer] = right;
}

void set_empty(ClipRecord& record, int layer) {
    // The count is 1 rather than 0, since 0 would mean no clipping at all.
    record.count[layer] = 1;
    set_span(record, layer, 0, 1, 0);
}

// Column set of one window: its range when inside, the rest when not.
void window_columns(bool masked[COLUMNS], int left, int right, bool inside) {
    // Both edges belong to the range, so 10 to 20 covers 11 columns. When left exceeds right the
    // range is empty: an inside window then masks nothing and an outside one masks everything.
    for (int column = 0; column < COLUMNS; ++column)
        masked[column] = (column >= left && column <= right) == inside;
}

bool combine(bool m1, bool m2, int logic) {
    switch (logic & 3) {
    case 0: return m1 || m2;
    case 1: return m1 && m2;
    case 2: return m1 != m2;
    default: return m1 == m2;
    }
}

// The layer's own spans from its windows; returns their count (0 when the
// layer has no window enabled).
uint32_t own_spans(int invert, int layer, ClipRecord& record) {
    bool use1 = ppu.window1_enabled[layer], use2 = ppu.window2_enabled[layer];
    if (!use1 && !use2) return 0;
    bool masked[COLUMNS], second[COLUMNS];
    if (use1) window_columns(masked, ppu.window1_left, ppu.window1_right, ppu.window1_inside[layer]);
    else window_columns(masked, ppu.window2_left, ppu.window2_right, ppu.window2_inside[layer]);
    if (use1 && use2) {
        window_columns(second, ppu.window2_left, ppu.window2_right, ppu.window2_inside[layer]);
        for (int column = 0; column < COLUMNS; ++column)
            masked[column] = combine(masked[column], second[column], ppu.window_logic[layer]);
    }
    uint32_t count = 0;
    // Collects runs of columns whose mask equals invert: unmasked ones for 0, masked ones for 1.
    // Masking 10 to 20 with invert 0 gives spans 0 to 10 and 21 to 256.
    for (int column = 0; column < COLUMNS && count < MAX_CLIP_SPANS;) {
        if (masked[column] != bool(invert)) {
            ++column;
            continue;
        }
        int start = column;
        while (column < COLUMNS && masked[column] == bool(invert)) ++column;
        set_span(record, layer, int(count++), uint32_t(start), uint32_t(column));
    }
    if (count) return count;
    // Nothing drawn. A lone window whose drawn set is its own range keeps that
    // range, empty because its left edge exceeds its right.
    bool inside = use1 ? ppu.window1_inside[layer] : ppu.window2_inside[layer];
    if (!(use1 && use2) && inside == bool(invert)) {
        uint32_t left = use1 ? ppu.window1_left : ppu.window2_left;
        uint32_t right = use1 ? ppu.window1_right : ppu.window2_right;
        // Adding 1 turns the inclusive register into an exclusive edge. Registers 11 and 10 become
        // 11 and 11, which is still empty.
        set_span(record, layer, 0, left, right + 1);
    } else {
        set_span(record, layer, 0, 1, 0);
    }
    return 1;
}

void restrict_to_colour_window(int layer, ClipRecord& record) {
    const int cw = LAYER_COLOUR_WINDOW;
    uint32_t colour_spans = record.count[cw];
    // A layer without windows of its own takes over the colour window's spans unchanged.
    if (!record.count[layer]) {
        record.count[layer] = colour_spans;
        for (uint32_t k = 0; k < colour_spans; ++k)
            set_span(record, layer, int(k), record.left[k][cw], record.right[k][cw]);
        return;
    }
    for (int k = int(record.count[layer]) - 1; k >= 0; --k) {
        uint32_t left = record.left[k][layer], right = record.right[k][layer];
        bool met = false;
        for (int j = int(colour_spans) - 1; j >= 0 && !met; --j) {
            uint32_t cw_left = record.left[j][cw], cw_right = record.right[j][cw];
            // Strict comparisons keep spans that only touch from meeting. A layer span 0 to 100
            // and a colour span 50 to 200 meet and leave 50 to 100.
            if (left < cw_right && cw_left < right) {
                set_span(record, layer, k, left > cw_left ? left : cw_left, right < cw_right ? right : cw_right);
                met = true;
            }
        }
        // The slot is emptied rather than removed, so the layer's count and the positions of its
        // other spans stay valid.
        if (!met) set_span(record, layer, k, 1, 0);
    }
}

void compute_screen_clip(ClipRecord& record, int colour_mode, uint8_t masked_layers) {
    switch (colour_mode & 3) {
    case 3:
        // The loop below recomputes the ordinary layers, and the colour window's empty span then
        // empties them again.
        for (int layer = 0; layer < WINDOW_LAYERS; ++layer) set_empty(record, layer);
        break;
    case 0: record.count[LAYER_COLOUR_WINDOW] = 0; break;
    case 1: compute_layer_clip(1, LAYER_COLOUR_WINDOW, 1, record); break;
    default: compute_layer_clip(0, LAYER_COLOUR_WINDOW, 1, record); break;
    }
    // Must follow the switch, because each call reads the colour window's count and spans.
    for (int layer = LAYER_OBJ; layer >= LAYER_BG1; --layer)
        compute_layer_clip(0, layer, (masked_layers >> layer) & 1, record);
}

}  // namespace

void compute_layer_clip(int invert, int layer, int enabled, ClipRecord& record) {
    // Cleared first so that the early return leaves the layer unclipped.
    record.count[layer] = 0;
    bool colour_window = layer == LAYER_COLOUR_WINDOW;
    if (!colour_window && !enabled && record.count[LAYER_COLOUR_WINDOW] == 0) return;
    if (enabled) record.count[layer] = own_spans(invert, layer, record);
    if (colour_window) return;
    if (record.count[LAYER_COLOUR_WINDOW]) restrict_to_colour_window(layer, record);
}

void compute_clip_windows() {
    uint8_t select = render_state.colour_select;
    // Bits 7-6 hold the main screen's mode and bits 5-4 the sub-screen's; the callee masks off the
    // rest. A select of 0x90 gives mode 2 for main and mode 1 for sub.
    compute_screen_clip(ppu_render.clip[CLIP_MAIN], select >> 6,
                        render_state.main_layers & render_state.main_window_layers);
    compute_screen_clip(ppu_render.clip[CLIP_SUB], select >> 4,
                        render_state.subscreen_layers & render_state.subscreen_window_layers);
    ppu.windows_changed = 0;
}
