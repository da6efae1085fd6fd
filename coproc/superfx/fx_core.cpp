// The SuperFX core: set-up at machine reset, the bank windows, a slice (load
// the registers from the register space, check the program bank, run, write
// them back) and the fetch-and-dispatch loop.
#include <cstring>
#include "coproc/superfx/fx_state.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"
#include "core/memory_map.h"

// Runs the chip in slices over the shared fx state. run_superfx_step starts a slice when the
// register space has GO set and SCMR lets the chip run. The slice copies the registers into fx,
// derives bank pointers and screen layout, executes up to a budget of instructions and writes the
// registers back. Between slices the register space is the copy that counts, since the next slice
// loads from it again. fx_setup_core has to come first, because it supplies the memory pointers
// and the opcode table.
FxSetup fx_setup;
FxChipState fx;

// The SuperFX reaches its RAM through at most the battery-RAM buffer.
static_assert(SRAM_BUFFER_SIZE >= FX_BANK_SIZE, "the SuperFX needs a 64 KB RAM bank");
constexpr uint32_t FX_MAX_RAM_BANKS = SRAM_BUFFER_SIZE / FX_BANK_SIZE;

namespace {

constexpr uint32_t HEIGHTS[4] = {128, 160, 192, 256};
constexpr uint32_t CHARACTER_BYTES[4] = {16, 32, 32, 64};

uint16_t space_word(uint32_t offset) {
    return static_cast<uint16_t>(fx.register_space[offset] | fx.register_space[offset + 1] << 8);
}

void store_space_word(uint32_t offset, uint16_t value) {
    fx.register_space[offset] = static_cast<uint8_t>(value);
    fx.register_space[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void fill_bank_tables() {
    for (uint32_t n = 0; n < 128; ++n) {
        if (n >= 0x40) {
            // Banks past the image repeat it: with 16 ROM banks, n = 0x52 (82) maps to page 82 %
            // 16 = 2.
            const uint32_t page = fx.rom_banks > 1 ? n % fx.rom_banks : (n & 1);
            fx.rom_bank_table[n] = fx.rom + page * FX_BANK_SIZE;
        } else {
            // Here one 64 KB bank of ROM fills two entries, hence the doubled count: with 8 ROM
            // banks, n = 0x13 (19) takes entry 19 % 16 = 3 of the LoROM view.
            fx.rom_bank_table[n] = fx.rom + FX_LOROM_VIEW_OFFSET + (n % (2 * fx.rom_banks)) * FX_BANK_SIZE;
        }
    }
    for (uint32_t n = 0; n < 4; ++n) {
        fx.ram_bank_table[n] = fx.ram + (n % fx.ram_banks) * FX_BANK_SIZE;
        // This loop must follow the ROM loop, because it replaces the ROM pointers already put in
        // entries 0x70-0x73.
        fx.rom_bank_table[0x70 + n] = fx.ram_bank_table[n];
    }
}

// Between slices the flags are bits of SFR; during one they are kept as the values they derive
// from. Z is set when zero_value is 0, and 0x100000 stands for an overflow because it lies outside
// the signed 16-bit range.
void unpack_flags() {
    fx.zero_value = (fx.sfr & SFR_Z) ? 0 : 1;
    fx.sign_value = (fx.sfr & SFR_S) ? 0x8000 : 0;
    fx.carry_flag = (fx.sfr & SFR_CY) ? 1 : 0;
    fx.overflow_value = (fx.sfr & SFR_OV) ? 0x100000 : 0;
}

uint16_t packed_flags() {
    return static_cast<uint16_t>((fx_flag_z() ? SFR_Z : 0) | (fx_flag_cy() ? SFR_CY : 0) | (fx_flag_s() ? SFR_S : 0) |
                                 (fx_flag_ov() ? SFR_OV : 0));
}

void load_registers() {
    for (uint32_t n = 0; n < 16; ++n) fx.r[n] = space_word(FX_REG_R0 + 2 * n);
    fx.sfr = space_word(FX_REG_SFR);
    // The masks keep the bank numbers inside the 128-entry ROM table and the 4-entry RAM table
    // indexed below.
    fx.pbr = fx.register_space[FX_REG_PBR] & 0x7F;
    fx.rombr = fx.register_space[FX_REG_ROMBR] & 0x7F;
    fx.rambr = fx.register_space[FX_REG_RAMBR] & 3;
    fx.cbr = space_word(FX_REG_CBR);
    fx.program_bank_ptr = fx.rom_bank_table[fx.pbr];
    fx.rom_bank_ptr = fx.rom_bank_table[fx.rombr];
    fx.ram_bank_ptr = fx.ram_bank_table[fx.rambr];
    unpack_flags();
}

void write_back_registers() {
    for (uint32_t n = 0; n < 16; ++n) store_space_word(FX_REG_R0 + 2 * n, fx.r[n]);
    // The arithmetic bits in fx.sfr are stale after a run, so they are cleared and rebuilt from
    // the unpacked values.
    fx.sfr = static_cast<uint16_t>((fx.sfr & ~SFR_ARITHMETIC) | packed_flags());
    store_space_word(FX_REG_SFR, fx.sfr);
    fx.register_space[FX_REG_PBR] = fx.pbr;
    fx.register_space[FX_REG_ROMBR] = fx.rombr;
    fx.register_space[FX_REG_RAMBR] = fx.rambr;
    store_space_word(FX_REG_CBR, fx.cbr);
}

// Screen base, height, colour mode and size from SCBR, SCMR and POR; the
// screen is pulled back so that it ends inside RAM.
void set_up_screen() {
    const uint8_t scmr = fx.register_space[FX_REG_SCMR];
    const uint32_t code = scmr_height_code(scmr);
    fx.scmr_height = HEIGHTS[code];
    fx.screen_height = por_obj(fx.por) ? 256 : fx.scmr_height;
    fx.colour_mode = scmr_colour_mode(scmr);
    // Rows of characters times bytes per character times 32 columns: 192 lines at 32 bytes give 24
    // * 32 * 32 = 24576.
    fx.screen_size = code == 3 ? 0x8000 : (fx.scmr_height / 8) * CHARACTER_BYTES[fx.colour_mode] * 32;
    const uint32_t ram_size = fx.ram_banks * FX_BANK_SIZE;
    fx.screen_base = fx.register_space[FX_REG_SCBR] * 1024u;
    // The largest screen, 192 lines at 64 bytes a character, takes 49152 bytes, less than one RAM
    // bank, so the subtraction cannot wrap.
    if (fx.screen_base + fx.screen_size > ram_size) fx.screen_base = ram_size - fx.screen_size;
}

// Slice steps 1-4.
void prepare_slice() {
    // The order matters: the screen set-up reads por and ram_banks and sets the colour mode by
    // which the pixel handlers are chosen.
    load_registers();
    set_up_screen();
    fx_install_pixel_handlers();
    fx_build_screen_tables();
}

bool program_bank_allowed() {
    const uint16_t pc = fx.r[15];
    // Code inside the active cache window may run whatever its bank; pc >= cbr is tested first so
    // that the difference is not negative.
    if (fx.cache_active && pc >= fx.cbr && static_cast<uint32_t>(pc - fx.cbr) < FX_CACHE_SIZE) return true;
    if (fx.pbr <= 0x3F && pc < 0x8000) return false;
    if (fx.pbr >= 0x60 && fx.pbr <= 0x6F) return false;
    return fx.pbr < 0x74;
}

}  // namespace

void fx_install_pixel_handlers() {
    fx.plot_function = fx_pixel_table[fx.colour_mode].plot;
    fx.rpix_function = fx_pixel_table[fx.colour_mode].rpix;
    // The table index is the opcode plus the ALT bits, so opcode 0x4C has four entries: plot
    // without ALT1, rpix with it.
    fx_opcode_table[0x04C] = fx.plot_function;
    fx_opcode_table[0x14C] = fx.rpix_function;
    fx_opcode_table[0x24C] = fx.plot_function;
    fx_opcode_table[0x34C] = fx.rpix_function;
}

void fx_setup_core(const FxSetup& setup) {
    std::memset(&fx, 0, sizeof fx);
    // The table must be filled before prepare_slice, which writes the pixel handlers over some of
    // its entries.
    std::memcpy(fx_opcode_table, fx_initial_opcode_table, sizeof fx_opcode_table);
    fx.register_space = setup.register_space;
    fx.ram = setup.ram;
    fx.rom = setup.rom;
    // At least one bank is needed, as fill_bank_tables takes remainders by this count.
    fx.ram_banks = setup.ram_banks < 1 ? 1 : (setup.ram_banks > FX_MAX_RAM_BANKS ? FX_MAX_RAM_BANKS : setup.ram_banks);
    // An image below 32 KB has no whole page; it is treated as one.
    fx.rom_banks = setup.rom_banks < 1 ? 1 : (setup.rom_banks > FX_ROM_BANK_LIMIT ? FX_ROM_BANK_LIMIT : setup.rom_banks);
    fx.tables_mode = fx.tables_height = fx.tables_base = FX_NO_TABLES;
    std::memset(fx.register_space, 0, FX_REGISTER_SPACE_SIZE);
    fx.register_space[FX_REG_VCR] = 0;
    fill_bank_tables();
    fx.pipe = 0x01;
    prepare_slice();
}

void fx_exec_loop(uint32_t budget) {
    fx_refill_rom_buffer();
    // A zero budget has to leave here, because the loop runs an instruction before it counts down.
    if (!(fx.sfr & SFR_GO) || budget == 0) return;
    fx.instructions_left = budget;
    do {
        const uint8_t opcode = fx.pipe;
        // The next byte is fetched before the current instruction runs, so a handler sees R15 at
        // the byte after its opcode, and a jump takes effect one byte late.
        fx.pipe = fx.program_bank_ptr[fx.r[15]];
        fx_opcode_table[(fx.sfr & (SFR_ALT1 | SFR_ALT2)) | opcode]();
    } while ((fx.sfr & SFR_GO) && --fx.instructions_left != 0);
}

void fx_run_slice(uint32_t budget) {
    prepare_slice();
    if (!program_bank_allowed()) {
        // A refused program stops the chip; the write-back below makes the cleared GO visible in
        // the register space.
        fx.sfr &= static_cast<uint16_t>(~SFR_GO);
    } else {
        // IRQ left from an earlier run is dropped, so after the loop it is set only if this run
        // raised it.
        fx.sfr &= static_cast<uint16_t>(~SFR_IRQ);
        fx_exec_loop(budget);
    }
    write_back_registers();
    // The RAM is the battery RAM: the chip's stores count as changes.
    if (fx.ram_written) {
        fx.ram_written = 0;
        cpu.sram_modified = 1;
    }
}

uint32_t fx_slice_budget() {
    if (settings.superfx_slice_limit && !settings.superfx_scroll_quirk)
        return clsr_fast(fx.register_space[FX_REG_CLSR]) ? 700 : 350;
    return FX_LINE_BUDGET;
}

void fx_run_started_slice() {
    fx_run_slice(fx_slice_budget());
    // This reads the register space, so it must follow the slice's write-back. A slice that merely
    // used up its budget still has GO set, raises nothing and goes on at the next step.
    if ((fx.register_space[FX_REG_SFR_HIGH] & (SFR_IRQ >> 8)) && !(fx.register_space[FX_REG_SFR] & SFR_GO))
        raise_irq_source(IRQ_SOURCE_SUPERFX);
}

void run_superfx_step() {
    // A null register space means fx_setup_core has not supplied one, so there is nothing to run.
    if (!fx.register_space) return;
    if (!(fx.register_space[FX_REG_SFR] & SFR_GO) || !scmr_lets_run(fx.register_space[FX_REG_SCMR])) return;
    fx_run_started_slice();
}
