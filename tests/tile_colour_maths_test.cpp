// The colour-maths drawers over edge colours: for each whole-tile and
// large-pixel operation, a main colour against the fixed colour (sub-screen
// depth 1) or a sub-screen pixel (depth 2), with the guard-bit results.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "picture/tile_cache.h"
#include "picture/tile_drawers.h"
#include "tests/support/render_fixture.h"

namespace {

// One blend with its exact result. Colours are RGB565, with red in bits 11-15, green in bits 5-10
// and blue in bits 0-4.
struct MathsCase {
    // Ties the row to the entry of OPS with the same text.
    const char* op;
    // Goes into palette entry 1, the colour of the test tile's single opaque pixel.
    uint16_t main;
    uint16_t second;  // the sub-screen pixel (depth 2)
    // Selects the operand: 1 takes the fixed colour, 2 the sub-screen pixel, and 0 leaves the main
    // colour unblended.
    int sub_depth;
    // Compared bit for bit, including the low bits of red and green, which the whole-tile drawers
    // use as guards.
    uint16_t expected;
};

// Red 8, green 16, blue 8: the same level in all three components, as green has one bit more.
constexpr uint16_t FIXED = 0x4208;

// Each operation has 25 rows: five main colours, each against the fixed colour and four sub-screen
// pixels. In "add" bits 0x0820 are cleared first to catch carries: 0xFFDF + 0x0001 becomes 0xF7DF
// + 1 = 0xF7E0, the carry in 0x0020 fills blue, and the result is 0xF7FF. In "sub" they are set
// first and catch borrows, so 0x630C less the fixed colour is 0x2924, not 0x2104. The lp_ rows
// keep those bits as colour: lp_add of 0x0800 and 0x0820 is 0x1020. Expected values therefore
// can't be copied between the two families.
const MathsCase CASES[] = {
    {"add", 0xFFDF, 0x0000, 1, 0xFFFF},
    {"add", 0xFFDF, 0x0820, 2, 0xFFDF},
    {"add", 0xFFDF, 0x2104, 2, 0xFFFF},
    {"add", 0xFFDF, 0xFFDF, 2, 0xFFFF},
    {"add", 0xFFDF, 0x0001, 2, 0xF7FF},
    {"add", 0x0800, 0x0000, 1, 0x4208},
    {"add", 0x0800, 0x0820, 2, 0x0800},
    {"add", 0x0800, 0x2104, 2, 0x2104},
    {"add", 0x0800, 0xFFDF, 2, 0xF7DF},
    {"add", 0x0800, 0x0001, 2, 0x0001},
    {"add", 0x0020, 0x0000, 1, 0x4208},
    {"add", 0x0020, 0x0820, 2, 0x0020},
    {"add", 0x0020, 0x2104, 2, 0x2104},
    {"add", 0x0020, 0xFFDF, 2, 0xF7DF},
    {"add", 0x0020, 0x0001, 2, 0x0001},
    {"add", 0x630C, 0x0000, 1, 0xA514},
    {"add", 0x630C, 0x0820, 2, 0x630C},
    {"add", 0x630C, 0x2104, 2, 0x8410},
    {"add", 0x630C, 0xFFDF, 2, 0xFFFF},
    {"add", 0x630C, 0x0001, 2, 0x630D},
    {"add", 0x0001, 0x0000, 1, 0x4209},
    {"add", 0x0001, 0x0820, 2, 0x0001},
    {"add", 0x0001, 0x2104, 2, 0x2105},
    {"add", 0x0001, 0xFFDF, 2, 0xF7FF},
    {"add", 0x0001, 0x0001, 2, 0x0002},
    {"add_half", 0xFFDF, 0x0000, 1, 0xFFFF},
    {"add_half", 0xFFDF, 0x0820, 2, 0x73CF},
    {"add_half", 0xFFDF, 0x2104, 2, 0x8451},
    {"add_half", 0xFFDF, 0xFFDF, 2, 0xE79F},
    {"add_half", 0xFFDF, 0x0001, 2, 0x73D0},
    {"add_half", 0x0800, 0x0000, 1, 0x4208},
    {"add_half", 0x0800, 0x0820, 2, 0x0000},
    {"add_half", 0x0800, 0x2104, 2, 0x1082},
    {"add_half", 0x0800, 0xFFDF, 2, 0x73CF},
    {"add_half", 0x0800, 0x0001, 2, 0x0000},
    {"add_half", 0x0020, 0x0000, 1, 0x4208},
    {"add_half", 0x0020, 0x0820, 2, 0x0000},
    {"add_half", 0x0020, 0x2104, 2, 0x1082},
    {"add_half", 0x0020, 0xFFDF, 2, 0x73CF},
    {"add_half", 0x0020, 0x0001, 2, 0x0000},
    {"add_half", 0x630C, 0x0000, 1, 0xA514},
    {"add_half", 0x630C, 0x0820, 2, 0x3186},
    {"add_half", 0x630C, 0x2104, 2, 0x4208},
    {"add_half", 0x630C, 0xFFDF, 2, 0xA555},
    {"add_half", 0x630C, 0x0001, 2, 0x3186},
    {"add_half", 0x0001, 0x0000, 1, 0x4209},
    {"add_half", 0x0001, 0x0820, 2, 0x0000},
    {"add_half", 0x0001, 0x2104, 2, 0x1082},
    {"add_half", 0x0001, 0xFFDF, 2, 0x73D0},
    {"add_half", 0x0001, 0x0001, 2, 0x0001},
    {"add_half_fixed", 0xFFDF, 0x0000, 1, 0x94D3},
    {"add_half_fixed", 0xFFDF, 0x0820, 2, 0xFFDF},
    {"add_half_fixed", 0xFFDF, 0x2104, 2, 0xFFDF},
    {"add_half_fixed", 0xFFDF, 0xFFDF, 2, 0xFFDF},
    {"add_half_fixed", 0xFFDF, 0x0001, 2, 0xFFDF},
    {"add_half_fixed", 0x0800, 0x0000, 1, 0x2104},
    {"add_half_fixed", 0x0800, 0x0820, 2, 0x0800},
    {"add_half_fixed", 0x0800, 0x2104, 2, 0x0800},
    {"add_half_fixed", 0x0800, 0xFFDF, 2, 0x0800},
    {"add_half_fixed", 0x0800, 0x0001, 2, 0x0800},
    {"add_half_fixed", 0x0020, 0x0000, 1, 0x2104},
    {"add_half_fixed", 0x0020, 0x0820, 2, 0x0020},
    {"add_half_fixed", 0x0020, 0x2104, 2, 0x0020},
    {"add_half_fixed", 0x0020, 0xFFDF, 2, 0x0020},
    {"add_half_fixed", 0x0020, 0x0001, 2, 0x0020},
    {"add_half_fixed", 0x630C, 0x0000, 1, 0x528A},
    {"add_half_fixed", 0x630C, 0x0820, 2, 0x630C},
    {"add_half_fixed", 0x630C, 0x2104, 2, 0x630C},
    {"add_half_fixed", 0x630C, 0xFFDF, 2, 0x630C},
    {"add_half_fixed", 0x630C, 0x0001, 2, 0x630C},
    {"add_half_fixed", 0x0001, 0x0000, 1, 0x2104},
    {"add_half_fixed", 0x0001, 0x0820, 2, 0x0001},
    {"add_half_fixed", 0x0001, 0x2104, 2, 0x0001},
    {"add_half_fixed", 0x0001, 0xFFDF, 2, 0x0001},
    {"add_half_fixed", 0x0001, 0x0001, 2, 0x0001},
    {"sub", 0xFFDF, 0x0000, 1, 0xBDF7},
    {"sub", 0xFFDF, 0x0820, 2, 0xFFDF},
    {"sub", 0xFFDF, 0x2104, 2, 0xDEFB},
    {"sub", 0xFFDF, 0xFFDF, 2, 0x0820},
    {"sub", 0xFFDF, 0x0001, 2, 0xFFFE},
    {"sub", 0x0800, 0x0000, 1, 0x0000},
    {"sub", 0x0800, 0x0820, 2, 0x0800},
    {"sub", 0x0800, 0x2104, 2, 0x0000},
    {"sub", 0x0800, 0xFFDF, 2, 0x0000},
    {"sub", 0x0800, 0x0001, 2, 0x0800},
    {"sub", 0x0020, 0x0000, 1, 0x0000},
    {"sub", 0x0020, 0x0820, 2, 0x0020},
    {"sub", 0x0020, 0x2104, 2, 0x0000},
    {"sub", 0x0020, 0xFFDF, 2, 0x0000},
    {"sub", 0x0020, 0x0001, 2, 0x0800},
    {"sub", 0x630C, 0x0000, 1, 0x2924},
    {"sub", 0x630C, 0x0820, 2, 0x630C},
    {"sub", 0x630C, 0x2104, 2, 0x4A28},
    {"sub", 0x630C, 0xFFDF, 2, 0x0000},
    {"sub", 0x630C, 0x0001, 2, 0x6B2B},
    {"sub", 0x0001, 0x0000, 1, 0x0000},
    {"sub", 0x0001, 0x0820, 2, 0x0001},
    {"sub", 0x0001, 0x2104, 2, 0x0000},
    {"sub", 0x0001, 0xFFDF, 2, 0x0000},
    {"sub", 0x0001, 0x0001, 2, 0x0820},
    {"sub_half", 0xFFDF, 0x0000, 1, 0xBDF7},
    {"sub_half", 0xFFDF, 0x0820, 2, 0x7BEF},
    {"sub_half", 0xFFDF, 0x2104, 2, 0x6B6D},
    {"sub_half", 0xFFDF, 0xFFDF, 2, 0x0820},
    {"sub_half", 0xFFDF, 0x0001, 2, 0x7BEF},
    {"sub_half", 0x0800, 0x0000, 1, 0x0000},
    {"sub_half", 0x0800, 0x0820, 2, 0x0000},
    {"sub_half", 0x0800, 0x2104, 2, 0x0000},
    {"sub_half", 0x0800, 0xFFDF, 2, 0x0000},
    {"sub_half", 0x0800, 0x0001, 2, 0x0000},
    {"sub_half", 0x0020, 0x0000, 1, 0x0000},
    {"sub_half", 0x0020, 0x0820, 2, 0x0000},
    {"sub_half", 0x0020, 0x2104, 2, 0x0000},
    {"sub_half", 0x0020, 0xFFDF, 2, 0x0000},
    {"sub_half", 0x0020, 0x0001, 2, 0x0000},
    {"sub_half", 0x630C, 0x0000, 1, 0x2924},
    {"sub_half", 0x630C, 0x0820, 2, 0x3186},
    {"sub_half", 0x630C, 0x2104, 2, 0x2924},
    {"sub_half", 0x630C, 0xFFDF, 2, 0x0000},
    {"sub_half", 0x630C, 0x0001, 2, 0x3186},
    {"sub_half", 0x0001, 0x0000, 1, 0x0000},
    {"sub_half", 0x0001, 0x0820, 2, 0x0000},
    {"sub_half", 0x0001, 0x2104, 2, 0x0000},
    {"sub_half", 0x0001, 0xFFDF, 2, 0x0000},
    {"sub_half", 0x0001, 0x0001, 2, 0x0000},
    {"sub_half_fixed", 0xFFDF, 0x0000, 1, 0x5AEB},
    {"sub_half_fixed", 0xFFDF, 0x0820, 2, 0xFFDF},
    {"sub_half_fixed", 0xFFDF, 0x2104, 2, 0xFFDF},
    {"sub_half_fixed", 0xFFDF, 0xFFDF, 2, 0xFFDF},
    {"sub_half_fixed", 0xFFDF, 0x0001, 2, 0xFFDF},
    {"sub_half_fixed", 0x0800, 0x0000, 1, 0x0000},
    {"sub_half_fixed", 0x0800, 0x0820, 2, 0x0800},
    {"sub_half_fixed", 0x0800, 0x2104, 2, 0x0800},
    {"sub_half_fixed", 0x0800, 0xFFDF, 2, 0x0800},
    {"sub_half_fixed", 0x0800, 0x0001, 2, 0x0800},
    {"sub_half_fixed", 0x0020, 0x0000, 1, 0x0000},
    {"sub_half_fixed", 0x0020, 0x0820, 2, 0x0020},
    {"sub_half_fixed", 0x0020, 0x2104, 2, 0x0020},
    {"sub_half_fixed", 0x0020, 0xFFDF, 2, 0x0020},
    {"sub_half_fixed", 0x0020, 0x0001, 2, 0x0020},
    {"sub_half_fixed", 0x630C, 0x0000, 1, 0x18A2},
    {"sub_half_fixed", 0x630C, 0x0820, 2, 0x630C},
    {"sub_half_fixed", 0x630C, 0x2104, 2, 0x630C},
    {"sub_half_fixed", 0x630C, 0xFFDF, 2, 0x630C},
    {"sub_half_fixed", 0x630C, 0x0001, 2, 0x630C},
    {"sub_half_fixed", 0x0001, 0x0000, 1, 0x0000},
    {"sub_half_fixed", 0x0001, 0x0820, 2, 0x0001},
    {"sub_half_fixed", 0x0001, 0x2104, 2, 0x0001},
    {"sub_half_fixed", 0x0001, 0xFFDF, 2, 0x0001},
    {"sub_half_fixed", 0x0001, 0x0001, 2, 0x0001},
    {"lp_add", 0xFFDF, 0x0000, 1, 0xFFFF},
    {"lp_add", 0xFFDF, 0x0820, 2, 0xFFFF},
    {"lp_add", 0xFFDF, 0x2104, 2, 0xFFFF},
    {"lp_add", 0xFFDF, 0xFFDF, 2, 0xFFFF},
    {"lp_add", 0xFFDF, 0x0001, 2, 0xFFDF},
    {"lp_add", 0x0800, 0x0000, 1, 0x4A08},
    {"lp_add", 0x0800, 0x0820, 2, 0x1020},
    {"lp_add", 0x0800, 0x2104, 2, 0x2904},
    {"lp_add", 0x0800, 0xFFDF, 2, 0xFFDF},
    {"lp_add", 0x0800, 0x0001, 2, 0x0801},
    {"lp_add", 0x0020, 0x0000, 1, 0x4228},
    {"lp_add", 0x0020, 0x0820, 2, 0x0840},
    {"lp_add", 0x0020, 0x2104, 2, 0x2124},
    {"lp_add", 0x0020, 0xFFDF, 2, 0xFFFF},
    {"lp_add", 0x0020, 0x0001, 2, 0x0021},
    {"lp_add", 0x630C, 0x0000, 1, 0xA514},
    {"lp_add", 0x630C, 0x0820, 2, 0x6B2C},
    {"lp_add", 0x630C, 0x2104, 2, 0x8410},
    {"lp_add", 0x630C, 0xFFDF, 2, 0xFFFF},
    {"lp_add", 0x630C, 0x0001, 2, 0x630D},
    {"lp_add", 0x0001, 0x0000, 1, 0x4209},
    {"lp_add", 0x0001, 0x0820, 2, 0x0821},
    {"lp_add", 0x0001, 0x2104, 2, 0x2105},
    {"lp_add", 0x0001, 0xFFDF, 2, 0xFFDF},
    {"lp_add", 0x0001, 0x0001, 2, 0x0002},
    {"lp_add_half", 0xFFDF, 0x0000, 1, 0xFFFF},
    {"lp_add_half", 0xFFDF, 0x0820, 2, 0x83EF},
    {"lp_add_half", 0xFFDF, 0x2104, 2, 0x8C71},
    {"lp_add_half", 0xFFDF, 0xFFDF, 2, 0xFFDF},
    {"lp_add_half", 0xFFDF, 0x0001, 2, 0x7BF0},
    {"lp_add_half", 0x0800, 0x0000, 1, 0x4A08},
    {"lp_add_half", 0x0800, 0x0820, 2, 0x0800},
    {"lp_add_half", 0x0800, 0x2104, 2, 0x1082},
    {"lp_add_half", 0x0800, 0xFFDF, 2, 0x83EF},
    {"lp_add_half", 0x0800, 0x0001, 2, 0x0000},
    {"lp_add_half", 0x0020, 0x0000, 1, 0x4228},
    {"lp_add_half", 0x0020, 0x0820, 2, 0x0020},
    {"lp_add_half", 0x0020, 0x2104, 2, 0x1082},
    {"lp_add_half", 0x0020, 0xFFDF, 2, 0x7BEF},
    {"lp_add_half", 0x0020, 0x0001, 2, 0x0000},
    {"lp_add_half", 0x630C, 0x0000, 1, 0xA514},
    {"lp_add_half", 0x630C, 0x0820, 2, 0x3186},
    {"lp_add_half", 0x630C, 0x2104, 2, 0x4208},
    {"lp_add_half", 0x630C, 0xFFDF, 2, 0xAD75},
    {"lp_add_half", 0x630C, 0x0001, 2, 0x3186},
    {"lp_add_half", 0x0001, 0x0000, 1, 0x4209},
    {"lp_add_half", 0x0001, 0x0820, 2, 0x0000},
    {"lp_add_half", 0x0001, 0x2104, 2, 0x1082},
    {"lp_add_half", 0x0001, 0xFFDF, 2, 0x7BF0},
    {"lp_add_half", 0x0001, 0x0001, 2, 0x0001},
    {"lp_sub", 0xFFDF, 0x0000, 1, 0xBDD7},
    {"lp_sub", 0xFFDF, 0x0820, 2, 0xF7BF},
    {"lp_sub", 0xFFDF, 0x2104, 2, 0xDEDB},
    {"lp_sub", 0xFFDF, 0xFFDF, 2, 0x0821},
    {"lp_sub", 0xFFDF, 0x0001, 2, 0xFFDE},
    {"lp_sub", 0x0800, 0x0000, 1, 0x1021},
    {"lp_sub", 0x0800, 0x0820, 2, 0x0801},
    {"lp_sub", 0x0800, 0x2104, 2, 0x1021},
    {"lp_sub", 0x0800, 0xFFDF, 2, 0x0820},
    {"lp_sub", 0x0800, 0x0001, 2, 0x1020},
    {"lp_sub", 0x0020, 0x0000, 1, 0x0841},
    {"lp_sub", 0x0020, 0x0820, 2, 0x0021},
    {"lp_sub", 0x0020, 0x2104, 2, 0x0841},
    {"lp_sub", 0x0020, 0xFFDF, 2, 0x0040},
    {"lp_sub", 0x0020, 0x0001, 2, 0x0840},
    {"lp_sub", 0x630C, 0x0000, 1, 0x2104},
    {"lp_sub", 0x630C, 0x0820, 2, 0x5AEC},
    {"lp_sub", 0x630C, 0x2104, 2, 0x4208},
    {"lp_sub", 0x630C, 0xFFDF, 2, 0x0020},
    {"lp_sub", 0x630C, 0x0001, 2, 0x630B},
    {"lp_sub", 0x0001, 0x0000, 1, 0x0822},
    {"lp_sub", 0x0001, 0x0820, 2, 0x0002},
    {"lp_sub", 0x0001, 0x2104, 2, 0x0822},
    {"lp_sub", 0x0001, 0xFFDF, 2, 0x0021},
    {"lp_sub", 0x0001, 0x0001, 2, 0x0821},
    {"lp_sub_half", 0xFFDF, 0x0000, 1, 0xBDD7},
    {"lp_sub_half", 0xFFDF, 0x0820, 2, 0x7BEF},
    {"lp_sub_half", 0xFFDF, 0x2104, 2, 0x6B6D},
    {"lp_sub_half", 0xFFDF, 0xFFDF, 2, 0x0000},
    {"lp_sub_half", 0xFFDF, 0x0001, 2, 0x7BEF},
    {"lp_sub_half", 0x0800, 0x0000, 1, 0x1021},
    {"lp_sub_half", 0x0800, 0x0820, 2, 0x0000},
    {"lp_sub_half", 0x0800, 0x2104, 2, 0x0000},
    {"lp_sub_half", 0x0800, 0xFFDF, 2, 0x0000},
    {"lp_sub_half", 0x0800, 0x0001, 2, 0x0000},
    {"lp_sub_half", 0x0020, 0x0000, 1, 0x0841},
    {"lp_sub_half", 0x0020, 0x0820, 2, 0x0000},
    {"lp_sub_half", 0x0020, 0x2104, 2, 0x0000},
    {"lp_sub_half", 0x0020, 0xFFDF, 2, 0x0000},
    {"lp_sub_half", 0x0020, 0x0001, 2, 0x0000},
    {"lp_sub_half", 0x630C, 0x0000, 1, 0x2104},
    {"lp_sub_half", 0x630C, 0x0820, 2, 0x3186},
    {"lp_sub_half", 0x630C, 0x2104, 2, 0x2104},
    {"lp_sub_half", 0x630C, 0xFFDF, 2, 0x0000},
    {"lp_sub_half", 0x630C, 0x0001, 2, 0x3186},
    {"lp_sub_half", 0x0001, 0x0000, 1, 0x0822},
    {"lp_sub_half", 0x0001, 0x0820, 2, 0x0000},
    {"lp_sub_half", 0x0001, 0x2104, 2, 0x0000},
    {"lp_sub_half", 0x0001, 0xFFDF, 2, 0x0000},
    {"lp_sub_half", 0x0001, 0x0001, 2, 0x0000},
};

// Binds an operation name to its drawers. An entry has either the whole and clipped pair or the
// large-pixel drawer, and the pointers that don't apply are null; the tests choose their path by
// checking whole.
struct OpDrawers {
    const char* op;
    WholeTileDrawer whole;
    ClippedTileDrawer clipped;
    LargePixelDrawer large;
};

// The plain halving operations halve just at depth 2: at depth 1 add_half gives the full sum,
// 0x630C + 0x4208 = 0xA514. The _fixed ones do the opposite: at depth 1 they halve, (12 + 8) / 2 =
// 10 and (24 + 16) / 2 = 20 giving 0x528A, and at depth 2 they return the main colour untouched.
// An entry whose name has no rows in CASES would run without checking anything.
const OpDrawers OPS[] = {
    {"add", draw_tile_add, draw_tile_add_clipped, nullptr},
    {"add_half", draw_tile_add_half, draw_tile_add_half_clipped, nullptr},
    {"add_half_fixed", draw_tile_add_half_fixed, draw_tile_add_half_fixed_clipped, nullptr},
    {"sub", draw_tile_sub, draw_tile_sub_clipped, nullptr},
    {"sub_half", draw_tile_sub_half, draw_tile_sub_half_clipped, nullptr},
    {"sub_half_fixed", draw_tile_sub_half_fixed, draw_tile_sub_half_fixed_clipped, nullptr},
    {"lp_add", nullptr, nullptr, draw_large_pixel_add},
    {"lp_add_half", nullptr, nullptr, draw_large_pixel_add_half},
    {"lp_sub", nullptr, nullptr, draw_large_pixel_sub},
    {"lp_sub_half", nullptr, nullptr, draw_large_pixel_sub_half},
};

// Sets up a tile with one visible pixel and draws it with any of the drawers, so that a single
// output pixel carries the result of the blend.
class ColourMathsDrawers : public RenderFixture {
protected:
    // The base set-up runs first, so that the values below are laid over the fixture's state and
    // not the other way round.
    void SetUp() override {
        RenderFixture::SetUp();
        // Tile 1 (4 bpp): its only opaque pixel is (0, 0), colour 1.
        put_tile(4, 32, [](int x, int y) { return x == 0 && y == 0 ? 1 : 0; });
        // Tile 1 lies at byte 32 because a 4 bpp tile takes 32 bytes; the layer must be set to the
        // same depth for tile entry 1 to find it.
        use_tile_layer(4);
        // The tile is drawn where the stored depth is lower than this; an equal depth already
        // rejects it.
        render_state.depth_test = 5;
        // Left in the depth buffer by a drawn pixel, which is how the test below knows that the
        // drawer wrote it.
        render_state.depth_write = 5;
        // The operand of the rows with sub-screen depth 1; their second colour is 0 and isn't what
        // gets blended.
        render_state.fixed_colour = FIXED;
    }
    // Draw the pixel at (8, 1) (position 1 * 320 + 8) with one drawer.
    uint16_t draw(const OpDrawers& d, int kind, const MathsCase& c) {
        // Needed before every draw: the previous one left depth 5 at this position, and as equal
        // depth fails the test, the next drawer would leave the old pixel standing.
        clear_buffers();
        // Tile entry 1 has no palette bits set, so colour 1 of the tile is entry 1 of the screen
        // palette.
        ppu_render.ScreenPalette[1] = c.main;
        const int pos = PICTURE_PITCH + 8;
        // Colour and depth are set at the very position being drawn, since the drawer looks up its
        // operand there.
        render_state.subscreen_picture[pos] = c.second;
        render_state.subscreen_depth_buffer[pos] = uint8_t(c.sub_depth);
        // The kind picks the drawer: 0 whole, 1 clipped, 2 large pixel. All get the same tile
        // entry and position, which makes their results comparable. The caller must choose a kind
        // whose pointer is not null in this entry.
        if (kind == 0) d.whole(1, pos, 0, 1);
        if (kind == 1) d.clipped(1, pos, 0, 3, 0, 1);
        if (kind == 2) d.large(1, pos, 0, 1, 0, 1);
        // Returns just the colour; the depth that was written stays in the buffer for the caller
        // to check.
        return render_state.output_picture[pos];
    }
};

// Walks the whole table once per operation and picks out the matching rows, so the order of the
// rows in CASES doesn't matter.
TEST_F(ColourMathsDrawers, EveryOperationOverEdgeColours) {
    for (const OpDrawers& d : OPS)
        for (const MathsCase& c : CASES) {
            // Compares the text, since two equal literals need not share an address.
            if (std::strcmp(c.op, d.op) != 0) continue;
            // The trace prints the colours in decimal: main 0x630C appears as 25356.
            SCOPED_TRACE(std::string(c.op) + " main " + std::to_string(c.main) + " second " +
                         std::to_string(c.second) + " depth " + std::to_string(c.sub_depth));
            // The clipped drawer must give the same colour as the whole one, so both are held to
            // one expected value.
            if (d.whole) {
                EXPECT_EQ(draw(d, 0, c), c.expected);
                EXPECT_EQ(draw(d, 1, c), c.expected) << "clipped member";
            } else {
                EXPECT_EQ(draw(d, 2, c), c.expected);
            }
            // Holds for either path: a blended pixel must also claim its place in the depth
            // buffer, or a later layer with a lower priority could cover it.
            EXPECT_EQ(depth(8, 1), 5);
        }
}

// Depth 0 marks a position where the main colour has to pass through unchanged in every operation.
TEST_F(ColourMathsDrawers, NoColourMathsWhereTheSubScreenDepthIsZero) {
    for (const OpDrawers& d : OPS) {
        SCOPED_TRACE(d.op);
        // The operands are chosen to show up if used: in "add" the sub-screen colour 0xFFDF would
        // give 0xFFFF and the fixed colour 0xA514, instead of 0x630C.
        const MathsCase c = {d.op, 0x630C, 0xFFDF, 0, 0x630C};
        // Runs the whole-tile drawer where there is one and the large-pixel drawer otherwise; the
        // clipped drawers aren't covered here.
        EXPECT_EQ(draw(d, d.whole ? 0 : 2, c), 0x630C);
    }
}

// Checks the index calculation and then the table it leads into; the two have to agree, as a wrong
// order would select a valid drawer for the wrong operation.
TEST_F(ColourMathsDrawers, TableIndexFollowsAddSubHalfAndOperand) {
    // bit 2 subtract (CGADSUB bit 7), bit 1 half (bit 6), bit 0 sub-screen (CGWSEL bit 1).
    EXPECT_EQ(blend_index(0x00, 0x00), 0u);
    EXPECT_EQ(blend_index(0x00, 0x02), 1u);
    // Bit 6 moves down to bit 1: 0x40 >> 5 = 2. In the same way 0x80 >> 5 = 4.
    EXPECT_EQ(blend_index(0x40, 0x00), 2u);
    EXPECT_EQ(blend_index(0x40, 0x02), 3u);
    EXPECT_EQ(blend_index(0x80, 0x00), 4u);
    // All three bits together: 4 + 2 + 1 = 7, the highest index they can form.
    EXPECT_EQ(blend_index(0xC0, 0x02), 7u);
    EXPECT_EQ(BlendDrawerTable[0].whole, draw_tile_add);
    // Index 2 is half with the fixed colour, so it needs the variant that halves at depth 1; index
    // 3 is half with the sub-screen and takes the one that halves at depth 2.
    EXPECT_EQ(BlendDrawerTable[2].whole, draw_tile_add_half_fixed);
    EXPECT_EQ(BlendDrawerTable[3].clipped, draw_tile_add_half_clipped);
    EXPECT_EQ(BlendDrawerTable[6].whole, draw_tile_sub_half_fixed);
    // The large-pixel drawers have no _fixed variant in this test's list; the entry for half with
    // the fixed colour uses the ordinary halving drawer.
    EXPECT_EQ(BlendDrawerTable[6].large_pixel, draw_large_pixel_sub_half);
    // Index 8 lies beyond what the three bits can reach and holds the drawers without colour
    // maths.
    EXPECT_EQ(BlendDrawerTable[8].whole, draw_tile);
    EXPECT_EQ(BlendDrawerTable[8].large_pixel, draw_large_pixel);
}

// Whether a pixel is drawn at all depends on the main depth buffer; the sub-screen depth decides
// just how it is blended.
TEST_F(ColourMathsDrawers, DepthIsTestedAgainstTheMainScreen) {
    const MathsCase c = {"add", 0x630C, 0x2104, 2, 0};
    // Fills the depth buffer with 5, the same value the layer tests with, to create the tie.
    clear_buffers(0, 5);
    ppu_render.ScreenPalette[1] = c.main;
    // Called directly and not through draw(), which would clear the depth buffer again and so
    // remove the tie.
    draw_tile_add(1, PICTURE_PITCH + 8, 0, 1);
    EXPECT_EQ(pixel(8, 1), 0) << "equal depth keeps the pixel drawn first";
}

}  // namespace
