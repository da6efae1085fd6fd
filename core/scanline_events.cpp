// Scan-line events (H-blank start, end of line, H-timer IRQ), their
// scheduling, and raising and lowering IRQ sources.
#include "core/frame_loop.h"
#include "core/core_settings.h"
#include "core/cpu_ports.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/memory_map.h"
#include "coproc/coproc.h"
#include "picture/picture.h"
#include "picture/ppu_state.h"
#include "sound/sound_unit.h"

namespace {

// Drives each scan line as a chain of events: H-blank start, end of line and, where due, an
// H-timer IRQ before or after H-blank. process_scanline_event handles the event pending in
// cpu.event_kind and then schedules the next one, so exactly one event is pending at a time. Cycle
// positions count from the start of the line, and end_of_line shifts the counters back by one line
// length. update_h_irq_position re-aims the pending event when the timer position is worked out
// anew.
bool h_irq_due_on_this_line() {
    return ppu.h_irq_enabled && (!ppu.v_irq_enabled || cpu.v_counter == ppu.v_timer);
}

// Choose the next event after the one just handled at cpu.next_event_cycle.
void schedule_next_event(uint8_t handled_kind) {
    int32_t cycle;
    uint8_t kind;
    // Both kinds lie at or past H-blank start, so only the end of the line can follow, unless a
    // timer IRQ comes first.
    if (handled_kind == EVENT_HBLANK_START || handled_kind == EVENT_H_IRQ_AFTER_HBLANK) {
        cycle = static_cast<int32_t>(settings.h_max);
        kind = EVENT_END_OF_LINE;
    } else {
        cycle = static_cast<int32_t>(settings.hblank_start);
        kind = EVENT_HBLANK_START;
    }
    const int32_t h_pos = ppu.h_irq_position;
    // The IRQ must lie strictly between the event just handled and the next regular one. After the
    // end of a line next_event_cycle is -1, so a position of 0 still qualifies.
    if (h_irq_due_on_this_line() && h_pos < cycle && h_pos > cpu.next_event_cycle) {
        cycle = h_pos;
        kind = h_pos >= static_cast<int32_t>(settings.hblank_start) ? EVENT_H_IRQ_AFTER_HBLANK
                                                                      : EVENT_H_IRQ_BEFORE_HBLANK;
    }
    cpu.next_event_cycle = cycle;
    cpu.event_kind = kind;
}

void end_of_line() {
    // The sound unit catches up before the subtraction below, while cpu_cycles still counts from
    // the start of the finished line.
    if (cpu.sound_run_mode == 3) apu_catch_up(cpu.cpu_cycles);
    if (settings.has_superfx) run_superfx_step();

    // Subtracting keeps the overshoot: with a line of 1364 cycles, a count of 1370 becomes 6 on
    // the new line.
    cpu.cpu_cycles -= static_cast<int32_t>(settings.h_max);
    if (cpu.sound_run_mode != 0)
        cpu.sound_cycles -= static_cast<int32_t>(settings.h_max);
    else
        cpu.sound_cycles = 0;

    cpu.v_counter += 1;
    cpu.next_event_cycle = -1;

    const uint32_t lines = settings.pal_timing ? 312 : 262;
    if (cpu.v_counter >= lines) {
        cpu.cpu_flags |= CPU_FLAG_END_OF_FRAME;
        ppu.counters_latched = 0;
        cpu.v_counter = 0;
        cpu.nmi_raised = 0;
        start_hdma_frame();
    }

    // With the H timer enabled too, the IRQ is left to the H event on this line.
    if (ppu.v_irq_enabled && !ppu.h_irq_enabled && cpu.v_counter == ppu.v_timer)
        raise_irq_source(IRQ_SOURCE_V_TIMER);

    const uint32_t height = ppu.screen_height;
    // This is the first line below the picture, 225 for a height of 224.
    if (cpu.v_counter == height + 1) {
        end_frame_render();
        ppu.forced_blank = register_file[0x2100] >> 7;
        ppu_render.hdma_mask = 0;
        if (!ppu.forced_blank) {
            ppu.oam_address = ppu.saved_oam_address;
            ppu.oam_flip = 0;
            // Two address steps make one sprite: a saved address of 0x40 with rotation on puts
            // sprite 32 first.
            const uint8_t first = ppu.oam_priority_rotation ? static_cast<uint8_t>(ppu.saved_oam_address >> 1) : 0;
            // The visible-sprite list starts at the first sprite: rebuild it.
            if (first != ppu.first_sprite) ppu_render.obj_list_stale = 1;
            ppu.first_sprite = first;
        }
        register_file[0x4210] = 0x80;
        // The flag in 0x4210 is set on each such line, but the NMI itself is requested only when
        // bit 7 of 0x4200 is set.
        if (register_file[0x4200] & 0x80) {
            cpu.cpu_flags |= CPU_FLAG_NMI;
            cpu.nmi_countdown = cpu.nmi_delay;
            cpu.nmi_raised = 1;
        }
    }
    if (cpu.v_counter == height + 3) update_controllers();
    if (cpu.v_counter == 1) {
        register_file[0x4210] = 0;
        cpu.cpu_flags &= ~CPU_FLAG_NMI;  // an NMI not yet taken is dropped here
        begin_frame_render();
    }
    if (cpu.v_counter > 0 && cpu.v_counter <= height)
        capture_line_registers(static_cast<int>((cpu.v_counter - 1) & 0xFF));
    apu_tick_timers(cpu.v_counter);
}

}  // namespace

void raise_irq_source(uint8_t bits) {
    cpu.irq_sources |= bits;
    cpu.cpu_flags |= CPU_FLAG_IRQ;
    cpu.irq_countdown = 3;
    // A CPU waiting in WAI is moved one byte on, past the wait, and the countdown is dropped so
    // that it does not delay the wake-up.
    if (cpu.in_wai) {
        cpu.pc_pointer += 1;
        cpu.irq_countdown = 0;
        cpu.in_wai = 0;
    }
}

void lower_irq_source(uint8_t bits) {
    cpu.irq_sources &= static_cast<uint8_t>(~bits);
    // The CPU flag stays up while another source is still raised.
    if (!cpu.irq_sources) cpu.cpu_flags &= ~CPU_FLAG_IRQ;
}

void process_scanline_event() {
    cpu.wait_counter += 1;
    const uint8_t kind = cpu.event_kind;
    switch (kind) {
    case EVENT_HBLANK_START:
        if (ppu_render.hdma_mask && cpu.v_counter <= ppu.screen_height)
            ppu_render.hdma_mask = do_hdma_line(ppu_render.hdma_mask);
        break;
    case EVENT_END_OF_LINE:
        end_of_line();
        break;
    default:
        // The timer settings may have changed since this event was scheduled, so they are tested
        // again; if the IRQ is no longer due, the event passes without effect.
        if (h_irq_due_on_this_line()) raise_irq_source(IRQ_SOURCE_H_TIMER);
        break;
    }
    // Scheduling comes last because it relies on the line counter and the -1 that end_of_line has
    // just set.
    schedule_next_event(kind);
}

void update_h_irq_position() {
    const int32_t h_max = static_cast<int32_t>(settings.h_max);
    const int32_t hblank = static_cast<int32_t>(settings.hblank_start);
    // The timer counts in 342nds of a line: with 1364 cycles a line, a timer of 100 gives 136400 /
    // 342 = 398.
    int32_t pos = static_cast<int16_t>(h_max * static_cast<int32_t>(ppu.h_timer) / 342);
    // The scheduler compares strictly, so a position equal to either regular event would never be
    // chosen; one cycle earlier it is.
    if (pos == h_max || pos == hblank) pos -= 1;
    ppu.h_irq_position = static_cast<int16_t>(pos);

    if (ppu.v_irq_enabled && cpu.v_counter != ppu.v_timer) return;

    // Kinds 1 and 3 mean that H-blank start has already been handled on this line, so the end of
    // the line is the next regular event.
    const bool after_hblank = (cpu.event_kind & ~2) == 1;
    // The position has already gone by on this line, so the regular event takes over, also from an
    // IRQ event pending for the old position.
    if (pos < cpu.cpu_cycles) {
        cpu.next_event_cycle = after_hblank ? h_max : hblank;
        cpu.event_kind = after_hblank ? EVENT_END_OF_LINE : EVENT_HBLANK_START;
    } else if (after_hblank) {
        cpu.next_event_cycle = pos;
        cpu.event_kind = EVENT_H_IRQ_AFTER_HBLANK;
    } else if (pos <= hblank) {
        cpu.next_event_cycle = pos;
        cpu.event_kind = EVENT_H_IRQ_BEFORE_HBLANK;
    } else {
        cpu.next_event_cycle = hblank;
        cpu.event_kind = EVENT_HBLANK_START;
    }
}
