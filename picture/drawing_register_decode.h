// Decoders of the drawing registers, shared by the direct write handlers and
// the replay of queued writes so that both modes decode a byte the same way.
#pragma once
#include <cstdint>

void decode_brightness(uint8_t brightness);
void decode_obj_select(uint8_t value);                    // $2101
void decode_bg_mode(uint8_t value);                       // $2105
void decode_mosaic(uint8_t value);                        // $2106
void decode_bg_map(int bg, uint8_t value);                // $2107-$210A
void decode_bg_name_bases(int first_bg, uint8_t value);   // $210B, $210C
void decode_m7_select(uint8_t value);                     // $211A
void decode_window_enables(int first_layer, uint8_t value);  // $2123-$2125
void decode_window_position(int which, uint8_t value);    // $2126-$2129: 0-3
void decode_bg_window_logic(uint8_t value);               // $212A
void decode_obj_window_logic(uint8_t value);              // $212B
void decode_fixed_colour(uint8_t value);                  // $2132
// Nonzero when a $2132 byte would change a selected component.
int fixed_colour_write_changes(uint8_t value);
