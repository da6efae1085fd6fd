// The frame driver: frame start, per-line capture of scroll and mode 7
// registers, the direct and the queued flush, and the frame end.
#include "picture/frame_driver.h"
#include "core/core_settings.h"
#include "core/frontend_hooks.h"
#include "core/memory_map.h"
#include "frontend/options.h"
#include "picture/picture.h"
#include "picture/screen_compose.h"
#include "picture/sprite_layer.h"

// Band indices come from dividing a picture line by OBJ_BAND_LINES, so this equality keeps the
// last line, 239, inside the last band.
static_assert(OBJ_BAND_COUNT * OBJ_BAND_LINES == PICTURE_LINES, "sprite bands cover the picture");

const uint8_t obj_size_table[8][2] = {{8, 16}, {8, 32}, {8, 64}, {16, 32}, {16, 64}, {32, 64}, {32, 64}, {32, 64}};

namespace {

void clear_scroll_changed() {
    for (BgRecord& bg : ppu.bg) bg.scroll_changed = 0;
}

// Latch the layer and colour registers for one drawn range, bring the
// sprite list and clip spans up to date, and draw first_line..last_line.
void draw_range() {
    // The latched copies are taken for each range, so writes made between two ranges affect only
    // the later one.
    render_state.latched_colour_add_sub = render_state.colour_add_sub;
    render_state.latched_main_layers = render_state.main_layers;
    render_state.latched_subscreen_layers = render_state.subscreen_layers;
    render_state.latched_colour_select = render_state.colour_select;
    render_state.line_output = render_state.output_picture;
    // Three conditions must hold: bit 3 of 0x2133 is set, the low six colour-maths bits are clear,
    // and the two screens differ in their low four layer bits. Main 0x01 with subscreen 0x02
    // qualifies; 0x13 with 0x03 does not, as they differ only in bit 4.
    render_state.pseudo_hires = (memory.io_registers[0x2133] & 0x08) && !(render_state.colour_add_sub & 0x3F) &&
                                ((render_state.main_layers ^ render_state.subscreen_layers) & 0x0F);
    // Rebuilding waits until here, so several writes between ranges cost one rebuild. It must
    // precede the renderers, which run on the refreshed data.
    if (ppu_render.obj_list_stale) build_visible_sprite_list();
    if (ppu.windows_changed) compute_clip_windows();
    // A second flush on the same line gives an empty range, with the last line one below the
    // first.
    if (render_state.first_line > render_state.last_line) {
        ppu_render.last_drawn_line = ppu_render.current_line;
        return;
    }
    if (settings.transparencies)
        render_lines_blended();
    else
        render_lines_plain();
}

int last_line_to_draw() {
    const int last = ppu_render.current_line - 1;
    const int limit = drawable_line_count() - 1;
    return last < limit ? last : limit;
}

void flush_direct() {
    render_state.last_line = last_line_to_draw();
    // last_drawn_line is used as the first line still to draw, not the last one finished.
    render_state.first_line = ppu_render.last_drawn_line;
    draw_range();
    clear_scroll_changed();
}

}  // namespace

int drawable_line_count() {
    // The output origin was chosen for the height at frame start; overscan
    // turned on later must not draw past the end of that picture.
    const int height = ppu.screen_height;
    const int chosen = ppu_render.rendered_height;
    const int lines = height < chosen ? height : chosen;
    return lines < PICTURE_LINES ? lines : PICTURE_LINES;
}

void build_visible_sprite_list() {
    const uint8_t* sizes = obj_size_table[ppu.obj_size_code & 7];
    const int height = ppu.screen_height;
    for (auto& band : render_state.obj_band_mask) band[0] = band[1] = band[2] = band[3] = 0;
    int n = 0;
    for (int k = 0; k < 128; ++k) {
        // The scan starts at first_sprite and wraps, so list order is priority order: starting at
        // 126 it visits 126, 127, 0 and so on.
        const int i = ((ppu.first_sprite & 0x7F) + k) & 0x7F;
        const ObjRecord& obj = ppu.objs[i];
        const int size = obj.large ? sizes[1] : sizes[0];
        const int top = obj.y < height ? obj.y : obj.y - 256;
        if (-size < top && top < height && -size < obj.x) {
            const int first_band = top > 0 ? top / OBJ_BAND_LINES : 0;
            const int bottom = top + size - 1 < PICTURE_LINES - 1 ? top + size - 1 : PICTURE_LINES - 1;
            // Bits are indexed by list position n, not sprite number; four 32-bit words hold all
            // 128 positions.
            for (int band = first_band; band <= bottom / OBJ_BAND_LINES; ++band)
                render_state.obj_band_mask[band][n >> 5] |= 1u << (n & 31);
            render_state.listed_objs[n] = listed_sprite(obj, size, top);
            // This maps a list position back to the sprite number, which indexes obj_height and
            // obj_top.
            render_state.visible_objs[n++] = i;
            render_state.obj_height[i] = size;
            render_state.obj_top[i] = top;
        }
    }
    // The list ends with -1, so it needs room for 129 entries when all 128 sprites are listed.
    render_state.visible_objs[n] = -1;
    ppu_render.obj_list_stale = 0;
}

void begin_frame_render() {
    // Records left from the last frame are applied even if this frame is skipped, so that the
    // picture state stays current.
    apply_all_queued_ppu_writes();
    if (!ppu_render.render_this_frame) return;
    // Without the colour-maths tables or the tile caches nothing can be drawn.
    if (!colour_tables_ready() || !ppu_render.tile_cache.slots[0] || !select_output_buffer() ||
        !render_state.output_picture) {
        // Clearing the flag makes line capture, flushing and presentation return early for the
        // whole frame.
        ppu_render.render_this_frame = 0;
        return;
    }
    ppu.windows_changed = 1;
    clear_scroll_changed();
    // The height is fixed here for the frame, and drawable_line_count uses it as an upper limit.
    ppu_render.rendered_height = ppu.screen_height;
    ppu_render.rendered_width = 256;
    ppu_render.current_line = 0;
    ppu_render.last_drawn_line = 0;
}

void capture_line_registers(int line) {
    if (!ppu_render.render_this_frame) return;
    line &= 0xFF;
    if (line >= PICTURE_LINES) return;
    LineScrollRow& row = LineScrollTable[line];
    for (int b = 0; b < 2; ++b) row.bg[b] = {int16_t(ppu.bg[b].v_offset + 1), int16_t(ppu.bg[b].h_offset)};
    // The mode is read from the register byte because ppu.bg_mode lags behind until a queued
    // record is applied. In mode 7 the matrix is captured and the entries of bg[2] and bg[3] keep
    // their older values.
    if ((memory.io_registers[0x2105] & 7) == 7) {
        LineMatrixTable[line] = {ppu.m7a, ppu.m7b, ppu.m7c, ppu.m7d, ppu.m7x, ppu.m7y};
    } else if (settings.superfx_scroll_quirk && ppu.bg[2].v_offset == 0 && ppu.bg[2].h_offset == 0xE000) {
        row.bg[2] = {225, 0};
    } else {
        for (int b = 2; b < 4; ++b) row.bg[b] = {int16_t(ppu.bg[b].v_offset + 1), int16_t(ppu.bg[b].h_offset)};
    }
    // This line now counts as captured, so the next flush may draw it.
    ppu_render.current_line = line + 1;
}

void render_pending_lines() {
    if (!ppu_render.render_this_frame) return;
    if (menu_options.delayed_raster_fx) {
        render_lines_delayed();
        return;
    }
    flush_direct();
}

// Between two drawn segments only the last brightness record counts, and
// each one rebuilds the whole output palette: a DMA into $2100 queues
// thousands of them, so the earlier ones are dropped.
static void apply_deferring_brightness(PpuWriteRecord* record, PpuWriteRecord*& pending) {
    // Other records take effect at once, while a brightness record waits until the drawing or the
    // end of the queue needs it.
    if (record->kind != QUEUED_BRIGHTNESS) {
        apply_queued_ppu_write(record);
        return;
    }
    if (pending) pending->kind = QUEUED_APPLIED;
    pending = record;
}

static void apply_pending_brightness(PpuWriteRecord*& pending) {
    if (pending) apply_queued_ppu_write(pending);
    // The caller's pointer is cleared through the reference, so the same record is not applied
    // again in the next segment.
    pending = nullptr;
}

void render_lines_delayed() {
    PpuWriteQueue& q = ppu_write_queue;
    const int last = last_line_to_draw();
    int d = ppu_render.last_drawn_line;
    render_state.line_output = render_state.output_picture;
    uint32_t i = 0;
    PpuWriteRecord* brightness = nullptr;
    if (ppu_render.render_this_frame) {
        for (;;) {
            // Records of the segment's first line, and those that change
            // nothing, are applied without cutting the drawing.
            while (i < q.count && (q.records[i].line <= d || !queued_ppu_write_changes_state(&q.records[i])))
                apply_deferring_brightness(&q.records[i++], brightness);
            // The deferred brightness must take effect before draw_range, or the segment would use
            // the old palette.
            apply_pending_brightness(brightness);
            render_state.first_line = d;
            render_state.last_line = last;
            // The segment stops just before the next record's line; a record beyond the last
            // drawable line does not shorten it.
            if (i < q.count && q.records[i].line - 1 < last) render_state.last_line = q.records[i].line - 1;
            draw_range();
            d = render_state.last_line + 1;
            if (i >= q.count || d > last) break;
        }
    }
    // Records past the drawn lines, or all of them in a frame that is not rendered, still have to
    // reach the state.
    for (; i < q.count; ++i) apply_deferring_brightness(&q.records[i], brightness);
    apply_pending_brightness(brightness);
    // The queue is emptied only after the pending brightness is applied, since that pointer refers
    // to one of its records.
    q.count = 0;
    clear_scroll_changed();
    ppu_render.last_drawn_line = ppu_render.current_line;
}

void end_frame_render() {
    if (!ppu_render.render_this_frame) return;
    // Equal counters mean that no captured line is waiting, so the frame is presented without
    // another flush.
    if (ppu_render.last_drawn_line != ppu_render.current_line) {
        if (menu_options.delayed_raster_fx)
            render_lines_delayed();
        else
            flush_direct();
    }
    present_frame(ppu_render.rendered_width, ppu_render.rendered_height);
}
