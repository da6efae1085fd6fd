// FxChipState: the SuperFX's registers, prefix state, unpacked flags, bank
// windows and screen tables, with the small helpers every handler shares
// (operand fetch, RAM access, flag values and the common ending).
#pragma once
#include <cstdint>
#include "coproc/superfx/superfx.h"

using FxHandler = void (*)();

// SFR bits.
constexpr uint16_t SFR_Z = 0x0002;
constexpr uint16_t SFR_CY = 0x0004;
constexpr uint16_t SFR_S = 0x0008;
constexpr uint16_t SFR_OV = 0x0010;
constexpr uint16_t SFR_GO = 0x0020;
constexpr uint16_t SFR_ALT1 = 0x0100;
constexpr uint16_t SFR_ALT2 = 0x0200;
constexpr uint16_t SFR_B = 0x1000;
constexpr uint16_t SFR_IRQ = 0x8000;
constexpr uint16_t SFR_ARITHMETIC = SFR_Z | SFR_CY | SFR_S | SFR_OV;
constexpr uint16_t SFR_PREFIX = SFR_ALT1 | SFR_ALT2 | SFR_B;

// Offsets of the registers in the register space ($30nn is byte 0x0nn).
constexpr uint32_t FX_REG_R0 = 0x00;
constexpr uint32_t FX_REG_R15_HIGH = 0x1F;
constexpr uint32_t FX_REG_SFR = 0x30;
constexpr uint32_t FX_REG_SFR_HIGH = 0x31;
constexpr uint32_t FX_REG_PBR = 0x34;
constexpr uint32_t FX_REG_ROMBR = 0x36;
constexpr uint32_t FX_REG_CFGR = 0x37;
constexpr uint32_t FX_REG_SCBR = 0x38;
constexpr uint32_t FX_REG_CLSR = 0x39;
constexpr uint32_t FX_REG_SCMR = 0x3A;
constexpr uint32_t FX_REG_VCR = 0x3B;
constexpr uint32_t FX_REG_RAMBR = 0x3C;
constexpr uint32_t FX_REG_CBR = 0x3E;
constexpr uint32_t FX_REGISTER_SPACE_SIZE = 0x300;

constexpr uint32_t FX_BANK_SIZE = 0x10000;
constexpr uint32_t FX_ROM_BANK_LIMIT = 32;
constexpr uint32_t FX_CACHE_SIZE = 0x200;
// Per-line budget of a slice that would otherwise run until STOP: far more
// instructions than a frame of any game needs, so a program that never stops
// is cut at every line (GO stays set and it continues at the next line).
constexpr uint32_t FX_LINE_BUDGET = 1u << 20;
constexpr uint32_t FX_NO_TABLES = 0xFFFFFFFF;

// Register fields, decoded once here.
constexpr uint32_t scmr_colour_mode(uint8_t scmr) { return scmr & 3u; }
constexpr uint32_t scmr_height_code(uint8_t scmr) { return ((scmr >> 5) & 1u) * 2 + ((scmr >> 2) & 1u); }
constexpr bool scmr_lets_run(uint8_t scmr) { return (scmr & 0x18) == 0x18; }  // RON and RAN
constexpr bool cfgr_irq_masked(uint8_t cfgr) { return (cfgr & 0x80) != 0; }
constexpr bool clsr_fast(uint8_t clsr) { return (clsr & 1) != 0; }
constexpr bool por_opaque(uint8_t por) { return (por & 0x01) != 0; }
constexpr bool por_dither(uint8_t por) { return (por & 0x02) != 0; }
constexpr bool por_high_nibble(uint8_t por) { return (por & 0x04) != 0; }
constexpr bool por_keep_high(uint8_t por) { return (por & 0x08) != 0; }
constexpr bool por_obj(uint8_t por) { return (por & 0x10) != 0; }

struct FxChipState {
    uint16_t r[16];
    uint8_t colr;
    uint8_t por;
    uint16_t sfr;
    uint8_t pbr;
    uint8_t rombr;
    uint8_t rambr;
    uint16_t cbr;
    uint16_t last_ram_address;
    uint8_t dest_reg;
    uint8_t src_reg;
    uint8_t rom_buffer;
    uint8_t pipe;
    int32_t sign_value;
    int32_t zero_value;
    uint32_t carry_flag;
    int32_t overflow_value;

    uint8_t* register_space;
    uint8_t* ram;
    uint32_t ram_banks;
    uint8_t* rom;
    uint32_t rom_banks;
    uint8_t* ram_bank_table[4];
    uint8_t* rom_bank_table[128];
    uint8_t* program_bank_ptr;
    uint8_t* rom_bank_ptr;
    uint8_t* ram_bank_ptr;

    uint32_t colour_mode;
    uint32_t scmr_height;
    uint32_t screen_height;
    uint32_t screen_base;  // offset into ram
    uint32_t screen_size;
    // Byte offsets into ram of each character row and column (plotting).
    uint32_t row_table[32];
    uint32_t column_table[32];
    uint32_t tables_mode;
    uint32_t tables_height;
    uint32_t tables_base;
    FxHandler plot_function;
    FxHandler rpix_function;
    uint8_t cache_active;
    uint32_t instructions_left;
    // Set by every store to RAM; the slice end marks the battery RAM changed.
    uint8_t ram_written;
};

extern FxChipState fx;
// Four tables of 256 (ALT0, ALT1, ALT2, ALT3); entry 0x4C of each is
// rewritten at every slice with the colour mode's PLOT or RPIX.
extern FxHandler fx_opcode_table[1024];
extern const FxHandler fx_initial_opcode_table[1024];

struct FxPixelHandlers {
    FxHandler plot;
    FxHandler rpix;
};
extern const FxPixelHandlers fx_pixel_table[4];

void fx_run_slice(uint32_t budget);
void fx_exec_loop(uint32_t budget);
// The budget of a slice started by a line end or by a write of $301F.
uint32_t fx_slice_budget();
// A slice with that budget; a program that stopped raises the interrupt.
void fx_run_started_slice();
void fx_build_screen_tables();
// PLOT and RPIX of the current colour mode, in the record and the opcode table.
void fx_install_pixel_handlers();
void fx_plot_2bpp();
void fx_rpix_2bpp();
void fx_plot_4bpp();
void fx_rpix_4bpp();
void fx_plot_8bpp();
void fx_rpix_8bpp();
void fx_op_color();
void fx_op_getc();
void fx_op_cmode();

// The SuperFX sees one 64 KB bank of its RAM for plotting; every pixel
// offset is masked to it.
constexpr uint32_t FX_PLOT_MASK = FX_BANK_SIZE - 1;

inline bool fx_flag_z() { return (fx.zero_value & 0xFFFF) == 0; }
inline bool fx_flag_s() { return (fx.sign_value & 0x8000) != 0; }
inline bool fx_flag_cy() { return fx.carry_flag != 0; }
inline bool fx_flag_ov() { return fx.overflow_value < -0x8000 || fx.overflow_value > 0x7FFF; }

inline void fx_set_sign_zero(uint16_t value) {
    fx.sign_value = value;
    fx.zero_value = value;
}

inline uint16_t fx_source() { return fx.r[fx.src_reg]; }

// The operand byte in pipe; pipe is refilled from R15 + offset.
inline uint8_t fx_take_operand(uint16_t offset) {
    const uint8_t byte = fx.pipe;
    fx.pipe = fx.program_bank_ptr[static_cast<uint16_t>(fx.r[15] + offset)];
    return byte;
}

inline void fx_refill_rom_buffer() { fx.rom_buffer = fx.rom_bank_ptr[fx.r[14]]; }

inline uint16_t fx_load_word(uint16_t address) {
    return static_cast<uint16_t>(fx.ram_bank_ptr[address] | fx.ram_bank_ptr[address ^ 1] << 8);
}

inline void fx_store_byte(uint16_t address, uint8_t value) {
    fx.ram_bank_ptr[address] = value;
    fx.ram_written = 1;
}

// The high byte goes to address ^ 1: below the low byte at an odd address.
inline void fx_store_word(uint16_t address, uint16_t value) {
    fx.ram_bank_ptr[address] = static_cast<uint8_t>(value);
    fx.ram_bank_ptr[address ^ 1] = static_cast<uint8_t>(value >> 8);
    fx.ram_written = 1;
}

inline void fx_clear_prefix() {
    fx.sfr &= static_cast<uint16_t>(~SFR_PREFIX);
    fx.src_reg = 0;
    fx.dest_reg = 0;
}

// The common ending. R15 advances before the result is written, so a result
// in R15 is a jump that runs the byte already in pipe first.
inline void fx_finish(uint16_t length) {
    fx.r[15] = static_cast<uint16_t>(fx.r[15] + length);
    fx_clear_prefix();
}

inline void fx_write_register_number(uint32_t n, uint16_t value) {
    fx.r[n] = value;
    if (n == 14) fx_refill_rom_buffer();
}

inline void fx_finish_to(uint32_t n, uint16_t length, uint16_t value) {
    fx.r[15] = static_cast<uint16_t>(fx.r[15] + length);
    fx_write_register_number(n, value);
    fx_clear_prefix();
}

inline void fx_finish_dest(uint16_t length, uint16_t value) { fx_finish_to(fx.dest_reg, length, value); }
