// Save-state section of the SA-1: its processor record and registers, the
// data units' state and its two block maps. I-RAM lies in the I/O register
// file and BW-RAM in the battery-RAM buffer, which their own sections hold.
#include "core/save_state_buffers.h"
#include "core/save_state_sections.h"
#include "core/core_settings.h"
#include "core/cpu_core.h"
#include "coproc/sa1/sa1.h"

namespace {

// Saves and restores the SA-1 as a single section, present only when the settings say the machine
// has one. Host pointers cannot go into a file, so the visitor turns them into numbers or flags,
// and rebuild_sa1 makes the program pointer, the opcode table and the shifted banks again from the
// applied registers. Checking works on the scratch records and leaves the live processor alone.
Sa1State scratch_sa1;
Sa1Registers scratch_registers;
BlockEntry scratch_entry;

bool has_sa1() { return settings.has_sa1 != 0; }

void visit_sa1(StateIo& io) {
    Sa1State& s = state_target(io, sa1, scratch_sa1);
    Sa1Registers& r = state_target(io, sa1_registers, scratch_registers);
    // While running, the position lives in pc_pointer, so the register is refreshed before it is
    // written: a pointer 0x8123 bytes past pc_base gives a pc of 0x8123. Without both pointers the
    // stored pc stands.
    if (io.writing() && s.pc_pointer && s.pc_base) r.pc = static_cast<uint16_t>(s.pc_pointer - s.pc_base);
    io.field(r.pb);
    io.field(r.db);
    io.bounded(r.p, 0x1FF, "an SA-1 status word out of range");
    io.field(r.a);
    io.field(r.d);
    io.field(r.s);
    io.field(r.x);
    io.field(r.y);
    io.field(r.pc);
    // The table pointer is reduced to one flag: null means the processor has not been started.
    uint8_t started = s.opcode_table ? 1 : 0;
    io.bounded(started, 1, "an SA-1 start flag out of range");
    // The first table only marks the processor as started; rebuild_sa1 picks the right one from
    // the status word.
    if (!io.writing()) s.opcode_table = started ? sa1_opcode_tables : nullptr;
    io.field(s.carry);
    io.field(s.zero_value);
    io.field(s.negative_value);
    io.field(s.overflow);
    io.field(s.sa1_flags);
    io.field(s.executing);
    io.field(s.irq_sources);
    io.field(s.in_wai);
    io.field(s.stopped);
    state_host_pointer(io, s.bwram_window, "the SA-1 BW-RAM window");
    state_host_pointer(io, s.wait_address, "the SA-1 idle-loop address");
    io.field(s.wait_counter);
    state_host_pointer(io, s.wait_byte_1, "an SA-1 wait byte");
    state_host_pointer(io, s.wait_byte_2, "an SA-1 wait byte");
    io.field(s.arith_a);
    io.field(s.arith_b);
    io.field(s.arith_mode);
    io.field(s.arith_result);
    io.field(s.bitmap_bpp);
    io.field(s.conversion_counter);
    io.field(s.bit_position);
    io.fields(s.conversion_staging);
    BlockEntry* maps[2] = {sa1_read_map, sa1_write_map};
    for (BlockEntry* map : maps)
        for (uint32_t block = 0; block < NUM_BLOCKS; ++block)
            state_block_entry(io, io.checking() ? scratch_entry : map[block], block);
}

// The program counter is re-resolved through the restored maps and window.
void rebuild_sa1() {
    // Each table holds 256 entries, so index 2 starts at entry 512. A null pointer stays null and
    // the processor stays unstarted.
    if (sa1.opcode_table) sa1.opcode_table = sa1_opcode_tables + 256 * opcode_table_index(sa1_registers.p);
    sa1.pb_shifted = static_cast<uint32_t>(sa1_registers.pb) << 16;
    sa1.db_shifted = static_cast<uint32_t>(sa1_registers.db) << 16;
    sa1_set_pc_base(static_cast<uint32_t>(sa1_registers.pb) << 16 | sa1_registers.pc);
}

}  // namespace

const StateSection sa1_state_sections[] = {
    {"SA1 ", has_sa1, visit_sa1, rebuild_sa1},
};
const int sa1_state_section_count = sizeof sa1_state_sections / sizeof sa1_state_sections[0];
