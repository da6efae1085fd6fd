// The frame driver's own helpers: the visible-sprite list and the sizes of
// the sprite pairs (the entry points are declared in picture/picture.h).
#pragma once
#include <cstdint>

// Sprite sizes in pixels for obj_size_code 0-7 (small, large).
extern const uint8_t obj_size_table[8][2];

// Fill visible_objs, obj_height, obj_top, obj_band_mask and listed_objs for
// the sprites that can appear.
void build_visible_sprite_list();
// The last picture line a flush may draw this frame (exclusive bound).
int drawable_line_count();
