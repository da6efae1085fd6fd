// The colour-maths members of the drawer table: whole-tile and clipped
// drawers per operation, and the large-pixel drawers that finish through the
// colour-maths lookup tables.
#include "picture/tile_draw_loops.h"
#include "picture/tile_drawers.h"

namespace {

// Supplies the colour-maths drawers by pairing the shared tile loops with BlendWriter and one
// operation each. For a pixel that passes the main screen's depth test, the writer reads the
// sub-screen depth d: zero stores the colour unblended, and otherwise the operation combines it
// with the fixed colour or the sub-screen pixel. The large-pixel operations defined here look up
// their tables through render_state on each call, so those pointers must be set before drawing.
struct LargeAdd {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t sub) {
        return large_pixel_add(m, second_operand(d, fixed, sub), render_state.saturate_double_table);
    }
};
// Halving applies only when d is 2 or more and the sub-screen pixel is the operand. With d = 1 the
// fixed colour is added at full strength; d = 0 never gets here, as BlendWriter handles it.
struct LargeAddHalf {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t sub) {
        return d >= 2 ? large_pixel_average(m, sub) : large_pixel_add(m, fixed, render_state.saturate_double_table);
    }
};
// Both candidate operands are passed along with d, so the choice is made for each output pixel
// rather than for each layer.
struct LargeSub {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t sub) {
        return large_pixel_sub(m, second_operand(d, fixed, sub), render_state.borrow_double_table);
    }
};
// Follows the same split as LargeAddHalf, but the two branches need different tables: the clamp
// table for the halved difference, the double table for the full one.
struct LargeSubHalf {
    static uint32_t apply(uint32_t m, uint32_t d, uint32_t fixed, uint32_t sub) {
        return d >= 2 ? large_pixel_sub_half(m, sub, render_state.borrow_clamp_table)
                      : large_pixel_sub(m, fixed, render_state.borrow_double_table);
    }
};

}  // namespace

// Fills rows 0 and 1 of BlendDrawerTable, so the sub-screen bit does not change the drawer for an
// unhalved addition.
void draw_tile_add(uint32_t entry, int offset, int row, int lines) {
    draw_whole<BlendWriter<BlendAdd>>(entry, offset, row, lines);
}
// A range starting outside columns 0 to 7 draws nothing, and one running past the tile is cut:
// first 5 with count 6 draws 3 columns.
void draw_tile_add_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    draw_clipped<BlendWriter<BlendAdd>>(entry, offset, first, count, row, lines);
}
void draw_tile_add_half(uint32_t entry, int offset, int row, int lines) {
    draw_whole<BlendWriter<BlendAddHalf>>(entry, offset, row, lines);
}
void draw_tile_add_half_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    draw_clipped<BlendWriter<BlendAddHalf>>(entry, offset, first, count, row, lines);
}
// Used when halving is on and the sub-screen bit is clear, for example blend_index(0x40, 0) = 2.
void draw_tile_add_half_fixed(uint32_t entry, int offset, int row, int lines) {
    draw_whole<BlendWriter<BlendAddHalfFixed>>(entry, offset, row, lines);
}
void draw_tile_add_half_fixed_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    draw_clipped<BlendWriter<BlendAddHalfFixed>>(entry, offset, first, count, row, lines);
}
void draw_tile_sub(uint32_t entry, int offset, int row, int lines) {
    draw_whole<BlendWriter<BlendSub>>(entry, offset, row, lines);
}
void draw_tile_sub_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    draw_clipped<BlendWriter<BlendSub>>(entry, offset, first, count, row, lines);
}
void draw_tile_sub_half(uint32_t entry, int offset, int row, int lines) {
    draw_whole<BlendWriter<BlendSubHalf>>(entry, offset, row, lines);
}
void draw_tile_sub_half_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    draw_clipped<BlendWriter<BlendSubHalf>>(entry, offset, first, count, row, lines);
}
void draw_tile_sub_half_fixed(uint32_t entry, int offset, int row, int lines) {
    draw_whole<BlendWriter<BlendSubHalfFixed>>(entry, offset, row, lines);
}
void draw_tile_sub_half_fixed_clipped(uint32_t entry, int offset, int first, int count, int row, int lines) {
    draw_clipped<BlendWriter<BlendSubHalfFixed>>(entry, offset, first, count, row, lines);
}

// draw_block looks up the tile pixel's colour once, but the blend still runs for each output pixel
// because d and the sub-screen colour vary across the block.
void draw_large_pixel_add(uint32_t entry, int offset, int column, int width, int row, int lines) {
    draw_block<BlendWriter<LargeAdd>>(entry, offset, column, width, row, lines);
}
// Serves both halved additions, rows 2 and 3, since LargeAddHalf decides by d whether to halve.
void draw_large_pixel_add_half(uint32_t entry, int offset, int column, int width, int row, int lines) {
    draw_block<BlendWriter<LargeAddHalf>>(entry, offset, column, width, row, lines);
}
void draw_large_pixel_sub(uint32_t entry, int offset, int column, int width, int row, int lines) {
    draw_block<BlendWriter<LargeSub>>(entry, offset, column, width, row, lines);
}
void draw_large_pixel_sub_half(uint32_t entry, int offset, int column, int width, int row, int lines) {
    draw_block<BlendWriter<LargeSubHalf>>(entry, offset, column, width, row, lines);
}
