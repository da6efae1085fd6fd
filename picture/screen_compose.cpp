// The plain and blended line renderers and the layer sequence per screen.
// Layers are drawn sprites first, then BG1-BG4; the depth buffer alone gives
// the console's layer order.
#include "picture/screen_compose.h"
#include <cstdint>
#include <cstring>
#include "core/core_settings.h"
#include "core/game_quirks.h"
#include "core/memory_map.h"
#include "picture/bg_layers.h"
#include "picture/colour_maths.h"
#include "picture/colour_tables.h"
#include "picture/mode7.h"
#include "picture/ppu_state.h"
#include "picture/sprite_layer.h"
#include "picture/tile_drawers.h"
#include "picture/window_clip.h"

namespace {

// These numbers interleave with the sprite depths, which are 4, 8, 12 and 16 for priorities 0 to
// 3. BG1 with its priority bit set, at 14, therefore covers a priority 2 sprite at 12 but not a
// priority 3 sprite at 16.
constexpr BgDepthPair LOW_MODE_DEPTHS[4] = {{10, 14}, {9, 13}, {3, 6}, {2, 5}};
// Pairs for the modes above 1, BG1 then BG2. Merged with the sprite depths they rise as 2, 4, 5,
// 8, 9, 12, 13, 16, so a sprite priority falls between each pair of neighbouring background
// depths.
constexpr BgDepthPair HIGH_MODE_DEPTHS[2] = {{5, 13}, {2, 9}};
// One above the highest sprite depth of 16, which puts these BG3 tiles in front of everything
// else.
constexpr uint8_t BG3_PRIORITY_HIGH = 17;

// The ignored layers as layer bits (BG1-BG4 bits 0-3, sprites bit 4).
uint8_t ignored_layers() {
    static_assert(IGNORE_SPRITES == 1u << LAYER_OBJ && IGNORE_BG1 == 0x20, "ignore bits to layer bits");
    // Bits 5-8 of the flags move down to bits 0-3, while the sprite bit already sits at bit 4.
    // Flags 0x30 give 0x11: BG1 and sprites.
    return uint8_t(((settings.ignore_flags >> 5) & 0x0F) | (settings.ignore_flags & IGNORE_SPRITES));
}

// Two pixels a store where the row is word-aligned.
void fill_lines(uint16_t* buffer, uint16_t colour) {
    // The multiplication copies the colour into both halves of the word: 0xF800 becomes
    // 0xF800F800.
    const uint32_t pair = colour * 0x00010001u;
    for (int y = render_state.first_line; y <= render_state.last_line; ++y) {
        uint16_t* p = buffer + y * PICTURE_PITCH;
        // A row that starts on an odd halfword takes the slow loop, because the alignment promise
        // made to the compiler below would be false for it.
        if (reinterpret_cast<uintptr_t>(p) & 3) {
            for (int x = 0; x < 256; ++x) p[x] = colour;
            continue;
        }
        for (int x = 0; x < 256; x += 8) {
            uint16_t* at = static_cast<uint16_t*>(__builtin_assume_aligned(p + x, 4));
            std::memcpy(at, &pair, 4);
            std::memcpy(at + 2, &pair, 4);
            std::memcpy(at + 4, &pair, 4);
            std::memcpy(at + 6, &pair, 4);
        }
    }
}

void fill_depth(uint8_t* depth, uint8_t value) {
    for (int y = render_state.first_line; y <= render_state.last_line; ++y) {
        uint8_t* p = depth + y * PICTURE_PITCH;
        for (int x = 0; x < 256; ++x) p[x] = value;
    }
}

// The spans of the colour window (sixth layer) of one clip record.
int colour_window_spans(const ClipRecord& clip, int* left, int* right) {
    return clip_record_spans(clip, LAYER_COLOUR_WINDOW, left, right);
}

// Writes only inside the colour window, with the right edge exclusive. A null depth skips the
// depth rows, and pixels false leaves buffer untouched, so buffer may then be null.
void fill_spans(uint16_t* buffer, uint8_t* depth, const ClipRecord& clip, uint16_t colour, uint8_t value, bool pixels) {
    int left[MAX_CLIP_SPANS], right[MAX_CLIP_SPANS];
    const int spans = colour_window_spans(clip, left, right);
    for (int y = render_state.first_line; y <= render_state.last_line; ++y)
        for (int k = 0; k < spans; ++k)
            for (int x = left[k]; x < right[k]; ++x) {
                if (pixels) buffer[y * PICTURE_PITCH + x] = colour;
                if (depth) depth[y * PICTURE_PITCH + x] = value;
            }
}

// Picks the tile drawers for one layer. The choice lives in globals and lasts until the next
// install, so it has to be made again before each layer whose maths bit may differ.
void install_layer_drawers(bool maths_allowed, int layer) {
    if (maths_allowed && (render_state.latched_colour_add_sub & (1 << layer)))
        blend_mode = blend_index(render_state.latched_colour_add_sub, render_state.latched_colour_select);
    else
        blend_mode = BLEND_PLAIN;
    install_blend_triple(blend_mode);
}

// Mode 7 background on one screen: EXTBG when BG2 is on and SETINI asks for
// it, else BG1 with one depth; the colour-maths variant where allowed.
void draw_mode7_background(uint16_t* buffer, uint8_t layers, int base, bool maths, bool plain_without_depth) {
    const bool bg1 = layers & 1;
    const bool extbg = (layers & 2) && (memory.io_registers[0x2133] & 0x40);
    const uint8_t cgadsub = render_state.latched_colour_add_sub;
    const int op = (cgadsub >> 6) & 3;  // bit 1 subtract, bit 0 half
    const bool blended = maths && (cgadsub & 1);
    if (extbg) {
        // With BG1 on, the low EXTBG depth is base + 5, above a priority 0 sprite at base + 4;
        // with BG1 off it drops to base + 1, below all sprites.
        extbg_depth_pair[0] = uint8_t(base + (bg1 ? 5 : 1));
        extbg_depth_pair[1] = uint8_t(base + 9);
        if (!blended) {
            render_mode7_extbg(buffer);
            return;
        }
        switch (op) {
        case 0: render_mode7_extbg_add(buffer); break;
        case 1: render_mode7_extbg_add_half(buffer); break;
        case 2: render_mode7_extbg_sub(buffer); break;
        default: render_mode7_extbg_sub_half(buffer); break;
        }
        return;
    }
    if (!bg1) return;
    const uint8_t depth = uint8_t(base + 5);
    // No depth is recorded here, so sprites drawn afterwards are not held back by the background.
    // Blending cannot be lost by this early exit: the flag needs depth base 0, and the callers
    // pass that only for screens without maths.
    if (plain_without_depth) {
        render_mode7_plain(buffer);
        return;
    }
    if (!blended) {
        render_mode7_depth(buffer, depth);
        return;
    }
    switch (op) {
    case 0: render_mode7_add(buffer, depth); break;
    case 1: render_mode7_add_half(buffer, depth); break;
    case 2: render_mode7_sub(buffer, depth); break;
    default: render_mode7_sub_half(buffer, depth); break;
    }
}

// Combines backdrop b with a drawn sub-screen pixel s; bits 7-6 of add_sub choose add, half add,
// subtract or half subtract.
uint32_t backdrop_with_sub(uint32_t b, uint32_t s, uint32_t add_sub) {
    switch ((add_sub >> 6) & 3) {
    case 0: {
        // Clearing the lowest red bit and the spare lowest green bit leaves room for carries. Blue
        // 31 + 31 is 0x3E, whose carry shows in bit 5, and a green overflow shows in bit 11. A
        // black operand needs no sum, so the other one is returned directly.
        const uint32_t b1 = b & ~0x0820u;
        if (b1 == 0) return s;
        const uint32_t s1 = s & ~0x0820u;
        if (s1 == 0) return b1;
        return saturate_sum(b1 + s1);
    }
    case 1: return colour_add_half(b, s);
    case 2: return colour_sub(b, s);
    default: return colour_sub_half(b, s);
    }
}

// Nonzero when one of the four bytes of w is 0.
inline uint32_t has_zero_byte(uint32_t w) { return (w - 0x01010101u) & ~w & 0x80808080u; }

// Calls visit(x) for every column x from left up to right (exclusive) whose
// depth byte is 0, in order. Covered columns are passed over eight at a time
// through pairs of aligned words.
template <class Visit>
inline void for_each_uncovered_column(const uint8_t* depth_row, int left, int right, Visit visit) {
    int x = left;
    // Single bytes up to the first word boundary. On an aligned row with left 3 and right 19,
    // column 3 goes here, 4-11 in the paired loop, 12-15 as one word and 16-18 in the tail.
    for (; x < right && (reinterpret_cast<uintptr_t>(depth_row + x) & 3); ++x)
        if (!depth_row[x]) visit(x);
    auto visit_four = [&](int at) {
        for (int k = 0; k < 4; ++k)
            if (!depth_row[at + k]) visit(at + k);
    };
    for (; right - x >= 8; x += 8) {
        uint32_t w0, w1;
        std::memcpy(&w0, __builtin_assume_aligned(depth_row + x, 4), 4);
        std::memcpy(&w1, __builtin_assume_aligned(depth_row + x + 4, 4), 4);
        const uint32_t z0 = has_zero_byte(w0), z1 = has_zero_byte(w1);
        if (!(z0 | z1)) continue;
        if (z0) visit_four(x);
        if (z1) visit_four(x + 4);
    }
    // At most seven columns are left, so one word and up to three bytes finish the range. An empty
    // range falls through every loop without a visit.
    if (right - x >= 4) {
        uint32_t w;
        std::memcpy(&w, __builtin_assume_aligned(depth_row + x, 4), 4);
        if (has_zero_byte(w)) visit_four(x);
        x += 4;
    }
    for (; x < right; ++x)
        if (!depth_row[x]) visit(x);
}

// Backdrop pass: the pixels still at main depth 0 inside the given columns.
void finish_backdrop(int left, int right, bool window_clipped) {
    const uint8_t add_sub = render_state.latched_colour_add_sub;
    const uint32_t b = ppu_render.ScreenPalette[0];
    const uint32_t fixed = render_state.fixed_colour;
    const bool subtract = add_sub & 0x80;
    // Plain addition to a black backdrop yields the sub-screen pixel itself, and the windowed
    // caller has already stored the drawn sub-screen pixels in these rows, so the pass can be
    // skipped.
    const bool keep_step6 = !(add_sub & 0xC0) && b == 0 && window_clipped;
    if ((add_sub & 0x20) && keep_step6) return;
    uint16_t* out = render_state.output_picture;
    for (int y = render_state.first_line; y <= render_state.last_line; ++y) {
        const int row = y * PICTURE_PITCH;
        const uint8_t* depth_row = render_state.depth_buffer + row;
        if (!(add_sub & 0x20)) {
            // The backdrop takes no part in maths, but its colour must still replace what the
            // windowed caller put in the rows beforehand.
            for_each_uncovered_column(depth_row, left, right, [&](int x) { out[row + x] = uint16_t(b); });
            continue;
        }
        for_each_uncovered_column(depth_row, left, right, [&](int x) {
            const int pos = row + x;
            // Sub-screen depth 0 means outside its colour window, so the backdrop stays as it is;
            // 1 means nothing was drawn there and the fixed colour is the operand, without regard
            // to the half bit; from 2 up the sub-screen pixel is used.
            const uint32_t d = render_state.subscreen_depth_buffer[pos];
            uint32_t colour = b;
            if (d == 1)
                colour = subtract ? large_pixel_sub(b, fixed, render_state.borrow_double_table)
                                  : large_pixel_add(b, fixed, render_state.saturate_double_table);
            else if (d >= 2)
                colour = backdrop_with_sub(b, render_state.subscreen_picture[pos], add_sub);
            out[pos] = uint16_t(colour);
        });
    }
}

}  // namespace

// The masks keep the index inside the tables. BG3 with its priority flag set gets {3, 17}: only
// tiles with the priority bit rise above the sprites.
BgDepthPair bg_depth_pair(int mode, int background, bool bg3_priority) {
    if (mode <= 1) {
        BgDepthPair p = LOW_MODE_DEPTHS[background & 3];
        if (background == 2 && bg3_priority) p.high = BG3_PRIORITY_HIGH;
        return p;
    }
    return HIGH_MODE_DEPTHS[background & 1];
}

// Expects line_depth to be set and its rows filled by the caller. depth_base shifts all depths of
// the screen together, so a BG1 tile at 10 is written as 42 under base 32.
void render_one_screen(uint16_t* buffer, int screen, int plain_only, int depth_base) {
    render_state.line_output = buffer;
    uint8_t layers = 0;
    const uint8_t cgwsel = render_state.latched_colour_select;
    if (screen == 0) {
        layers = render_state.latched_main_layers;
        render_state.layer_clip = &ppu_render.clip[CLIP_MAIN];
    } else {
        render_state.layer_clip = &ppu_render.clip[CLIP_SUB];
        // The sub-screen has layers only when bit 1 of the colour select is set and bits 4-5 are
        // not both set; otherwise layers stays 0 and nothing is drawn.
        if ((cgwsel & 0x30) != 0x30 && (cgwsel & 2)) layers = render_state.latched_subscreen_layers;
    }
    layers &= uint8_t(~ignored_layers());
    const bool maths = screen == 0 && !plain_only;
    const int mode = ppu.bg_mode & 7;
    // The callers fill the rows first: the main depth with 0, the sub-screen
    // depth with 1 (0 outside its colour window).
    render_state.untouched_depth = uint8_t(screen == 0 ? 1 : 2);

    auto draw_sprites = [&]() {
        if (!(layers & 0x10)) return;
        install_layer_drawers(maths, LAYER_OBJ);
        render_obj_layer(maths ? 1 : 0, depth_base);
        // After one layer has drawn, the rows no longer hold just their fill value, so later
        // layers must not rely on it.
        render_state.untouched_depth = DEPTH_ROWS_DRAWN;
    };

    if (mode == 7) {
        render_state.untouched_depth = DEPTH_ROWS_DRAWN;
        const bool sprites_above = depth_base == 0 && game_quirks.mode7_sprites_above;
        if (!sprites_above) draw_sprites();
        const bool extbg = (layers & 2) && (memory.io_registers[0x2133] & 0x40);
        // EXTBG has two priorities that must be sorted against sprites, so it keeps its depth
        // writes even when sprites are drawn last.
        draw_mode7_background(buffer, layers, depth_base, maths, sprites_above && !extbg);
        if (sprites_above) draw_sprites();
        return;
    }
    draw_sprites();
    const int backgrounds = mode <= 1 ? (mode == 0 ? 4 : 3) : (mode == 6 ? 1 : 2);
    for (int bg = 0; bg < backgrounds; ++bg) {
        if (!(layers & (1 << bg))) continue;
        const BgDepthPair d = bg_depth_pair(mode, bg, ppu.bg3_priority != 0);
        // Needed for each background: the maths bits differ per layer, and the sprite pass may
        // have left the drawers of its last sprite installed.
        install_layer_drawers(maths, bg);
        draw_bg_layer(mode, bg, depth_base + d.low, depth_base + d.high);
        render_state.untouched_depth = DEPTH_ROWS_DRAWN;
    }
    // Covers the case where no layer was drawn, so the fill promise does not outlast this screen.
    render_state.untouched_depth = DEPTH_ROWS_DRAWN;
}

// Draws main and sub-screen layers together in one pass over a single depth buffer, without
// blending.
void render_lines_plain() {
    const uint8_t add_sub = render_state.latched_colour_add_sub;
    uint16_t fill = uint16_t(ppu_render.ScreenPalette[0]);
    // For an adding backdrop, a nonzero fixed colour replaces the backdrop instead of being summed
    // with it. Red 31 alone gives 0xF820.
    if (!(add_sub & 0x80) && (add_sub & 0x20) && (ppu.fixed_red | ppu.fixed_green | ppu.fixed_blue))
        fill = uint16_t(ppu.fixed_red << 11 | ppu.fixed_green << 6 | ppu.fixed_blue | 0x20);
    uint16_t* out = render_state.output_picture;
    if (ppu.forced_blank) {
        fill_lines(out, 0);
        ppu_render.last_drawn_line = ppu_render.current_line;
        return;
    }
    blend_mode = BLEND_PLAIN;
    install_blend_triple(BLEND_PLAIN);
    fill_lines(out, fill);
    fill_depth(render_state.depth_buffer, 0);
    render_state.line_depth = render_state.depth_buffer;
    render_state.line_output = out;

    uint8_t main = render_state.latched_main_layers;
    // Sub-screen layers matter only if at least one maths bit is set.
    uint8_t sub = (add_sub & 0x3F) ? render_state.latched_subscreen_layers : 0;
    const int mode = ppu.bg_mode & 7;
    auto use_clip_of = [&](int layer) {
        // A layer on both screens is drawn once, with the main clip. With main 0x01 and sub 0x03,
        // BG1 uses the main clip and BG2 the sub clip.
        render_state.layer_clip = (main & (1 << layer)) ? &ppu_render.clip[CLIP_MAIN] : &ppu_render.clip[CLIP_SUB];
    };
    const uint8_t shown = uint8_t((main | sub) & ~ignored_layers());
    auto drawn = [&](int layer) { return (shown & (1 << layer)) != 0; };

    if (mode == 7) {
        render_state.layer_clip = &ppu_render.clip[CLIP_MAIN];
        render_mode7_plain(out);
    }
    if (drawn(LAYER_OBJ)) {
        use_clip_of(LAYER_OBJ);
        render_obj_layer(0, 0);
    }
    if (mode != 7) {
        const int backgrounds = mode <= 1 ? (mode == 0 ? 4 : 3) : (mode == 6 ? 1 : 2);
        for (int bg = 0; bg < backgrounds; ++bg) {
            if (!drawn(bg)) continue;
            use_clip_of(bg);
            const BgDepthPair d = bg_depth_pair(mode, bg, ppu.bg3_priority != 0);
            draw_bg_layer(mode, bg, d.low, d.high);
        }
    }
    ppu_render.last_drawn_line = ppu_render.current_line;
}

void render_lines_blended() {
    if (render_state.pseudo_hires) {
        // Pseudo-hires is shown as the average of both screens. A background stays on the main
        // screen only if the sub-screen has it too, and the sub-screen gains the main ones: main
        // 0x13 with sub 0x02 becomes 0x12 and 0x03.
        render_state.latched_main_layers =
            uint8_t((render_state.latched_main_layers & 0xF0) |
                    (render_state.latched_main_layers & render_state.subscreen_layers & 0x0F));
        // Reads the unlatched main layers because the latched ones have just lost the bits wanted
        // here.
        render_state.latched_subscreen_layers |= render_state.main_layers & 0x0F;
        render_state.latched_colour_select |= 2;
        // Half addition for BG1-BG4 and sprites, with the backdrop bit clear.
        render_state.latched_colour_add_sub = 0x5F;
    }
    uint16_t* out = render_state.output_picture;
    if (ppu.forced_blank) {
        fill_lines(out, 0);
        ppu_render.last_drawn_line = ppu_render.current_line;
        return;
    }
    // These copies must follow the pseudo-hires block, which rewrites both latches.
    const uint8_t cgwsel = render_state.latched_colour_select;
    const uint8_t add_sub = render_state.latched_colour_add_sub;
    const ClipRecord& main_clip = ppu_render.clip[CLIP_MAIN];
    const ClipRecord& sub_clip = ppu_render.clip[CLIP_SUB];
    const uint16_t b = uint16_t(ppu_render.ScreenPalette[0]);
    const bool main_windowed = main_clip.count[LAYER_COLOUR_WINDOW] != 0;

    // Maths can have no effect when no layer asks for it, when the select bits turn it off
    // everywhere, or when it is limited to a colour window with no spans. One plain main screen is
    // then enough.
    if (!(add_sub & 0x3F) || (cgwsel & 0x30) == 0x30 ||
        ((cgwsel & 0x30) == 0x10 && sub_clip.count[LAYER_COLOUR_WINDOW] == 0)) {
        if (!main_windowed) {
            fill_lines(out, b);
        } else {
            // Outside the main colour window the backdrop is black, and only the spans receive its
            // colour.
            fill_lines(out, 0);
            fill_spans(out, nullptr, main_clip, b, 0, true);
        }
        fill_depth(render_state.depth_buffer, 0);
        render_state.line_depth = render_state.depth_buffer;
        render_one_screen(out, 0, 1, 0);
        ppu_render.last_drawn_line = ppu_render.current_line;
        return;
    }

    const uint8_t* t = ppu_render.brightness_row;
    // Scaled by the current brightness and stored before any drawing, since the backdrop pass
    // reads it from render_state.
    render_state.fixed_colour = palette_pixel(t, ppu.fixed_red, ppu.fixed_green, ppu.fixed_blue);
    fill_depth(render_state.depth_buffer, 0);
    if (sub_clip.count[LAYER_COLOUR_WINDOW] == 0) {
        fill_depth(render_state.subscreen_depth_buffer, 1);
    } else {
        // Depth 1 marks where maths may use the fixed colour, so only the window's spans get it;
        // the 0 elsewhere turns backdrop maths off.
        fill_depth(render_state.subscreen_depth_buffer, 0);
        fill_spans(nullptr, render_state.subscreen_depth_buffer, sub_clip, 0, 1, false);
    }

    // The sub-screen has to be complete before the main screen is drawn, because the main screen
    // blends against its pixels and depths.
    if ((cgwsel & 2) && (render_state.latched_subscreen_layers & 0x1F)) {
        render_state.line_depth = render_state.subscreen_depth_buffer;
        render_one_screen(render_state.subscreen_picture, 1, 1, 0);
    }

    // A backdrop without colour maths is the colour B under every main
    // layer: filled first, it needs no pass over the uncovered pixels.
    const bool plain_backdrop = !(add_sub & 0x20);
    if (!main_windowed && plain_backdrop) fill_lines(out, b);
    // With a main colour window, the rows start as the sub-screen's drawn pixels, or black where
    // it has none. Columns outside the window keep this unless a main layer covers them.
    if (main_windowed)
        for (int y = render_state.first_line; y <= render_state.last_line; ++y) {
            const int row = y * PICTURE_PITCH;
            for (int x = 0; x < 256; ++x)
                out[row + x] = render_state.subscreen_depth_buffer[row + x] >= 2 ? render_state.subscreen_picture[row + x] : 0;
        }

    render_state.line_depth = render_state.depth_buffer;
    render_one_screen(out, 0, 0, 32);

    if (!main_windowed) {
        if (!plain_backdrop) finish_backdrop(0, 256, false);
    } else {
        int left[MAX_CLIP_SPANS], right[MAX_CLIP_SPANS];
        const int spans = colour_window_spans(main_clip, left, right);
        // Only columns inside the window get the backdrop; the last argument tells the pass that
        // the rows already hold sub-screen pixels.
        for (int k = 0; k < spans; ++k) finish_backdrop(left[k], right[k], true);
    }
    ppu_render.last_drawn_line = ppu_render.current_line;
}
