// Mode 7 renderers. The plane is read straight from video RAM: map bytes at
// even addresses of the first 32 KB, tile pixels at odd addresses.
#include "picture/mode7.h"
#include "core/memory_map.h"
#include "picture/bg_layers.h"
#include "picture/colour_maths.h"
#include "picture/colour_tables.h"
#include "picture/line_tables.h"
#include "picture/ppu_state.h"
#include "picture/window_clip.h"

// Draws the mode 7 plane into a picture buffer by mapping each screen pixel back to a plane
// coordinate and looking up its tile and colour index. A render function builds a pixel writer,
// which decides how an index reaches the buffer, and passes it to mode7_lines, which walks the
// clip spans of the lines first_line to last_line in render_state. The screen-over mode and the
// difference rule are template arguments, so the pixel loop does not test them at run time.
// Writers with depth share render_state.line_depth, and the EXTBG ones copy extbg_depth_pair when
// built, so the pair must be set before the call.
uint8_t extbg_depth_pair[2];

// These are matched against ppu.m7_repeat, where 2 and 3 have cases of their own and 0 and 1 both
// fall to the wrapping default.
constexpr int MODE7_WRAP = 0;
constexpr int MODE7_TRANSPARENT = 2;
constexpr int MODE7_TILE0 = 3;

// The scroll may be raw, but the centre must already be sign-extended, because only the scroll is
// extended here.
int32_t mode7_difference(Mode7Difference rule, int32_t scroll, int32_t centre) {
    switch (rule) {
    // Keeps the low nine bits as a signed number from -256 to 255, so a difference of 300 becomes
    // -212. The left shift is done unsigned to avoid signed overflow.
    case MODE7_NINE_BIT: return int32_t(uint32_t(scroll - centre) << 23) >> 23;
    case MODE7_REMAINDER: return (sign_extend13(scroll) - centre) % 1023;
    default: return sign_extend13(scroll) - centre;
    }
}

namespace {

// Runs while a writer is being built, so a stale direct colour table is rebuilt before the first
// pixel. Mode 7 pixels carry no palette number, hence only row 0 of the table is used.
const uint32_t* mode7_palette() {
    if (render_state.latched_colour_select & 1) {
        if (ppu_render.direct_colour_stale) build_direct_colour_table();
        return DirectColourTable[0];
    }
    return ppu_render.ScreenPalette;
}

// Overwrites whatever is in the buffer and leaves line_depth alone, so a later depth-tested draw
// gets no sign that these pixels were covered.
struct NoDepthPixel {
    uint16_t* out;
    const uint32_t* palette = mode7_palette();
    explicit NoDepthPixel(uint16_t* buffer) : out(buffer) {}
    void put(int pos, uint32_t k) { out[pos] = uint16_t(palette[k]); }
};

// Depth of a pixel: one value, or the EXTBG pair chosen by bit 7.
struct OneDepth {
    uint8_t depth;
    uint8_t of(uint32_t) const { return depth; }
};
// Holds its own copy of the pair, so a change to extbg_depth_pair during a draw has no effect on
// it. Index 0x05 gets the low depth and 0x85 the high one.
struct ExtbgDepth {
    uint8_t low = extbg_depth_pair[0];
    uint8_t high = extbg_depth_pair[1];
    uint8_t of(uint32_t k) const { return (k & 0x80) ? high : low; }
};

// One position indexes both the picture and line_depth, so the two must share the same pitch and
// line range.
template <class Depth>
struct DepthPixel {
    uint16_t* out;
    uint8_t* depth = render_state.line_depth;
    const uint32_t* palette = mode7_palette();
    Depth d;
    DepthPixel(uint16_t* buffer, Depth dp) : out(buffer), d(dp) {}
    void put(int pos, uint32_t k) {
        const uint8_t z = d.of(k);
        // The comparison is strict: over a stored depth of 5 a new 5 is dropped and a 6 is drawn.
        // A pixel of depth 0 can therefore never appear.
        if (depth[pos] < z) {
            out[pos] = uint16_t(palette[k]);
            depth[pos] = z;
        }
    }
};

// Applies the same depth test as DepthPixel, then mixes the winning colour with the sub-screen.
// The fixed colour is read once when the writer is built and holds for the whole draw.
template <class Depth, class Op>
struct BlendPixel {
    uint16_t* out;
    uint8_t* depth = render_state.line_depth;
    const uint16_t* sub = render_state.subscreen_picture;
    const uint8_t* sub_depth = render_state.subscreen_depth_buffer;
    uint32_t fixed = render_state.fixed_colour;
    const uint32_t* palette = mode7_palette();
    Depth d;
    BlendPixel(uint16_t* buffer, Depth dp) : out(buffer), d(dp) {}
    void put(int pos, uint32_t k) {
        const uint8_t z = d.of(k);
        if (depth[pos] < z) {
            const uint32_t m = palette[k];
            const uint32_t s = sub_depth[pos];
            // A sub-screen depth of zero leaves the main colour unblended. Otherwise Op receives
            // that depth along with both possible operands, the fixed colour and the sub-screen
            // pixel.
            out[pos] = uint16_t(s ? Op::apply(m, s, fixed, sub[pos]) : m);
            depth[pos] = z;
        }
    }
};

// Plane position is the centre plus the matrix times the screen offset, in fixed point with eight
// fraction bits, so a matrix entry of 256 means 1.0. With an identity matrix, zero centre and zero
// scroll, screen x 10 gives 2560, which is plane x 10.
template <Mode7Difference RULE, int OVER, class Pixel>
void mode7_lines(Pixel& pixel) {
    const uint8_t* vram = memory.vram;
    int left[MAX_CLIP_SPANS], right[MAX_CLIP_SPANS];
    // Spans are half-open, and with a count of zero no line draws anything.
    const int spans = layer_spans(LAYER_BG1, left, right);
    const bool hflip = ppu.m7_hflip != 0;
    for (int y = render_state.first_line; y <= render_state.last_line; ++y) {
        // Matrix and scroll are fetched for each line, which lets changes made between lines bend
        // the plane.
        const LineMatrixRow& m = LineMatrixTable[y];
        const LineScroll& s = LineScrollTable[y].bg[0];
        const int yf = ppu.m7_vflip ? 255 - y : y;
        const int32_t cx = sign_extend13(m.m7x);
        const int32_t cy = sign_extend13(m.m7y);
        const int32_t dv = mode7_difference(RULE, s.v_offset_plus_one, cy);
        const int32_t dh = mode7_difference(RULE, s.h_offset, cx);
        const int32_t yy = yf + dv;
        // The part that depends only on the line is worked out once here. The centre is scaled by
        // 256 to match the fraction bits of the matrix products.
        const int32_t x0 = cx * 256 + m.m7b * yy;
        const int32_t y0 = cy * 256 + m.m7d * yy;
        const int32_t step_x = hflip ? -m.m7a : m.m7a;
        const int32_t step_y = hflip ? -m.m7c : m.m7c;
        const int tile0_row = ((s.v_offset_plus_one + yf) & 7) * 16;
        const int base = y * PICTURE_PITCH;
        for (int k = 0; k < spans; ++k) {
            const int32_t xx = (hflip ? right[k] - 1 : left[k]) + dh;
            int32_t px_acc = x0 + m.m7a * xx;
            int32_t py_acc = y0 + m.m7c * xx;
            // The accumulators advance in the loop header so that the continue statements below
            // cannot skip a step.
            for (int x = left[k]; x < right[k]; ++x, px_acc += step_x, py_acc += step_y) {
                // The shift rounds towards minus infinity, so an accumulator of -1 gives -1, just
                // outside the plane, and not 0.
                int32_t px = px_acc >> 8;
                int32_t py = py_acc >> 8;
                uint32_t colour;
                if (OVER == MODE7_WRAP) {
                    // Masking also wraps negatives: -1 becomes 1023 and 1024 becomes 0.
                    px &= 1023;
                    py &= 1023;
                } else if ((px | py) & ~1023) {
                    // Reached when either coordinate lies outside 0 to 1023, since a negative
                    // value also has bits set above the low ten.
                    if (OVER == MODE7_TRANSPARENT) continue;
                    colour = vram[tile0_row + ((x + s.h_offset) & 7) * 2 + 1];
                    if (colour) pixel.put(base + x, colour);
                    continue;
                }
                // The map has 128 entries a row, one in every second byte. Plane position (20, 9)
                // is column 2 of row 1, so its entry is at byte 260.
                const uint32_t tile = vram[((py >> 3) * 128 + (px >> 3)) * 2];
                // A tile takes 128 bytes, 16 for each row of pixels. For tile 3 at the same
                // position this reads 384 + 16 + 8 + 1, byte 409.
                colour = vram[tile * 128 + (py & 7) * 16 + (px & 7) * 2 + 1];
                // Index 0 is transparent and touches neither picture nor depth.
                if (colour) pixel.put(base + x, colour);
            }
        }
    }
}

// One of the three screen-over modes, each with its difference rule.
template <Mode7Difference WRAP_RULE, class Pixel>
void mode7_by_repeat(Pixel& pixel) {
    switch (ppu.m7_repeat) {
    case MODE7_TRANSPARENT: mode7_lines<MODE7_PLAIN, MODE7_TRANSPARENT>(pixel); break;
    case MODE7_TILE0: mode7_lines<MODE7_PLAIN, MODE7_TILE0>(pixel); break;
    default: mode7_lines<WRAP_RULE, MODE7_WRAP>(pixel); break;
    }
}

// The writer is built once, and the screen-over mode is then chosen from ppu.m7_repeat at the time
// of the call.
template <class Op>
void mode7_blend(uint16_t* buffer, uint8_t depth) {
    BlendPixel<OneDepth, Op> p(buffer, OneDepth{depth});
    mode7_by_repeat<MODE7_REMAINDER>(p);
}

template <class Op>
void mode7_extbg_blend(uint16_t* buffer) {
    BlendPixel<ExtbgDepth, Op> p(buffer, ExtbgDepth{});
    mode7_by_repeat<MODE7_REMAINDER>(p);
}

}  // namespace

void render_mode7_plain_wrap(uint16_t* buffer) {
    NoDepthPixel p(buffer);
    mode7_lines<MODE7_NINE_BIT, MODE7_WRAP>(p);
}
void render_mode7_plain_transparent(uint16_t* buffer) {
    NoDepthPixel p(buffer);
    mode7_lines<MODE7_PLAIN, MODE7_TRANSPARENT>(p);
}
void render_mode7_plain_tile0(uint16_t* buffer) {
    NoDepthPixel p(buffer);
    mode7_lines<MODE7_PLAIN, MODE7_TILE0>(p);
}
// Picks the variant from ppu.m7_repeat. The three variants do not look at that register
// themselves, so calling one directly forces its mode.
void render_mode7_plain(uint16_t* buffer) {
    switch (ppu.m7_repeat) {
    case MODE7_TRANSPARENT: render_mode7_plain_transparent(buffer); break;
    case MODE7_TILE0: render_mode7_plain_tile0(buffer); break;
    default: render_mode7_plain_wrap(buffer); break;
    }
}

void render_mode7_depth_wrap(uint16_t* buffer, uint8_t depth) {
    DepthPixel<OneDepth> p(buffer, OneDepth{depth});
    mode7_lines<MODE7_NINE_BIT, MODE7_WRAP>(p);
}
void render_mode7_depth_transparent(uint16_t* buffer, uint8_t depth) {
    DepthPixel<OneDepth> p(buffer, OneDepth{depth});
    mode7_lines<MODE7_PLAIN, MODE7_TRANSPARENT>(p);
}
void render_mode7_depth_tile0(uint16_t* buffer, uint8_t depth) {
    DepthPixel<OneDepth> p(buffer, OneDepth{depth});
    mode7_lines<MODE7_PLAIN, MODE7_TILE0>(p);
}
void render_mode7_depth(uint16_t* buffer, uint8_t depth) {
    switch (ppu.m7_repeat) {
    case MODE7_TRANSPARENT: render_mode7_depth_transparent(buffer, depth); break;
    case MODE7_TILE0: render_mode7_depth_tile0(buffer, depth); break;
    default: render_mode7_depth_wrap(buffer, depth); break;
    }
}

// Takes no depth argument, because each pixel's bit 7 selects from extbg_depth_pair.
void render_mode7_extbg_wrap(uint16_t* buffer) {
    DepthPixel<ExtbgDepth> p(buffer, ExtbgDepth{});
    mode7_lines<MODE7_REMAINDER, MODE7_WRAP>(p);
}
void render_mode7_extbg_transparent(uint16_t* buffer) {
    DepthPixel<ExtbgDepth> p(buffer, ExtbgDepth{});
    mode7_lines<MODE7_PLAIN, MODE7_TRANSPARENT>(p);
}
void render_mode7_extbg_tile0(uint16_t* buffer) {
    DepthPixel<ExtbgDepth> p(buffer, ExtbgDepth{});
    mode7_lines<MODE7_PLAIN, MODE7_TILE0>(p);
}
void render_mode7_extbg(uint16_t* buffer) {
    switch (ppu.m7_repeat) {
    case MODE7_TRANSPARENT: render_mode7_extbg_transparent(buffer); break;
    case MODE7_TILE0: render_mode7_extbg_tile0(buffer); break;
    default: render_mode7_extbg_wrap(buffer); break;
    }
}

void render_mode7_add(uint16_t* buffer, uint8_t depth) { mode7_blend<BlendAdd>(buffer, depth); }
void render_mode7_add_half(uint16_t* buffer, uint8_t depth) { mode7_blend<BlendAddHalf>(buffer, depth); }
void render_mode7_sub(uint16_t* buffer, uint8_t depth) { mode7_blend<BlendSub>(buffer, depth); }
void render_mode7_sub_half(uint16_t* buffer, uint8_t depth) { mode7_blend<BlendSubHalf>(buffer, depth); }

void render_mode7_extbg_add(uint16_t* buffer) { mode7_extbg_blend<BlendAdd>(buffer); }
void render_mode7_extbg_add_half(uint16_t* buffer) { mode7_extbg_blend<BlendAddHalf>(buffer); }
void render_mode7_extbg_sub(uint16_t* buffer) { mode7_extbg_blend<BlendSub>(buffer); }
void render_mode7_extbg_sub_half(uint16_t* buffer) { mode7_extbg_blend<BlendSubHalf>(buffer); }
