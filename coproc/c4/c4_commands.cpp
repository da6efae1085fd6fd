// Command dispatch: a write of $7F4F runs its command at once, through a
// 256-slot table; command 0x00 picks a sub-command by $7F4D.
#include "coproc/c4/c4_commands.h"
#include "coproc/c4/c4_state.h"

namespace {

using C4Handler = void (*)();

struct C4CommandTable {
    C4Handler slot[256];
};

constexpr C4CommandTable make_command_table() {
    C4CommandTable t{};
    t.slot[0x00] = c4_command_sub;
    t.slot[0x01] = c4_command_wireframe_clear;
    t.slot[0x05] = c4_command_reciprocal;
    t.slot[0x0D] = c4_command_scale_vector;
    t.slot[0x10] = c4_command_polar_1;
    t.slot[0x13] = c4_command_polar_2;
    t.slot[0x15] = c4_command_distance;
    t.slot[0x1F] = c4_command_atan;
    t.slot[0x22] = c4_command_trapezoid;
    t.slot[0x25] = c4_command_multiply;
    t.slot[0x2D] = c4_command_transform;
    t.slot[0x40] = c4_command_checksum;
    t.slot[0x54] = c4_command_square;
    t.slot[0x5C] = c4_command_test_bytes;
    t.slot[0x89] = c4_command_identify;
    return t;
}

constexpr C4CommandTable C4_COMMANDS = make_command_table();

// Sub-commands of 0x00 by $7F4D; empty slots do nothing.
constexpr C4Handler C4_SUB_COMMANDS[16] = {
    c4_sub_sprites,              // 00
    nullptr,                     // 01
    nullptr,                     // 02
    c4_sub_scale_rotate,         // 03
    nullptr,                     // 04
    c4_sub_transform_lines,      // 05
    nullptr,                     // 06
    c4_sub_scale_rotate_spaced,  // 07
    c4_sub_wireframe,            // 08
    nullptr,                     // 09
    nullptr,                     // 0A
    c4_sub_scale,                // 0B
    c4_sub_wave,                 // 0C
    nullptr,                     // 0D
    nullptr,                     // 0E
    nullptr,                     // 0F
};

}  // namespace

void c4_run_command(uint8_t command) {
    // With $7F4D = 0x0E, a multiple of four up to 0x3C only leaves its quarter
    // in $7F80; this is tested before the table.
    if (command <= 0x3F && c4_ram_at(0x7F4D) == 0x0E && (command & 3) == 0) {
        c4_ram_at(0x7F80) = static_cast<uint8_t>(command >> 2);
        return;
    }
    if (C4Handler handler = C4_COMMANDS.slot[command]) handler();
}

void c4_command_sub() {
    const uint8_t sub = c4_ram_at(0x7F4D);
    if (sub < 16 && C4_SUB_COMMANDS[sub]) C4_SUB_COMMANDS[sub]();
}

void c4_command_wireframe_clear() {
    for (uint32_t a = 0x6300; a <= 0x6BFF; ++a) c4_ram_at(a) = 0;
    c4_draw_wireframe();
}
