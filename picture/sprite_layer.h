// The sprite layer: walks the visible-sprite list over the flush range and
// draws each sprite's tile rows through TileDrawerSet.
#pragma once
#include "picture/ppu_state.h"

// blend nonzero lets each sprite choose a colour-maths triple; depth_base is
// added to the sprite depths (test 2, write 4 per priority step).
void render_obj_layer(int blend, int depth_base);

// The walker's values of a listed sprite of the given size and top line.
ListedSprite listed_sprite(const ObjRecord& obj, int size, int top);
