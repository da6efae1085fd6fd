// The main processor's own instructions and entries: WAI, STP, the WDM speed
// hack, the idle-loop skip, the IRQ and NMI entries with the SA-1 vector
// override, and its instance of the opcode tables.
#include "core/cpu.h"
#include "core/core_settings.h"
#include "core/cpu_main.h"
#include "coproc/coproc.h"
#include "sound/sound_unit.h"

const OpcodeHandler (&cpu_opcode_tables)[4 * 256] = OpcodeGrid<MainCpu>::tables;

namespace {

// The clock has jumped to the next scan-line event: in lockstep the sound
// processor follows it there.
void catch_up_sound() {
    if (cpu.sound_run_mode == 1) apu_catch_up_below(cpu.next_event_cycle);
}

void jump_to_next_event() {
    cpu.cpu_cycles = cpu.next_event_cycle;
    catch_up_sound();
}

// The SA-1 supplies the NMI and IRQ vectors when $2209 asks for it.
void take_hardware_interrupt(uint16_t native_vector, uint16_t emulation_vector, uint8_t sa1_select,
                             uint16_t sa1_vector) {
    const bool native = push_interrupt_frame<MainCpu>(static_cast<uint16_t>(current_pc<MainCpu>()));
    uint16_t vector;
    if (settings.has_sa1 && (register_file[0x2209] & sa1_select))
        vector = static_cast<uint16_t>(register_file[sa1_vector] | register_file[sa1_vector + 1] << 8);
    else
        vector = read_word_mapped(native ? native_vector : emulation_vector);
    set_pc_base(vector);
    cpu.cpu_cycles += native ? 12 : 6;
}

// WDM's high nibble names a branch opcode's condition; other nibbles none.
bool wdm_condition(uint8_t nibble, bool& conditional) {
    conditional = true;
    switch (nibble) {
    case 0x1: return if_plus<MainCpu>();
    case 0x3: return if_minus<MainCpu>();
    case 0x5: return if_overflow_clear<MainCpu>();
    case 0x7: return if_overflow_set<MainCpu>();
    case 0x8: conditional = false; return true;
    case 0x9: return if_carry_clear<MainCpu>();
    case 0xB: return if_carry_set<MainCpu>();
    case 0xD: return if_not_equal<MainCpu>();
    case 0xF: return if_equal<MainCpu>();
    default: conditional = false; return false;
    }
}

}  // namespace

void skip_idle_loop_now() {
    if (!settings.idle_loop_skip) return;
    // After a scan-line event the loop must land here once or twice more.
    if (cpu.wait_counter != 0) {
        cpu.wait_counter = cpu.wait_counter >= 2 ? 1 : 0;
        return;
    }
    if (cpu.cpu_flags & (CPU_FLAG_NMI | CPU_FLAG_IRQ)) {
        cpu.wait_counter -= 1;
        return;
    }
    cpu.wait_address = nullptr;
    if (settings.has_sa1) sa1_idle_skip_hook(0);
    jump_to_next_event();
}

void MainCpu::wai() {
    if (cpu.irq_sources) {
        cpu.cpu_cycles += 12;
        return;
    }
    cpu.pc_pointer -= 1;
    cpu.in_wai = 1;
    if (settings.idle_loop_skip) jump_to_next_event();
}

// STP stays the next instruction until reset; each pass costs its fetch.
void MainCpu::stp() {
    cpu.pc_pointer -= 1;
    cpu.cpu_flags |= CPU_FLAG_STOPPED;
}

// The speed-hack list tags wait loops with WDM and a parameter byte: the time
// slice ends, then the parameter acts as a short backward branch.
void MainCpu::wdm() {
    cpu.wait_address = nullptr;
    jump_to_next_event();
    const uint8_t parameter = operand_byte<MainCpu>();
    const uint32_t pc = current_pc<MainCpu>();
    const uint32_t target = (pc + (parameter & 0x0F) - 16) & 0xFFFF;
    effective_address = target;
    bool conditional;
    const bool taken_if_not_skipped = wdm_condition(parameter >> 4, conditional);
    if (conditional && branch_skipped(target, pc)) return;
    if (taken_if_not_skipped) take_relative<MainCpu>(target);
}

void cpu_take_nmi() { take_hardware_interrupt(VECTOR_NMI_NATIVE, VECTOR_NMI_EMULATION, 0x20, 0x220C); }
void cpu_take_irq() { take_hardware_interrupt(VECTOR_IRQ_NATIVE, VECTOR_IRQ_EMULATION, 0x40, 0x220E); }
void cpu_select_opcode_table() { select_opcode_table<MainCpu>(); }
void cpu_pack_status() { pack_status<MainCpu>(); }
