// The sprite layer: walks the visible-sprite list over the flush range and
// draws each sprite's tile rows through TileDrawerSet.
#pragma once

// blend nonzero lets each sprite choose a colour-maths triple; depth_base is
// added to the sprite depths (test 2, write 4 per priority step).
void render_obj_layer(int blend, int depth_base);
