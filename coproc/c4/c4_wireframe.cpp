// The C4's wireframe (sub-command 08, and command 01 after clearing): lines
// listed in ROM between points in ROM, rotated, scaled and drawn into a
// 96 x 96 pixel 2 bpp canvas at $6300.
#include "coproc/c4/c4_commands.h"
#include "coproc/c4/c4_state.h"

namespace {

constexpr uint32_t CANVAS = 0x6300;
constexpr uint16_t CONTINUE_LINE = 0xFFFF;

uint16_t rom_big_endian(uint32_t offset) {
    return static_cast<uint16_t>(c4_rom_byte(offset) << 8 | c4_rom_byte(offset + 1));
}

struct ScreenPoint {
    int32_t x, y;
};

ScreenPoint project_point(uint32_t bank, uint16_t address) {
    const uint32_t at = c4_lorom_offset(bank | (address & 0x7FFF));
    c4_state.point_x = static_cast<int16_t>(rom_big_endian(at));
    c4_state.point_y = static_cast<int16_t>(rom_big_endian(at + 2));
    c4_state.point_z = static_cast<int16_t>(rom_big_endian(at + 4));
    c4_transform_scaled();
    return {static_cast<int16_t>(c4_state.vector_x + 48), static_cast<int16_t>(c4_state.vector_y + 48)};
}

bool on_canvas(int32_t v) { return v >= 0x100 && v <= 0x5FFF; }

void draw_line(ScreenPoint from, ScreenPoint to, uint8_t colour) {
    const C4Line line = c4_line_setup(from.x, from.y, to.x, to.y);
    const int32_t count = line.count == 0 ? 1 : line.count;
    int32_t x = from.x * 256, y = from.y * 256;
    for (int32_t i = 0; i < count; ++i, x += line.step_x, y += line.step_y) {
        if (!on_canvas(x) || !on_canvas(y)) continue;
        const uint32_t at = CANVAS + (x >> 11) * 16 + (y >> 11) * 192 + ((y >> 7) & 0xE);
        const uint8_t mask = static_cast<uint8_t>(0x80 >> ((x >> 8) & 7));
        uint8_t& plane0 = c4_ram_at(at);
        uint8_t& plane1 = c4_ram_at(at + 1);
        plane0 = static_cast<uint8_t>((plane0 & ~mask) | ((colour & 1) ? mask : 0));
        plane1 = static_cast<uint8_t>((plane1 & ~mask) | ((colour & 2) ? mask : 0));
    }
}

}  // namespace

void c4_draw_wireframe() {
    const uint32_t lines = c4_ram_at(0x6295);
    const uint32_t list_address = c4_u24(0x7F80);
    const uint32_t bank = list_address & 0xFF0000;
    const uint32_t list = c4_lorom_offset(list_address);
    const uint8_t ax = c4_ram_at(0x7F86), ay = c4_ram_at(0x7F87), az = c4_ram_at(0x7F88), s = c4_ram_at(0x7F90);
    // The end point that a "continue" line starts from: the second point of
    // the nearest earlier line whose second address is a real one.
    bool have_end = false;
    uint16_t end = 0;
    for (uint32_t i = 0; i < lines; ++i) {
        const uint32_t at = list + 5 * i;
        uint16_t first = rom_big_endian(at);
        const uint16_t second = rom_big_endian(at + 2);
        const uint8_t colour = c4_rom_byte(at + 4);
        const bool start_known = first != CONTINUE_LINE || have_end;
        if (first == CONTINUE_LINE) first = end;
        if (second != CONTINUE_LINE) {
            end = second;
            have_end = true;
        }
        // A line that continues from nothing has no start point: it is skipped.
        if (!start_known) continue;
        c4_state.angle_x = ax;
        c4_state.angle_y = ay;
        c4_state.angle_z = az;
        c4_state.scale = s;
        const ScreenPoint from = project_point(bank, first);
        const ScreenPoint to = project_point(bank, second);
        draw_line(from, to, colour);
    }
}

void c4_sub_wireframe() { c4_draw_wireframe(); }
