// The C4's commands, one function each, reached through the command table
// (a write of $7F4F) and, for command 0x00, the sub-command table ($7F4D).
#pragma once

void c4_command_sub();             // 0x00
void c4_command_wireframe_clear(); // 0x01
void c4_command_reciprocal();      // 0x05
void c4_command_scale_vector();    // 0x0D
void c4_command_polar_1();         // 0x10
void c4_command_polar_2();         // 0x13
void c4_command_distance();        // 0x15
void c4_command_atan();            // 0x1F
void c4_command_trapezoid();       // 0x22
void c4_command_multiply();        // 0x25
void c4_command_transform();       // 0x2D
void c4_command_checksum();        // 0x40
void c4_command_square();          // 0x54
void c4_command_test_bytes();      // 0x5C
void c4_command_identify();        // 0x89

void c4_sub_sprites();          // 00
void c4_sub_scale_rotate();     // 03
void c4_sub_transform_lines();  // 05
void c4_sub_scale_rotate_spaced();  // 07
void c4_sub_wireframe();        // 08
void c4_sub_scale();            // 0B
void c4_sub_wave();             // 0C
