// The handler-code side of the main processor's bus (ports, battery RAM,
// RAM windows, open bus), the instruction-fetch pointer and the FastROM
// speed refresh.
#include "core/bus.h"
#include "core/cpu_ports.h"
#include "picture/picture.h"

namespace {

// Serves main-processor accesses to blocks whose map entry is a handler code instead of a host
// pointer. The four handlers switch on that code, add the access time to cpu.cpu_cycles where a
// cost applies, and then call a port routine or index one of the buffers in memory. Word accesses
// are made as two bytes, low one first. For instruction fetches set_pc_base resolves an address to
// a host pointer once, along with its speed, which for directly mapped blocks comes from the table
// refresh_fastrom_speed updates.
constexpr uint32_t PORT_COST = 6;
constexpr uint32_t SLOW_COST = 8;

void add_cycles(uint32_t cost) { cpu.cpu_cycles += static_cast<int32_t>(cost); }

// Picture-page accesses made by DMA cost nothing here; DMA charges its own.
void add_ppu_cycles(uint32_t cost) {
    if (!cpu.in_dma) add_cycles(cost);
}

// The bank is dropped, so the byte after $FFFF is at $0000 and not in the next bank.
uint16_t next_offset(uint32_t address) { return static_cast<uint16_t>((address + 1) & 0xFFFF); }

// The mask limit keeps every index inside the 128 KB buffer whatever mask a
// cartridge header produced.
uint32_t lorom_sram_index(uint32_t address) { return address & cpu.sram_mask & SRAM_MASK_LIMIT; }

// Bank & 15 selects an 8 KB slice of battery RAM at $6000-$7FFF.
uint32_t hirom_sram_index(uint32_t address) {
    // For $31:6010 the first part gives 0x10 and the shifted bank bits give 0x2000, so the index
    // is 0x2010 before masking. A smaller RAM then repeats through its mask: with 0x1FFF the same
    // address reaches 0x0010.
    return ((address & 0x7FFF) - 0x6000 + ((address >> 3) & 0x1E000)) & cpu.sram_mask & SRAM_MASK_LIMIT;
}

// Index into the 8 KB RAM window; a word's second byte continues at index
// + 1, which stays inside battery RAM for every window position.
uint32_t window_index(uint32_t address) { return ((address & 0x7FFF) - 0x6000) & 0x1FFF; }

uint8_t open_bus_low(uint32_t address) { return static_cast<uint8_t>(address >> 8); }
// The second byte of an open-bus word mixes the bank into the address's middle byte: $21:5A34
// reads 0x5A low and 0x5A | 0x21 = 0x7B high.
uint8_t open_bus_high(uint32_t address) { return static_cast<uint8_t>((address >> 8) | (address >> 16)); }

// The SA-1 resumes after a write to the shared RAM, but a chip that is stopped stays so.
void wake_sa1_on_bwram_write() { sa1.executing = sa1.stopped ? 0 : 1; }

uint16_t word_of(uint8_t low, uint8_t high) { return static_cast<uint16_t>(low | high << 8); }

}  // namespace

// The cycles are added before the access, so whatever a port routine derives from cpu_cycles
// already includes it. The C4 case adds none here.
uint8_t read_byte_handler(uintptr_t code, uint32_t address) {
    const uint16_t offset = static_cast<uint16_t>(offset_of(address));
    switch (code) {
    case MAP_PPU:
        add_ppu_cycles(PORT_COST);
        return read_ppu_port(offset);
    case MAP_CPU:
        add_cycles(PORT_COST);
        return read_cpu_port(offset);
    case MAP_COPROC:
        add_cycles(SLOW_COST);
        return coproc_read(offset);
    case MAP_LOROM_SRAM:
    case MAP_SA1_BWRAM:
        add_cycles(SLOW_COST);
        return memory.sram[lorom_sram_index(address)];
    case MAP_HIROM_SRAM:
        add_cycles(SLOW_COST);
        return memory.sram[hirom_sram_index(address)];
    case MAP_C4:
        return c4_read(offset);
    case MAP_RAM_WINDOW:
        add_cycles(SLOW_COST);
        return memory.ram_window[window_index(address)];
    default:  // open bus, the reserved code and the SA-1 bitmap views
        add_cycles(SLOW_COST);
        return open_bus_low(address);
    }
}

uint16_t read_word_handler(uintptr_t code, uint32_t address) {
    const uint16_t offset = static_cast<uint16_t>(offset_of(address));
    switch (code) {
    case MAP_PPU: {
        add_ppu_cycles(2 * PORT_COST);
        // Kept in a local because C++ does not fix the order in which arguments are evaluated, and
        // reading a port can change its state. Two calls inside word_of could read the high port
        // first.
        const uint8_t low = read_ppu_port(offset);
        return word_of(low, read_ppu_port(next_offset(address)));
    }
    case MAP_CPU: {
        add_cycles(2 * PORT_COST);
        const uint8_t low = read_cpu_port(offset);
        return word_of(low, read_cpu_port(next_offset(address)));
    }
    case MAP_COPROC: {
        add_cycles(2 * SLOW_COST);
        const uint8_t low = coproc_read(offset);
        return word_of(low, coproc_read(next_offset(address)));
    }
    case MAP_LOROM_SRAM:
    case MAP_SA1_BWRAM:
        add_cycles(2 * SLOW_COST);
        // Each byte is masked separately, so a word on the last byte wraps to the start: with mask
        // 0x1FFF, $70:1FFF takes its low byte from index 0x1FFF and its high byte from index 0.
        return word_of(memory.sram[lorom_sram_index(address)], memory.sram[lorom_sram_index(address + 1)]);
    case MAP_HIROM_SRAM:
        add_cycles(2 * SLOW_COST);
        return word_of(memory.sram[hirom_sram_index(address)], memory.sram[hirom_sram_index(address + 1)]);
    case MAP_C4: {
        const uint8_t low = c4_read(offset);
        return word_of(low, c4_read(next_offset(address)));
    }
    case MAP_RAM_WINDOW: {
        add_cycles(2 * SLOW_COST);
        const uint32_t index = window_index(address);
        return word_of(memory.ram_window[index], memory.ram_window[index + 1]);
    }
    default:
        add_cycles(2 * SLOW_COST);
        return word_of(open_bus_low(address), open_bus_high(address));
    }
}

void write_byte_handler(uintptr_t code, uint8_t value, uint32_t address) {
    const uint16_t offset = static_cast<uint16_t>(offset_of(address));
    switch (code) {
    case MAP_PPU:
        add_ppu_cycles(PORT_COST);
        write_ppu_port(value, offset);
        return;
    case MAP_CPU:
        add_cycles(PORT_COST);
        write_cpu_port(value, offset);
        return;
    case MAP_COPROC:
        add_cycles(SLOW_COST);
        coproc_write(value, offset);
        return;
    case MAP_LOROM_SRAM:
        add_cycles(SLOW_COST);
        // A zero mask means no battery RAM. Every address would otherwise fall on index 0, and the
        // write would change that byte and mark the RAM modified. The access time is charged
        // regardless.
        if (cpu.sram_mask == 0) return;
        memory.sram[lorom_sram_index(address)] = value;
        cpu.sram_modified = 1;
        return;
    case MAP_HIROM_SRAM:
        add_cycles(SLOW_COST);
        if (cpu.sram_mask == 0) return;
        memory.sram[hirom_sram_index(address)] = value;
        cpu.sram_modified = 1;
        return;
    case MAP_C4:
        c4_write(value, offset);
        return;
    case MAP_RAM_WINDOW:
        add_cycles(SLOW_COST);
        memory.ram_window[window_index(address)] = value;
        cpu.sram_modified = 1;
        return;
    case MAP_SA1_BWRAM:
        add_cycles(SLOW_COST);
        // sram_modified is not raised on this path; battery_ram_changed notices such bytes by
        // comparing the RAM with its stored copy.
        memory.sram[offset] = value;
        wake_sa1_on_bwram_write();
        return;
    default:
        add_cycles(SLOW_COST);
        return;
    }
}

// The low byte goes out first and the high byte to the next address, which matters for ports that
// act when written: a word stored at $2118 reaches $2118 and then $2119.
void write_word_handler(uintptr_t code, uint16_t value, uint32_t address) {
    const uint16_t offset = static_cast<uint16_t>(offset_of(address));
    const uint8_t low = static_cast<uint8_t>(value);
    const uint8_t high = static_cast<uint8_t>(value >> 8);
    switch (code) {
    case MAP_PPU:
        add_ppu_cycles(2 * PORT_COST);
        write_ppu_port(low, offset);
        write_ppu_port(high, next_offset(address));
        return;
    case MAP_CPU:
        add_cycles(2 * PORT_COST);
        write_cpu_port(low, offset);
        write_cpu_port(high, next_offset(address));
        return;
    case MAP_COPROC:
        add_cycles(2 * SLOW_COST);
        coproc_write(low, offset);
        coproc_write(high, next_offset(address));
        return;
    case MAP_LOROM_SRAM:
        add_cycles(2 * SLOW_COST);
        if (cpu.sram_mask == 0) return;
        memory.sram[lorom_sram_index(address)] = low;
        memory.sram[lorom_sram_index(address + 1)] = high;
        cpu.sram_modified = 1;
        return;
    case MAP_HIROM_SRAM:
        add_cycles(2 * SLOW_COST);
        if (cpu.sram_mask == 0) return;
        memory.sram[hirom_sram_index(address)] = low;
        memory.sram[hirom_sram_index(address + 1)] = high;
        cpu.sram_modified = 1;
        return;
    case MAP_C4:
        c4_write(low, offset);
        c4_write(high, next_offset(address));
        return;
    case MAP_RAM_WINDOW: {
        add_cycles(2 * SLOW_COST);
        const uint32_t index = window_index(address);
        memory.ram_window[index] = low;
        memory.ram_window[index + 1] = high;
        cpu.sram_modified = 1;
        return;
    }
    case MAP_SA1_BWRAM:
        add_cycles(SLOW_COST);  // one byte's cost for the word, as the layout defines it
        memory.sram[offset] = low;
        memory.sram[next_offset(address)] = high;
        wake_sa1_on_bwram_write();
        return;
    default:
        add_cycles(2 * SLOW_COST);
        return;
    }
}

// Leaves pc_pointer at the host byte for address and pc_base at the host position of offset 0, so
// their difference is the 16-bit program counter. Both must be set together, and again whenever
// execution moves to a block mapped elsewhere.
void set_pc_base(uint32_t address) {
    const uint32_t block = block_of(address);
    BlockEntry entry = memory.read_map[block];
    uint32_t speed = SLOW_COST;
    if (!is_handler_code(entry)) {
        // The table holds the cycle count from bit 2 upward, with a RAM flag in bit 0, so 25 means
        // 6 cycles.
        speed = memory.block_speed[block] >> 2;
    } else {
        // A handler code cannot be fetched from, so each is swapped for the buffer behind it.
        // Subtracting the window's first offset lets the full 16-bit offset be added later: $6010
        // on memory.sram - 0x6000 lands on byte 0x10.
        switch (handler_code_of(entry)) {
        case MAP_PPU: entry = memory.io_registers - 0x2000; speed = PORT_COST; break;
        case MAP_CPU: entry = memory.io_registers - 0x4000; speed = PORT_COST; break;
        case MAP_COPROC: entry = memory.io_registers - 0x6000; break;
        case MAP_HIROM_SRAM: entry = memory.sram - 0x6000; break;
        case MAP_C4: entry = memory.c4_ram - 0x6000; break;
        case MAP_RAM_WINDOW: entry = memory.ram_window - 0x6000; break;
        // Codes without their own case, MAP_LOROM_SRAM among them, fetch from memory.sram at the
        // plain offset.
        default: entry = memory.sram; break;
        }
    }
    cpu.pc_base = entry;
    cpu.pc_pointer = entry + offset_of(address);
    cpu.mem_speed = speed;
    cpu.mem_speed_x2 = 2 * speed;
}

void refresh_fastrom_speed(MemoryMap& map) {
    // Blocks below 0x800 keep their speed, as FastROM applies only to banks $80-$FF.
    for (uint32_t block = 0x800; block < NUM_BLOCKS; ++block) {
        if (!map.block_is_rom[block]) continue;
        // A speed of 6 is stored as 24, or 25 when the block is also marked as RAM. Only the table
        // changes here; cpu.mem_speed is a copy that set_pc_base takes from it.
        map.block_speed[block] = ((cpu.fastrom_speed << 2) & 0x3FC) | (map.block_is_ram[block] ? 1 : 0);
    }
}
