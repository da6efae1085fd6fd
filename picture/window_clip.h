// ClipRecord: the column spans in which each layer is drawn on one screen,
// and the window clipping that computes them from the window registers.
#pragma once
#include <cstdint>

// Layers of the window table and of ClipRecord, in this order.
constexpr int LAYER_BG1 = 0;
constexpr int LAYER_BG2 = 1;
constexpr int LAYER_BG3 = 2;
constexpr int LAYER_BG4 = 3;
constexpr int LAYER_OBJ = 4;
constexpr int LAYER_COLOUR_WINDOW = 5;
constexpr int WINDOW_LAYERS = 6;
constexpr int MAX_CLIP_SPANS = 6;

// count[l] == 0: layer l is unclipped. count n (1-6): drawn only in the
// columns [left[k][l], right[k][l]) for k < n, in increasing order. The empty
// set is count 1 with a span whose left edge is not below its right edge.
struct ClipRecord {
    uint32_t count[WINDOW_LAYERS];
    uint32_t left[MAX_CLIP_SPANS][WINDOW_LAYERS];
    uint32_t right[MAX_CLIP_SPANS][WINDOW_LAYERS];
};

// Index of the two records in PpuRenderState::clip.
constexpr int CLIP_MAIN = 0;
constexpr int CLIP_SUB = 1;

// Recompute both records from the window registers; clears windows_changed.
void compute_clip_windows();
// One layer's entry of one record; invert complements the drawn set (colour
// window only), enabled says whether window masking applies to the layer.
void compute_layer_clip(int invert, int layer, int enabled, ClipRecord& record);
