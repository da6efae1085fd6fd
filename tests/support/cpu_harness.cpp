// The flat 16 MB single-instruction machine.
#include "tests/support/cpu_harness.h"
#include <cstdlib>
#include <cstring>
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/cpu.h"
#include "core/frame_loop.h"
#include "coproc/coproc.h"

namespace {

// Guards on both sides so that a program running off bank $FF stays inside.
constexpr uint32_t FLAT_GUARD = 0x10000;

// One buffer serves every CpuHarness, since the class holds no data of its own. The stored pointer
// is already past the front guard, so index 0 is $00:0000 and the guard lies at negative offsets.
uint8_t* const flat_memory = static_cast<uint8_t*>(std::calloc(FLAT_GUARD + FLAT_SIZE + FLAT_GUARD, 1)) + FLAT_GUARD;

uint8_t* flat_buffer() { return flat_memory; }

}  // namespace

uint8_t* CpuHarness::flat() const { return flat_buffer(); }

void CpuHarness::reset() {
    uint8_t* base = flat_buffer();
    // Starts at the front guard, so stray writes of an earlier test are wiped along with the 16
    // MB.
    std::memset(base - FLAT_GUARD, 0, FLAT_GUARD + FLAT_SIZE + FLAT_GUARD);
    for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
        // A bank has sixteen blocks, and all sixteen get the bank's start because the 16-bit
        // offset is added on access: block 0x7E3 maps to base + 0x7E0000.
        memory.read_map[b] = memory.write_map[b] = base + (b >> 4) * 0x10000;
        memory.block_speed[b] = FLAT_SPEED;
        memory.block_is_ram[b] = 1;
        memory.block_is_rom[b] = 0;
    }
    std::memset(&cpu, 0, sizeof cpu);
    std::memset(&cpu_decode, 0, sizeof cpu_decode);
    std::memset(&sa1, 0, sizeof sa1);
    settings.idle_loop_skip = 0;
    settings.has_sa1 = 0;
    effective_address = 0;
    cpu.registers.s = 0x1FF;
    cpu_decode.zero_value = 1;
    // The cycle count starts at 0, so this limit keeps events from falling due while a test adds
    // up instruction costs.
    cpu.next_event_cycle = 0x7FFFFFFF;
    // This and the jump come after the clears, which wipe the opcode table and fetch pointers, and
    // after the maps are filled.
    set_p(P_MEMORY8 | P_INDEX8);
    jump_to(0x008000);
}

void CpuHarness::set_block_speed(uint32_t first_block, uint32_t last_block, uint32_t speed_word) {
    for (uint32_t b = first_block; b <= last_block; ++b) memory.block_speed[b] = speed_word;
}

void CpuHarness::set_ram_flag(uint32_t first_block, uint32_t last_block, uint8_t is_ram) {
    for (uint32_t b = first_block; b <= last_block; ++b) memory.block_is_ram[b] = is_ram;
}

// The 24-bit mask makes addresses wrap, so word_at($FF:FFFF) takes its high byte from $00:0000 and
// the guards are out of reach from here.
uint8_t& CpuHarness::at(uint32_t address) { return flat_buffer()[address & 0xFFFFFF]; }

uint16_t CpuHarness::word_at(uint32_t address) {
    return static_cast<uint16_t>(at(address) | at(address + 1) << 8);
}

void CpuHarness::poke(uint32_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) at(address++) = b;
}

void CpuHarness::poke_word(uint32_t address, uint16_t value) {
    at(address) = static_cast<uint8_t>(value);
    at(address + 1) = static_cast<uint8_t>(value >> 8);
}

void CpuHarness::jump_to(uint32_t address) {
    cpu.registers.pb = static_cast<uint8_t>(address >> 16);
    cpu_decode.pb_shifted = address & 0xFF0000;
    set_pc_base(address);
}

// Splits the arithmetic flags out of P into the forms the core works on. Z is held inverted, as a
// value that is 0 when the flag is set. For p = 0x43, carry becomes 1, zero_value 0,
// negative_value 0 and overflow 1. The table is selected last because it has to match the P just
// stored.
void CpuHarness::set_p(uint16_t p) {
    cpu.registers.p = p;
    cpu_decode.carry = p & P_CARRY;
    cpu_decode.zero_value = (p & P_ZERO) ? 0 : 1;
    cpu_decode.negative_value = p & P_NEGATIVE;
    cpu_decode.overflow = (p >> 6) & 1;
    cpu_select_opcode_table();
}

void CpuHarness::set_registers(uint16_t p, uint16_t a, uint16_t x, uint16_t y, uint16_t s, uint16_t d,
                               uint8_t db) {
    cpu.registers.a = a;
    cpu.registers.x = x;
    cpu.registers.y = y;
    cpu.registers.s = s;
    cpu.registers.d = d;
    cpu.registers.db = db;
    cpu_decode.db_shifted = uint32_t(db) << 16;
    set_p(p);
}

void CpuHarness::load_program(uint32_t address, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) at(address++) = b;
}

int32_t CpuHarness::step() {
    const int32_t before = cpu.cpu_cycles;
    execute_one_instruction();
    // The counter runs on between instructions, so the cost is the difference, not the counter
    // itself.
    return cpu.cpu_cycles - before;
}

int32_t CpuHarness::run(int count) {
    int32_t total = 0;
    for (int i = 0; i < count; ++i) total += step();
    return total;
}

// The distance from the bank's base is the 16-bit PC. The mask brings it back into range when a
// program has run past $FFFF.
uint32_t CpuHarness::pc() const { return static_cast<uint32_t>(cpu.pc_pointer - cpu.pc_base) & 0xFFFF; }

uint16_t CpuHarness::packed_p() const {
    const uint16_t p = cpu.registers.p;
    // The mask 0xFF3C drops N, V, Z and C, whose copies in P may be out of date, and keeps the
    // other bits with E in bit 8. The four are then rebuilt from their unpacked forms; only bit 7
    // of negative_value counts.
    return static_cast<uint16_t>((p & 0xFF3C) | (cpu_decode.negative_value & 0x80) | cpu_decode.carry |
                                 (cpu_decode.overflow << 6) | (cpu_decode.zero_value == 0 ? P_ZERO : 0));
}

// The tables lie end to end with 256 entries each, so the pointer distance divided by 256 is the
// table number.
int CpuHarness::table_index() const { return static_cast<int>((cpu_decode.opcode_table - cpu_opcode_tables) / 256); }
