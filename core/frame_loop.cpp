// The frame loop: run_frame and its four loop variants, which differ only in
// whether the sound processor is caught up before each instruction and whether
// the SA-1 runs after it, so that neither test sits where it cannot happen.
#include "core/frame_loop.h"
#include "core/core_settings.h"
#include "core/cpu.h"
#include "core/cpu_state.h"
#include "core/rom_loader.h"
#include "coproc/coproc.h"
#include "sound/sound_unit.h"

namespace {

// Returns when the end-of-frame bit is seen.
template <bool kLockstep, bool kSa1>
void run_frame_loop() {
    for (;;) {
        // The sound processor is usually ahead; only a clock that has caught
        // up with it calls the catch-up, which would do nothing otherwise.
        if (kLockstep && cpu.sound_cycles <= cpu.cpu_cycles && cpu.sound_run_mode == 1) apu_catch_up(cpu.cpu_cycles);
        if (cpu.cpu_flags) {
            if (cpu.cpu_flags & CPU_FLAG_NMI) {
                // Counts loop passes: taken after nmi_delay - 1 further instructions.
                if (cpu.nmi_countdown <= 1) {
                    cpu.nmi_countdown = 0;
                    cpu.cpu_flags &= ~CPU_FLAG_NMI;
                    if (cpu.in_wai) {
                        cpu.in_wai = 0;
                        cpu.pc_pointer += 1;
                    }
                    cpu_take_nmi();
                } else {
                    cpu.nmi_countdown -= 1;
                }
            }
            if (cpu.cpu_flags & CPU_FLAG_IRQ) {
                if (cpu.irq_countdown) {
                    cpu.irq_countdown -= 1;
                } else {
                    if (cpu.in_wai) {
                        cpu.in_wai = 0;
                        cpu.pc_pointer += 1;
                    }
                    if (cpu.irq_sources) {
                        if (!(cpu.registers.p & P_IRQ_DISABLE)) cpu_take_irq();
                    } else {
                        cpu.cpu_flags &= ~CPU_FLAG_IRQ;
                    }
                }
            }
            if (cpu.cpu_flags & CPU_FLAG_END_OF_FRAME) return;
        }
        execute_one_instruction();
        if (kSa1 && sa1.executing) sa1_run_slice();
        if (cpu.cpu_cycles >= cpu.next_event_cycle) process_scanline_event();
    }
}

}  // namespace

void run_frame_loop_plain() { run_frame_loop<false, false>(); }
void run_frame_loop_sa1() { run_frame_loop<false, true>(); }
void run_frame_loop_lockstep() { run_frame_loop<true, false>(); }
void run_frame_loop_lockstep_sa1() { run_frame_loop<true, true>(); }

void run_frame() {
    if (settings.sound_mode == 1)
        settings.has_sa1 ? run_frame_loop_lockstep_sa1() : run_frame_loop_lockstep();
    else
        settings.has_sa1 ? run_frame_loop_sa1() : run_frame_loop_plain();

    uint16_t& p = cpu.registers.p;
    p = static_cast<uint16_t>((p & 0xFF3C) | (cpu_decode.negative_value & 0x80) | cpu_decode.carry |
                              (cpu_decode.overflow << 6) | (cpu_decode.zero_value == 0 ? 2 : 0));
    cpu.registers.pc = static_cast<uint16_t>(cpu.pc_pointer - cpu.pc_base);
    spc700_pack_status();
    cpu.cpu_flags &= ~CPU_FLAG_END_OF_FRAME;

    // A BRK early in a SuperFX game usually means the image is interleaved.
    if (cpu.brk_seen && settings.has_superfx && !cpu.interleave_tried) {
        cpu.brk_seen = 0;
        cpu.interleave_tried = 1;
        deinterleave_rom();
    }
}
