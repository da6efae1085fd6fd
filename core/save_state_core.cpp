// Save-state sections of the console core: the main processor, the block
// maps with their speed words, work RAM, battery RAM, the expansion RAM, the
// I/O register file and the DMA channels.
#include "core/save_state_buffers.h"
#include "core/save_state_sections.h"
#include "core/bus.h"
#include "core/cartridge_layouts.h"
#include "core/cpu_core.h"
#include "core/cpu_state.h"
#include "core/dma.h"
#include "core/memory_map.h"

namespace {

// Describes the console core's state for the save file and turns host pointers into values that
// survive a restart. Each visitor walks its fields in file order for saving, checking and
// applying; pointers go through state_host_pointer, which stores a buffer number and an offset,
// and map entries through state_block_entry on top of it. Decode values and the program pointer
// are not stored but derived by rebuild_cpu once the sections are applied. The buffer numbers used
// throughout come from host_buffer.
struct HostBuffer {
    uint8_t* base;
    uint32_t size;
};

// Buffer 0 stands for null; the order is part of the format. Every one of
// them carries the bus's guards on both sides.
HostBuffer host_buffer(uint8_t id) {
    switch (id) {
    case 1: return {memory.ram, WORK_RAM_SIZE};
    case 2: return {memory.sram, SRAM_BUFFER_SIZE};
    case 3: return {memory.vram, VRAM_SIZE};
    // Sized as the whole ROM allocation, so a pointer may lie well beyond the IO_REGISTER_SIZE
    // bytes that visit_registers stores.
    case 4: return {memory.io_registers, ROM_ALLOCATION_SIZE};
    case 5: return {expansion_ram.bytes, EXPANSION_RAM_SIZE};
    default: return {nullptr, 0};
    }
}
// Counts the null entry as well, so valid numbers run from 0 to 5. A new buffer needs a new case
// and a higher count here.
constexpr uint8_t HOST_BUFFER_COUNT = 6;

// Targets for the check pass: values read from the file land here and are never used to run the
// machine.
CpuState scratch_cpu;
CpuDecodeState scratch_decode;
uint32_t scratch_effective_address;
DmaChannel scratch_channels[DMA_CHANNEL_COUNT];
BlockEntry scratch_map[NUM_BLOCKS];
uint32_t scratch_speed[NUM_BLOCKS];
uint8_t* scratch_window;

void visit_cpu(StateIo& io) {
    CpuState& c = state_target(io, cpu, scratch_cpu);
    CpuDecodeState& d = state_target(io, cpu_decode, scratch_decode);
    uint32_t& ea = state_target(io, effective_address, scratch_effective_address);
    // While the machine runs, the position is held in pc_pointer, so the register is brought up to
    // date first: a pointer 0x8123 bytes past pc_base is stored as 0x8123.
    if (io.writing()) c.registers.pc = static_cast<uint16_t>(c.pc_pointer - c.pc_base);
    io.field(c.cpu_flags);
    io.field(c.branch_skip);
    io.field(c.nmi_raised);
    io.field(c.irq_sources);
    io.field(c.in_wai);
    CpuRegisters& r = c.registers;
    io.field(r.pb);
    io.field(r.db);
    // rebuild_cpu picks the opcode table from this word, so it must be in range before that.
    io.bounded(r.p, 0x1FF, "a status word out of range");
    io.field(r.a);
    io.field(r.d);
    io.field(r.x);
    io.field(r.s);
    io.field(r.y);
    io.field(r.pc);
    io.field(c.cpu_cycles);
    state_host_pointer(io, c.opcode_start, "the instruction address");
    state_host_pointer(io, c.wait_address, "the idle-loop address");
    io.field(c.wait_counter);
    io.field(c.next_event_cycle);
    io.bounded(c.v_counter, 311, "a scan line out of range");
    io.field(c.mem_speed);
    io.field(c.mem_speed_x2);
    io.field(c.fastrom_speed);
    io.field(c.nmi_delay);
    io.field(c.nmi_countdown);
    io.field(c.irq_countdown);
    io.field(c.in_dma);
    // Values that select a case or mask an address are bounded; plain counters are taken as they
    // come.
    io.bounded(c.event_kind, EVENT_H_IRQ_AFTER_HBLANK, "an unknown scan-line event");
    io.field(c.sram_modified);
    io.field(c.brk_seen);
    io.field(c.interleave_tried);
    io.bounded(c.sram_mask, SRAM_MASK_LIMIT, "a battery-RAM mask out of range");
    io.field(c.sound_run_mode);
    io.field(c.sound_cycles);
    // Only the flag values of the decode state are stored; its table pointer and shifted banks
    // follow from the registers.
    io.field(d.carry);
    io.field(d.zero_value);
    io.field(d.negative_value);
    io.field(d.overflow);
    io.field(ea);
}

// Runs after every section has been applied, so the registers and the block maps it builds on are
// both the loaded ones.
void rebuild_cpu() {
    // Each table has 256 entries, so index 2 starts at entry 512.
    cpu_decode.opcode_table = cpu_opcode_tables + 256 * opcode_table_index(cpu.registers.p);
    cpu_decode.pb_shifted = static_cast<uint32_t>(cpu.registers.pb) << 16;
    cpu_decode.db_shifted = static_cast<uint32_t>(cpu.registers.db) << 16;
    // Kept across set_pc_base, so that the speed from the file stands whatever that call sets. The
    // doubled value is then derived from it again.
    const uint32_t speed = cpu.mem_speed;
    // Bank 0x80 with pc 0x8123 gives the address 0x808123.
    set_pc_base(static_cast<uint32_t>(cpu.registers.pb) << 16 | cpu.registers.pc);
    cpu.mem_speed = speed;
    cpu.mem_speed_x2 = 2 * speed;
}

}  // namespace

// One block entry: a handler code, or the buffer and offset of the block's
// first byte (entry p serves address A as p[A & 0xFFFF]).
void state_block_entry(StateIo& io, BlockEntry& entry, uint32_t block) {
    // Blocks are 4 KB: block 0x7E3 starts at 0x3000 within its bank. The entry itself can point up
    // to 0xF000 bytes before the block and so outside the buffer, which is why the block's first
    // byte is stored instead.
    const uint32_t start = (block & 0xF) << 12;
    uint8_t* first = nullptr;
    uint8_t code = 0;
    if (io.writing()) {
        if (is_handler_code(entry))
            code = static_cast<uint8_t>(handler_code_of(entry));
        else
            first = entry + start;
    }
    // Both values are in the file for each entry, with the unused one as 0 or null, so all entries
    // have the same length.
    io.bounded(code, MAP_LAST - 1, "an unknown handler code");
    state_host_pointer(io, first, "a block outside every buffer");
    if (io.writing()) return;
    // A null pointer marks a handler entry; otherwise the start added on saving is taken off
    // again.
    entry = first ? first - start : map_code(code);
}

namespace {

void visit_maps(StateIo& io) {
    BlockEntry* maps[2] = {memory.read_map, memory.write_map};
    for (BlockEntry* map : maps) {
        for (uint32_t block = 0; block < NUM_BLOCKS; ++block) {
            // Both maps share one scratch array, since the check keeps nothing from one map to the
            // next.
            BlockEntry& entry = io.checking() ? scratch_map[block] : map[block];
            state_block_entry(io, entry, block);
        }
    }
    for (uint32_t block = 0; block < NUM_BLOCKS; ++block)
        io.field(io.checking() ? scratch_speed[block] : memory.block_speed[block]);
    // The conditional yields the variable itself, not a copy, so the loaded pointer lands in the
    // chosen one.
    state_host_pointer(io, io.checking() ? scratch_window : memory.ram_window, "the RAM window");
}

void visit_work_ram(StateIo& io) { io.bytes(memory.ram, WORK_RAM_SIZE); }
void visit_battery_ram(StateIo& io) { io.bytes(memory.sram, SRAM_BUFFER_SIZE); }
void visit_expansion_ram(StateIo& io) { io.bytes(expansion_ram.bytes, EXPANSION_RAM_SIZE); }
void visit_registers(StateIo& io) { io.bytes(memory.io_registers, IO_REGISTER_SIZE); }

void visit_source(StateIo& io, DmaSource& s) {
    state_host_pointer(io, s.buffer, "a DMA source outside every buffer");
    io.field(s.size);
    io.field(s.origin);
    // The whole window must lie in the allocation that holds its start.
    if (io.writing() || !s.buffer) return;
    // Uses the same limits, guards included, as state_host_pointer, so a pointer accepted there is
    // found here.
    for (uint8_t id = 1; id < HOST_BUFFER_COUNT; ++id) {
        const HostBuffer b = host_buffer(id);
        const uint8_t* end = b.base + b.size + HOST_GUARD_BACK;
        if (b.base && s.buffer >= b.base - HOST_GUARD_FRONT && s.buffer < end) {
            // A start 0x100 bytes before the end passes with size 0x100 and fails with 0x101. The
            // comparison is made on the remaining length, so nothing can overflow.
            if (s.size > static_cast<uint32_t>(end - s.buffer)) io.fail("a DMA source runs past its buffer");
            return;
        }
    }
    io.fail("a DMA source outside every buffer");
}

void visit_dma(StateIo& io) {
    for (int i = 0; i < DMA_CHANNEL_COUNT; ++i) {
        DmaChannel& ch = state_target(io, dma_channels[i], scratch_channels[i]);
        io.field(ch.direction);
        io.field(ch.a_fixed);
        io.field(ch.a_decrement);
        io.field(ch.transfer_mode);  // 0xFF after reset; always masked where used
        io.field(ch.a_bank);
        io.field(ch.a_address);
        io.field(ch.table_address);
        io.field(ch.b_address);
        io.field(ch.transfer_count);
        io.field(ch.indirect);
        io.field(ch.indirect_address);
        io.field(ch.indirect_bank);
        io.field(ch.single_transfer);
        io.field(ch.line_counter);
        io.field(ch.do_transfer);
        visit_source(io, ch.hdma_source);
        io.field(ch.hdma_data_pointer);
        io.field(ch.hdma_block_start);
        io.field(ch.hdma_pointer_valid);
    }
}

}  // namespace

// Offsets count from the start of the buffer's front guard, so that a bank
// pointer whose block starts in a guard (a window at a buffer's edge) is kept.
void state_host_pointer(StateIo& io, uint8_t*& p, const char* what) {
    uint8_t id = 0;
    uint32_t offset = 0;
    if (io.writing() && p) {
        // The first buffer that holds the pointer wins; the end of the back guard is exclusive.
        for (uint8_t n = 1; n < HOST_BUFFER_COUNT && !id; ++n) {
            const HostBuffer b = host_buffer(n);
            if (b.base && p >= b.base - HOST_GUARD_FRONT && p < b.base + b.size + HOST_GUARD_BACK) {
                id = n;
                offset = static_cast<uint32_t>(p - (b.base - HOST_GUARD_FRONT));
            }
        }
        if (!id) io.fail(what);
    }
    // Number and offset are written even for null, which keeps the record's length fixed.
    io.bounded(id, HOST_BUFFER_COUNT - 1, what);
    io.field(offset);
    // After an error p keeps its old value, and the number is not used to look up a buffer.
    if (io.writing() || io.error) return;
    const HostBuffer b = host_buffer(id);
    if (id == 0) {
        p = nullptr;
    } else if (!b.base || offset >= HOST_GUARD_FRONT + b.size + HOST_GUARD_BACK) {
        io.fail(what);
    } else {
        // An offset equal to HOST_GUARD_FRONT gives the buffer's first byte.
        p = b.base - HOST_GUARD_FRONT + offset;
    }
}

void state_host_pointer(StateIo& io, const uint8_t*& p, const char* what) {
    // The cast only lets the other overload work on a copy of the pointer; the bytes behind it are
    // not written.
    uint8_t* q = const_cast<uint8_t*>(p);
    state_host_pointer(io, q, what);
    p = q;
}

// Saving follows this order. Loading finds sections by tag, and rebuild steps wait until all are
// applied, so rebuild_cpu can sit with the maps.
const StateSection core_state_sections[] = {
    {"CPU ", state_section_always, visit_cpu, nullptr},
    {"MAPS", state_section_always, visit_maps, rebuild_cpu},
    {"WRAM", state_section_always, visit_work_ram, nullptr},
    {"SRAM", state_section_always, visit_battery_ram, nullptr},
    {"XRAM", state_section_always, visit_expansion_ram, nullptr},
    {"IORG", state_section_always, visit_registers, nullptr},
    {"DMA ", state_section_always, visit_dma, nullptr},
};
const int core_state_section_count = sizeof core_state_sections / sizeof core_state_sections[0];
