// Save-state sections of the picture unit: the register state, the
// renderer's register copies and colour arrays, VRAM, the queued writes, the
// per-line tables and the sound-port generator. Tile caches, the output
// palette, sprite lists and clip spans are rebuilt.
#include "core/save_state_sections.h"
#include "core/memory_map.h"
#include "picture/colour_tables.h"
#include "picture/line_tables.h"
#include "picture/mode7.h"
#include "picture/ppu_state.h"
#include "picture/ppu_write_queue.h"
#include "picture/sound_port_random.h"

namespace {

// Saves and restores the picture side of the machine as tagged sections, with one visitor per
// section serving for writing, checking and applying alike. While checking, the visitors read into
// the scratch records here, so that pass leaves the live picture state alone; in the other two
// modes they work on the live records. The order and width of the visited fields are the file
// layout: no field carries a name, so inserting, moving or resizing one shifts everything read
// after it. After applying, rebuild_picture discards what was derived from the old records.
PpuState scratch_ppu;
PpuRenderState scratch_render;
RenderState scratch_render_state;
PpuWriteRecord scratch_record;
// Takes the queue length while checking, because the live count must not change before the values
// are applied.
uint32_t scratch_count;
SoundPortRandom scratch_random;

void visit_bg(StateIo& io, BgRecord& bg) {
    io.field(bg.map_base);
    io.field(bg.v_offset);
    io.field(bg.h_offset);
    io.field(bg.large_tiles);
    io.field(bg.name_base);
    // A larger number is refused and the member keeps its old value: a 4 in the file sets the
    // error and never reaches map_size.
    io.bounded(bg.map_size, 3, "a map size out of range");
    io.field(bg.scroll_changed);
}

void visit_obj(StateIo& io, ObjRecord& o) {
    io.field(o.x);
    io.bounded(o.y, 255, "a sprite line out of range");
    io.bounded(o.name, 0x1FF, "a sprite name out of range");
    io.field(o.vflip);
    io.field(o.hflip);
    io.bounded(o.priority, 3, "a sprite priority out of range");
    io.bounded(o.palette, 7, "a sprite palette out of range");
    io.field(o.large);
}

void visit_ppu_registers(StateIo& io) {
    // Members that are not visited, such as windows_changed, keep the running machine's value
    // through applying; rebuild_picture sets that one afterwards.
    PpuState& p = state_target(io, ppu, scratch_ppu);
    io.bounded(p.bg_mode, 7, "a background mode out of range");
    io.field(p.bg3_priority);
    io.bounded(p.brightness, 15, "a brightness out of range");
    io.field(p.vram_increment_high);
    io.field(p.vram_increment);
    io.field(p.vram_address);
    io.field(p.vram_remap_mask);
    io.field(p.vram_remap_count);
    io.field(p.vram_remap_shift);
    for (BgRecord& bg : p.bg) visit_bg(io, bg);
    io.field(p.cgram_flip);
    io.fields(p.cgram);
    io.bounded(p.first_sprite, 127, "a first sprite out of range");
    for (ObjRecord& o : p.objs) visit_obj(io, o);
    io.field(p.oam_priority_rotation);
    io.bounded(p.oam_address, 0x1FF, "an OAM address out of range");
    io.field(p.oam_flip);
    io.field(p.h_timer);
    io.field(p.v_timer);
    io.field(p.v_counter_latch);
    io.field(p.h_counter_latch);
    io.field(p.h_latch_flip);
    io.field(p.v_latch_flip);
    io.field(p.counters_latched);
    io.field(p.m7a);
    io.field(p.m7b);
    io.field(p.m7c);
    io.field(p.m7d);
    io.field(p.m7x);
    io.field(p.m7y);
    io.field(p.port1_read_position);
    io.field(p.port2_read_position);
    io.field(p.cgram_address);
    io.bounded(p.fixed_red, 31, "a fixed colour out of range");
    io.bounded(p.fixed_green, 31, "a fixed colour out of range");
    io.bounded(p.fixed_blue, 31, "a fixed colour out of range");
    io.bounded(p.saved_oam_address, 0x1FF, "an OAM address out of range");
    io.bounded(p.screen_height, 239, "a screen height out of range");
    // The limit is the last byte's address, hence the size minus 1; the size itself is already
    // refused.
    io.bounded(p.wram_address, WORK_RAM_SIZE - 1, "a work-RAM port address out of range");
    io.field(p.forced_blank);
    io.bounded(p.obj_size_code, 7, "a sprite size out of range");
    io.field(p.obj_name_base);
    io.fields(p.oam);
    io.field(p.h_irq_enabled);
    io.field(p.v_irq_enabled);
    io.field(p.h_irq_position);
    io.bounded(p.mosaic_size, 16, "a mosaic size out of range");
    io.fields(p.bg_mosaic);
    io.field(p.m7_hflip);
    io.field(p.m7_vflip);
    io.bounded(p.m7_repeat, 3, "a mode 7 repeat out of range");
    io.field(p.window1_left);
    io.field(p.window1_right);
    io.field(p.window2_left);
    io.field(p.window2_right);
    for (uint8_t& logic : p.window_logic) io.bounded(logic, 3, "a window logic out of range");
    io.fields(p.window1_enabled);
    io.fields(p.window2_enabled);
    io.fields(p.window1_inside);
    io.fields(p.window2_inside);
    io.field(p.cgram_read_flip);
    io.field(p.obj_name_select);
    io.field(p.m7_product_stale);
    io.field(p.oam_word_latch);
    io.field(p.scroll_latch);
}

void visit_renderer(StateIo& io) {
    PpuRenderState& r = state_target(io, ppu_render, scratch_render);
    RenderState& s = state_target(io, render_state, scratch_render_state);
    io.field(r.hdma_mask);
    io.field(r.vram_read_fresh);
    io.field(r.rendered_height);
    io.field(r.rendered_width);
    // The colour arrays are bounded entry by entry, since fields() would accept any 32-bit value
    // where only 0 to 31 is valid.
    for (uint32_t& c : r.colour_red) io.bounded(c, 31, "a colour out of range");
    for (uint32_t& c : r.colour_green) io.bounded(c, 31, "a colour out of range");
    for (uint32_t& c : r.colour_blue) io.bounded(c, 31, "a colour out of range");
    io.field(r.last_drawn_line);
    io.field(r.current_line);
    io.fields(r.pads);
    io.field(s.fixed_colour);
    io.field(s.latched_main_layers);
    io.field(s.main_layers);
    io.field(s.latched_subscreen_layers);
    io.field(s.subscreen_layers);
    io.field(s.main_window_layers);
    io.field(s.subscreen_window_layers);
    io.field(s.latched_colour_select);
    io.field(s.colour_select);
    io.field(s.latched_colour_add_sub);
    io.field(s.colour_add_sub);
    io.field(s.pseudo_hires);
    // The array needs no scratch copy: values() only steps over its bytes while checking and
    // stores them when applying.
    io.values(extbg_depth_pair);
}

void visit_vram(StateIo& io) { io.bytes(memory.vram, VRAM_SIZE); }

void visit_queue(StateIo& io) {
    // The reference decides which count steers the loop below: the file's count, held in scratch,
    // while checking, and the live one while writing or applying.
    uint32_t& count = io.checking() ? scratch_count : ppu_write_queue.count;
    // The count must be bounded before the loop, which indexes the live records with it. A
    // completely full queue is valid, so the size itself is allowed here, unlike for an index.
    io.bounded(count, PPU_WRITE_QUEUE_SIZE, "too many queued picture writes");
    // A refused count leaves the old number in place, so the error test is what keeps the loop
    // from running on it. It also ends the loop at the first bad record.
    for (uint32_t i = 0; i < count && !io.error; ++i) {
        // One scratch record serves for the whole queue while checking, as each record is judged
        // on its own.
        PpuWriteRecord& w = io.checking() ? scratch_record : ppu_write_queue.records[i];
        io.field(w.line);
        // Kinds run from 0 to QUEUED_KIND_COUNT - 1, so the count itself is the first value
        // refused.
        io.bounded(w.kind, QUEUED_KIND_COUNT - 1, "an unknown queued picture write");
        io.field(w.value);
    }
}

void visit_line_tables(StateIo& io) {
    // Plain numbers read as they are; nothing indexes with them.
    for (LineScrollRow& row : LineScrollTable)
        for (LineScroll& bg : row.bg) {
            // The locals start with the live values, which is what gets written in write mode; in
            // the reading modes field() overwrites them.
            int16_t v = bg.v_offset_plus_one, h = bg.h_offset;
            io.field(v);
            io.field(h);
            // Only applying stores the pair, so checking needs no scratch copy of the table.
            if (io.mode == STATE_APPLY) bg = {v, h};
        }
    for (LineMatrixRow& row : LineMatrixTable) {
        // The array fixes the file order of the six numbers, and the assignment below must list
        // them in the same order.
        int16_t m[6] = {row.m7a, row.m7b, row.m7c, row.m7d, row.m7x, row.m7y};
        io.fields(m);
        if (io.mode == STATE_APPLY) row = {m[0], m[1], m[2], m[3], m[4], m[5]};
    }
    SoundPortRandom& random = state_target(io, sound_port_random, scratch_random);
    io.field(random.state);
    // Zero is refused only on reading. A section that ends early also yields 0 here, but fail()
    // keeps the first message, so the report still says that the section ended early.
    if (!io.writing() && random.state == 0) io.fail("a generator state of 0");
}

void rebuild_picture() {
    // Cleared status bytes keep tiles decoded from the previous VRAM from being taken as current.
    // A depth without a status array is skipped.
    for (int depth = 0; depth < TILE_CACHE_DEPTHS; ++depth)
        if (ppu_render.tile_cache.status[depth])
            for (uint32_t i = 0; i < TILE_STATUS_BYTES[depth]; ++i) ppu_render.tile_cache.status[depth][i] = 0;
    rebuild_output_palette();
    // The stale and changed flags only request the work; the lists and spans themselves are not
    // computed here.
    ppu_render.obj_list_stale = 1;
    ppu_render.direct_colour_stale = 1;
    ppu.windows_changed = 1;
}

}  // namespace

// The VRAM section has no rebuild step of its own: the tile status is cleared by the one attached
// to REND, so that entry must stay as long as VRAM is restored.
const StateSection picture_state_sections[] = {
    {"PPU ", state_section_always, visit_ppu_registers, nullptr},
    {"REND", state_section_always, visit_renderer, rebuild_picture},
    {"VRAM", state_section_always, visit_vram, nullptr},
    {"PPUQ", state_section_always, visit_queue, nullptr},
    {"LINE", state_section_always, visit_line_tables, nullptr},
};
const int picture_state_section_count = sizeof picture_state_sections / sizeof picture_state_sections[0];
