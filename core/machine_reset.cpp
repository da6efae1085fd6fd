// Power-on state of the whole console and of the main processor.
#include "core/frame_loop.h"
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/memory_map.h"
#include "coproc/coproc.h"
#include "picture/picture.h"
#include "sound/sound_unit.h"
#include <cstring>

namespace {

// The reset vector through the read map, without the costs and side effects
// of a processor access; open bus reads as 0xFFFF.
uint16_t read_reset_vector() {
    const BlockEntry entry = memory.read_map[0x00F];
    if (!is_handler_code(entry)) return static_cast<uint16_t>(entry[0xFFFC] | (entry[0xFFFD] << 8));
    switch (handler_code_of(entry)) {
    case MAP_NONE:
    case MAP_RESERVED:
    case MAP_BWRAM_BITMAP_1:
    case MAP_BWRAM_BITMAP_2:
        return 0xFFFF;
    default:
        return read_word_mapped(0x00FFFC);
    }
}

}  // namespace

void reset_cpu() {
    CpuRegisters& r = cpu.registers;
    r.pb = 0;
    r.pc = read_reset_vector();

    cpu.cpu_flags &= CPU_FLAG_STOPPED | 0x02;
    r.db = 0;
    r.d = 0;
    r.x &= 0xFF;
    r.y &= 0xFF;
    r.s = 0x01FF;
    r.p = P_EMULATION | P_MEMORY8 | P_INDEX8 | P_IRQ_DISABLE;
    cpu_decode.pb_shifted = 0;
    cpu_decode.db_shifted = 0;

    cpu.branch_skip = 0;
    cpu.nmi_raised = 0;
    cpu.irq_sources = 0;
    cpu.in_wai = 0;
    cpu.in_dma = 0;
    cpu.opcode_start = nullptr;
    cpu.wait_address = nullptr;
    cpu.wait_counter = 0;
    cpu.cpu_cycles = 0;
    cpu.v_counter = 0;
    cpu.sram_modified = 0;
    cpu.brk_seen = 0;
    cpu.nmi_countdown = 0;
    cpu.irq_countdown = 0;

    cpu.next_event_cycle = static_cast<int32_t>(settings.hblank_start);
    cpu.event_kind = EVENT_HBLANK_START;

    cpu.mem_speed = 8;
    cpu.mem_speed_x2 = 16;
    // The FastROM select is off again: banks $80-$FF lose the 6-cycle words a
    // $420D write gave them (a later $420D = 0 would not refresh them, its bit
    // 0 being unchanged). Layout words are only rewritten when FastROM was on.
    const bool was_fast = cpu.fastrom_speed != 8;
    cpu.fastrom_speed = 8;
    if (was_fast) refresh_fastrom_speed(memory);
    set_pc_base(r.pc);

    cpu_decode.opcode_table = cpu_opcode_tables;
    cpu_decode.carry = 0;
    cpu_decode.zero_value = 1;
    cpu_decode.negative_value = 0;
    cpu_decode.overflow = 0;
}

void reset_machine() {
    // Without the memory buffers (a failed initialisation) there is no machine.
    if (!memory.ram || !memory.vram || !memory.io_registers) return;
    std::memset(memory.io_registers, 0, IO_REGISTER_SIZE);
    std::memset(memory.vram, 0, VRAM_SIZE);
    std::memset(memory.ram, 0x55, WORK_RAM_SIZE);

    reset_cpu();
    reset_ppu();
    // After the picture reset's page fill, which would leave every SuperFX
    // register at 0x30 (GO, OV and B set in SFR): the chip starts from zeros.
    if (settings.has_superfx) fx_setup_core(fx_setup);
    srtc_reset_port();
    if (settings.has_sdd1) sdd1_reset();
    reset_dma_channels();
    apu_reset();
    dsp1_reset();
    sa1_init();
    if (settings.has_c4) c4_reset();
    sound_reset(1);
}
