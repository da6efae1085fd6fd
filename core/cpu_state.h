// CpuState, CpuRegisters and CpuDecodeState: the main processor's record and
// its run-time view of the unpacked flags and banks.
#pragma once
#include <cstdint>

struct CpuRegisters {
    uint8_t pb;
    uint8_t db;
    uint16_t p;  // status in bits 0-7, E in bit 8
    uint16_t a;
    uint16_t d;
    uint16_t x;
    uint16_t s;
    uint16_t y;
    uint16_t pc;
};

// Bits of cpu_flags.
constexpr uint32_t CPU_FLAG_STOPPED = 0x01;
constexpr uint32_t CPU_FLAG_END_OF_FRAME = 0x10;
constexpr uint32_t CPU_FLAG_NMI = 0x80;
constexpr uint32_t CPU_FLAG_IRQ = 0x800;

// Bits of irq_sources.
constexpr uint8_t IRQ_SOURCE_H_TIMER = 0x01;
constexpr uint8_t IRQ_SOURCE_V_TIMER = 0x02;
constexpr uint8_t IRQ_SOURCE_SUPERFX = 0x04;
constexpr uint8_t IRQ_SOURCE_SA1_DMA = 0x20;
constexpr uint8_t IRQ_SOURCE_SA1 = 0x80;

// Bits of P.
constexpr uint16_t P_CARRY = 0x01;
constexpr uint16_t P_ZERO = 0x02;
constexpr uint16_t P_IRQ_DISABLE = 0x04;
constexpr uint16_t P_DECIMAL = 0x08;
constexpr uint16_t P_INDEX8 = 0x10;
constexpr uint16_t P_MEMORY8 = 0x20;
constexpr uint16_t P_OVERFLOW = 0x40;
constexpr uint16_t P_NEGATIVE = 0x80;
constexpr uint16_t P_EMULATION = 0x100;

struct CpuState {
    uint32_t cpu_flags;
    uint8_t branch_skip;
    uint8_t nmi_raised;
    uint8_t irq_sources;
    uint8_t in_wai;
    CpuRegisters registers;
    uint8_t* pc_pointer;
    int32_t cpu_cycles;
    uint8_t* pc_base;
    uint8_t* opcode_start;
    uint8_t* wait_address;
    uint32_t wait_counter;
    int32_t next_event_cycle;
    uint32_t v_counter;
    uint32_t mem_speed;
    uint32_t mem_speed_x2;
    uint32_t fastrom_speed;
    uint32_t nmi_delay;
    uint32_t nmi_countdown;
    uint32_t irq_countdown;
    uint8_t in_dma;
    uint8_t event_kind;
    uint8_t sram_modified;
    uint8_t brk_seen;
    uint8_t interleave_tried;
    uint32_t sram_mask;
    uint32_t sound_run_mode;
    int32_t sound_cycles;
};

using OpcodeHandler = void (*)();

struct CpuDecodeState {
    const OpcodeHandler* opcode_table;
    uint8_t carry;
    uint8_t zero_value;
    uint8_t negative_value;
    uint8_t overflow;
    uint32_t pb_shifted;
    uint32_t db_shifted;
};

// Kinds of scan-line event.
constexpr uint8_t EVENT_HBLANK_START = 0;
constexpr uint8_t EVENT_END_OF_LINE = 1;
constexpr uint8_t EVENT_H_IRQ_BEFORE_HBLANK = 2;
constexpr uint8_t EVENT_H_IRQ_AFTER_HBLANK = 3;

extern CpuState cpu;
extern CpuDecodeState cpu_decode;
extern uint32_t effective_address;
// Four tables of 256 handlers back to back: M1X1 (and emulation), M1X0, M0X1, M0X0.
extern const OpcodeHandler (&cpu_opcode_tables)[4 * 256];
