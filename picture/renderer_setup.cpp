// init_renderer: the renderer's set-up at start-up and before every run; it
// obtains whichever colour-maths table is missing and refills all three.
#include <new>
#include "picture/picture.h"

namespace {

uint16_t** const COLOUR_MATHS_TABLES[3] = {&render_state.saturate_double_table,
                                           &render_state.borrow_double_table,
                                           &render_state.borrow_clamp_table};

void release_colour_maths_tables() {
    for (uint16_t** table : COLOUR_MATHS_TABLES) {
        delete[] *table;
        *table = nullptr;
    }
}

}  // namespace

int init_renderer() {
    ppu_render.obj_list_stale = 1;
    ppu_render.direct_colour_stale = 1;
    install_plain_tile_drawers();
    rebuild_output_palette();
    // A table that an earlier call failed to obtain is tried again here.
    for (uint16_t** table : COLOUR_MATHS_TABLES) {
        if (!*table) *table = new (std::nothrow) uint16_t[COLOUR_MATHS_ENTRIES];
        if (!*table) {
            release_colour_maths_tables();
            return 0;
        }
    }
    fill_colour_maths_tables(render_state.saturate_double_table, render_state.borrow_double_table,
                             render_state.borrow_clamp_table);
    return 1;
}
