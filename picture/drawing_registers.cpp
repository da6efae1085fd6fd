// Drawing-register write handlers: the direct form draws the pending lines and
// decodes at once, the queued form records the write with its line. Also the
// scroll, mode 7 matrix and screen-height registers, written at once in both.
#include "core/core_settings.h"
#include "core/memory_map.h"
#include "picture/drawing_register_decode.h"
#include "picture/picture.h"
#include "picture/ppu_registers.h"

namespace {

// A byte equal to the stored one changes nothing: no flush, no record.
bool unchanged(uint8_t value, uint16_t address) { return register_file[address] == value; }
// An ignored window write returns before store_register, so the stored byte also keeps its earlier
// value.
bool windows_ignored() { return settings.ignore_flags & IGNORE_WINDOWS; }
// This covers the colour select and add/subtract registers; the fixed colour has its own flag.
bool colour_maths_ignored() { return settings.ignore_flags & IGNORE_COLOUR_MATHS; }

}  // namespace

// The pending lines are drawn before anything is decoded, so they keep the old brightness and
// blanking. Every direct handler that flushes relies on this order.
void write_inidisp_direct(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    flush_pending_lines();
    if ((value & 0x0F) != ppu.brightness) decode_brightness(value & 0x0F);
    // The comparison needs the previous byte, so store_register must come after it.
    if ((value ^ register_file[address]) & 0x80) ppu.forced_blank = value >> 7;
    store_register(value, address);
}

// One byte can produce two records, since brightness and forced blank are replayed separately.
// Going from 0x0F to 0x80 queues brightness 0 and blank 1, while 0x0F to 0x8F queues only the
// blank.
void write_inidisp_queued(uint8_t value, uint16_t address) {
    uint8_t old = register_file[address];
    if (old == value) return;
    if ((value ^ old) & 0x0F) append_ppu_write(QUEUED_BRIGHTNESS, value & 0x0F);
    if ((value ^ old) & 0x80) append_ppu_write(QUEUED_FORCED_BLANK, value >> 7);
    store_register(value, address);
}

// The decoder only marks the sprite list stale, so the flush above it still draws with the old
// sizes.
void write_obsel_direct(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    flush_pending_lines();
    decode_obj_select(value);
    store_register(value, address);
}

// The byte is stored at once although the decoded state changes only when the record is applied.
// The equality test therefore compares with the last byte written, not the last one decoded.
void write_obsel_queued(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    append_ppu_write(QUEUED_OBJ_SELECT, value);
    store_register(value, address);
}

void write_bgmode_direct(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    flush_pending_lines();
    decode_bg_mode(value);
    store_register(value, address);
}

void write_bgmode_queued(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    append_ppu_write(QUEUED_BG_MODE, value);
    store_register(value, address);
}

void write_mosaic_direct(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    flush_pending_lines();
    decode_mosaic(value);
    store_register(value, address);
}

void write_mosaic_queued(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    append_ppu_write(QUEUED_MOSAIC, value);
    store_register(value, address);
}

void write_bg_map_direct(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    flush_pending_lines();
    // Addresses 0x2107-0x210A become background indices 0-3.
    decode_bg_map(address - 0x2107, value);
    store_register(value, address);
}

void write_bg_map_queued(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    // The background index travels above the byte, from bit 16 up: 0x14 written to 0x2109 is
    // queued as 0x00020014.
    append_ppu_write(QUEUED_BG_MAP, value | uint32_t(address - 0x2107) << 16);
    store_register(value, address);
}

void write_bg_name_base_direct(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    flush_pending_lines();
    // Each register covers two backgrounds, so 0x210B starts at index 0 and 0x210C at index 2.
    decode_bg_name_bases(2 * (address - 0x210B), value);
    store_register(value, address);
}

void write_bg_name_base_queued(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    // The record carries the first background of the pair, not the address: 0x21 written to 0x210C
    // is queued as 0x00020021.
    append_ppu_write(QUEUED_BG_NAME_BASE, value | uint32_t(2 * (address - 0x210B)) << 16);
    store_register(value, address);
}

void write_m7sel_direct(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    flush_pending_lines();
    decode_m7_select(value);
    store_register(value, address);
}

void write_m7sel_queued(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    append_ppu_write(QUEUED_M7_SELECT, value);
    store_register(value, address);
}

void write_window_enables_direct(uint8_t value, uint16_t address) {
    if (windows_ignored() || unchanged(value, address)) return;
    flush_pending_lines();
    // The three registers start at layers 0, 2 and 4, and the decoder takes two layers from each
    // byte.
    decode_window_enables(2 * (address - 0x2123), value);
    store_register(value, address);
}

void write_window_enables_queued(uint8_t value, uint16_t address) {
    if (windows_ignored() || unchanged(value, address)) return;
    append_ppu_write(QUEUED_WINDOW_ENABLES, value | uint32_t(2 * (address - 0x2123)) << 16);
    store_register(value, address);
}

void write_window_position_direct(uint8_t value, uint16_t address) {
    if (windows_ignored() || unchanged(value, address)) return;
    flush_pending_lines();
    // The offset 0-3 selects left and right of window 1, then left and right of window 2.
    decode_window_position(address - 0x2126, value);
    store_register(value, address);
}

void write_window_position_queued(uint8_t value, uint16_t address) {
    if (windows_ignored() || unchanged(value, address)) return;
    // The record kind is computed from the address, so the four window position kinds must stay
    // consecutive and in address order, starting at QUEUED_WINDOW1_LEFT.
    append_ppu_write(uint8_t(QUEUED_WINDOW1_LEFT + (address - 0x2126)), value);
    store_register(value, address);
}

void write_window_logic_direct(uint8_t value, uint16_t address) {
    if (windows_ignored() || unchanged(value, address)) return;
    flush_pending_lines();
    // Only 0x212A carries the four backgrounds; any other address is decoded as the object and
    // colour window byte.
    if (address == 0x212A) decode_bg_window_logic(value);
    else decode_obj_window_logic(value);
    store_register(value, address);
}

void write_window_logic_queued(uint8_t value, uint16_t address) {
    if (windows_ignored() || unchanged(value, address)) return;
    append_ppu_write(address == 0x212A ? QUEUED_BG_WINDOW_LOGIC : QUEUED_OBJ_WINDOW_LOGIC, value);
    store_register(value, address);
}

void write_layer_enables_direct(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    flush_pending_lines();
    // The array follows the addresses 0x212C-0x212F, so its order must not change: main layers,
    // subscreen layers, then the window masks of each.
    uint8_t* layers[4] = {&render_state.main_layers, &render_state.subscreen_layers,
                          &render_state.main_window_layers, &render_state.subscreen_window_layers};
    *layers[(address - 0x212C) & 3] = value;
    // Forces the clip spans to be recomputed before the next range is drawn.
    ppu.windows_changed = 1;
    store_register(value, address);
}

void write_layer_enables_queued(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    // As with the window positions, the four kinds from QUEUED_MAIN_LAYERS must be consecutive and
    // match the pointer order of the direct handler.
    append_ppu_write(uint8_t(QUEUED_MAIN_LAYERS + ((address - 0x212C) & 3)), value);
    store_register(value, address);
}

void write_cgwsel_direct(uint8_t value, uint16_t address) {
    if (colour_maths_ignored() || unchanged(value, address)) return;
    flush_pending_lines();
    // The byte is kept whole; draw_range copies it into the latched field at the start of each
    // range.
    render_state.colour_select = value;
    ppu.windows_changed = 1;
    store_register(value, address);
}

void write_cgwsel_queued(uint8_t value, uint16_t address) {
    if (colour_maths_ignored() || unchanged(value, address)) return;
    append_ppu_write(QUEUED_COLOUR_SELECT, value);
    store_register(value, address);
}

// Unlike the colour select register, this one leaves windows_changed alone, so a write here does
// not cause the clip spans to be recomputed.
void write_cgadsub_direct(uint8_t value, uint16_t address) {
    if (colour_maths_ignored() || unchanged(value, address)) return;
    flush_pending_lines();
    render_state.colour_add_sub = value;
    store_register(value, address);
}

void write_cgadsub_queued(uint8_t value, uint16_t address) {
    if (colour_maths_ignored() || unchanged(value, address)) return;
    append_ppu_write(QUEUED_COLOUR_ADD_SUB, value);
    store_register(value, address);
}

// Only a component that really changes cuts the drawing; with the fixed
// colour ignored the change still happens, from the last drawn line on.
void write_coldata_direct(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    if (fixed_colour_write_changes(value) && !(settings.ignore_flags & IGNORE_FIXED_COLOUR))
        flush_pending_lines();
    // This must follow the change test above, which compares the byte with the components still in
    // force.
    decode_fixed_colour(value);
    store_register(value, address);
}

void write_coldata_queued(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    if (!(settings.ignore_flags & IGNORE_FIXED_COLOUR)) append_ppu_write(QUEUED_FIXED_COLOUR, value);
    store_register(value, address);
}

// One latch serves all eight scroll registers: the previous byte written to
// any of them becomes the low byte of the new value.
void write_bg_scroll(uint8_t value, uint16_t address) {
    // There is no test for an unchanged byte, because a repeated byte still moves through the
    // latch. There is no flush either, since capture_line_registers copies the offsets for each
    // line. Even indices are horizontal and odd ones vertical: 0x2110 gives index 3, the vertical
    // offset of ppu.bg[1].
    int index = address - 0x210D;
    BgRecord& bg = ppu.bg[(index >> 1) & 3];
    // Writing 0x34 and then 0x01 leaves 0x0134. The latch may be replaced only after it has been
    // used here.
    uint16_t offset = uint16_t(ppu.scroll_latch | value << 8);
    if (index & 1) bg.v_offset = offset;
    else bg.h_offset = offset;
    ppu.scroll_latch = value;
    bg.scroll_changed = 1;
    store_register(value, address);
}

// Each matrix register latches through itself: its old high byte moves down.
void write_m7_matrix(uint8_t value, uint16_t address) {
    // The order follows the addresses from 0x211B to 0x2120.
    int16_t* matrix[6] = {&ppu.m7a, &ppu.m7b, &ppu.m7c, &ppu.m7d, &ppu.m7x, &ppu.m7y};
    int16_t& reg = *matrix[(address - 0x211B) % 6];
    // A register holding 0x3400 that receives 0x12 becomes 0x1234. The cast to unsigned keeps the
    // sign of a negative value from filling the high byte during the shift.
    reg = int16_t(uint16_t(reg) >> 8 | value << 8);
    // Only the first two registers, m7a and m7b, mark the product stale.
    if (address <= 0x211C) ppu.m7_product_stale = 1;
    store_register(value, address);
}

void write_setini(uint8_t value, uint16_t address) {
    if (unchanged(value, address)) return;
    // No flush is needed for extra lines: drawable_line_count also caps the range at the height
    // taken at frame start, so a switch from 224 to 239 adds none until the next frame.
    ppu.screen_height = (value & 4) ? 239 : 224;
    store_register(value, address);
}
