// The SA-1's register file as both processors see it: writes of
// $2200-$22FF with their effects (worked out against the stored byte) and
// the composed reads of $2300-$230D; and the chip's power-on state.
#include "coproc/sa1/sa1_bus.h"
#include "coproc/sa1/sa1_units.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"
#include <cstring>
#include <initializer_list>

Sa1State sa1;

namespace {

uint8_t& reg(uint32_t address) { return register_file[address]; }

void raise_sa1_irq(uint8_t bits) {
    sa1.irq_sources |= bits;
    sa1.sa1_flags |= SA1_FLAG_IRQ;
}

// Sets a flag of $2300 and raises the main processor's IRQ when $2201
// enables it.
void raise_main_irq(uint8_t bit) {
    reg(0x2300) |= bit;
    if (reg(0x2201) & bit) raise_irq_source(bit);
}

bool newly_set(uint8_t value, uint8_t old, uint8_t bit) { return ((value ^ old) & value & bit) != 0; }

void store_only(uint8_t, uint8_t) {}

void write_ccnt(uint8_t value, uint8_t old) {
    sa1.stopped = (value & 0x60) ? 1 : 0;
    if (!(value & 0x20) && (old & 0x20)) sa1_reset_cpu();
    if (value & 0x80) {
        reg(0x2301) |= SA1_IRQ_FROM_MAIN;
        if (reg(0x220A) & SA1_IRQ_FROM_MAIN) {
            raise_sa1_irq(SA1_IRQ_FROM_MAIN);
            sa1.executing = (!sa1.stopped && sa1.opcode_table) ? 1 : 0;
        }
    }
    if (value & 0x10) reg(0x2301) |= 0x10;
}

void write_sie(uint8_t value, uint8_t old) {
    for (uint8_t bit : {IRQ_SOURCE_SA1, IRQ_SOURCE_SA1_DMA})
        if (newly_set(value, old, bit) && (reg(0x2300) & bit)) raise_irq_source(bit);
}

void write_sic(uint8_t value, uint8_t) {
    for (uint8_t bit : {IRQ_SOURCE_SA1, IRQ_SOURCE_SA1_DMA}) {
        if (!(value & bit)) continue;
        reg(0x2300) &= static_cast<uint8_t>(~bit);
        lower_irq_source(bit);
    }
}

void write_scnt(uint8_t value, uint8_t) {
    if (value & 0x80) raise_main_irq(IRQ_SOURCE_SA1);
}

void write_cie(uint8_t value, uint8_t old) {
    for (uint8_t bit : {SA1_IRQ_FROM_MAIN, SA1_IRQ_TIMER, SA1_IRQ_DMA})
        if (newly_set(value, old, bit) && (reg(0x2301) & bit)) raise_sa1_irq(bit);
}

void write_cic(uint8_t value, uint8_t) {
    const uint8_t cleared = value & (SA1_IRQ_FROM_MAIN | SA1_IRQ_TIMER | SA1_IRQ_DMA);
    sa1.irq_sources &= static_cast<uint8_t>(~cleared);
    reg(0x2301) &= static_cast<uint8_t>(~(cleared | (value & 0x10)));
    if (!sa1.irq_sources) sa1.sa1_flags &= ~SA1_FLAG_IRQ;
}

void write_cxb(uint8_t value, uint8_t) { sa1_map_rom_quarter(0, value); }
void write_dxb(uint8_t value, uint8_t) { sa1_map_rom_quarter(1, value); }
void write_exb(uint8_t value, uint8_t) { sa1_map_rom_quarter(2, value); }
void write_fxb(uint8_t value, uint8_t) { sa1_map_rom_quarter(3, value); }

void write_bmaps(uint8_t value, uint8_t) { memory.ram_window = memory.sram + (value & 7u) * 0x2000; }

void write_bmap(uint8_t value, uint8_t old) {
    if (value != old) sa1_map_bwram_window(value);
}

void write_cdma(uint8_t value, uint8_t) {
    if (value & 0x80) sa1.conversion_counter = 0;
}

void write_dda_high(uint8_t, uint8_t) {
    const uint8_t dcnt = reg(0x2230);
    if (dma_starts_on_2236(dcnt)) {
        sa1_run_dma();
    } else if (conversion_1_selected(dcnt)) {
        raise_main_irq(IRQ_SOURCE_SA1_DMA);
        sa1.conversion_counter = 1;
    }
}

void write_dda_bank(uint8_t, uint8_t) {
    if (dma_starts_on_2237(reg(0x2230))) sa1_run_dma();
}

void write_bbf(uint8_t value, uint8_t) { sa1.bitmap_bpp = (value & 0x80) ? 2 : 4; }

void write_brf_last(uint8_t, uint8_t) {
    if (conversion_2_selected(reg(0x2230))) sa1_convert_bitmap_row();
}

void write_mcnt(uint8_t value, uint8_t) {
    if (value & 2) sa1.arith_result = 0;
    sa1.arith_mode = value & 3;
}

void write_ma_low(uint8_t value, uint8_t) {
    sa1.arith_a = static_cast<int16_t>((static_cast<uint16_t>(sa1.arith_a) & 0xFF00) | value);
}
void write_ma_high(uint8_t value, uint8_t) {
    sa1.arith_a = static_cast<int16_t>((static_cast<uint16_t>(sa1.arith_a) & 0x00FF) | value << 8);
}
void write_mb_low(uint8_t value, uint8_t) { sa1.arith_b = static_cast<uint16_t>((sa1.arith_b & 0xFF00) | value); }
void write_mb_high(uint8_t value, uint8_t) {
    sa1.arith_b = static_cast<uint16_t>((sa1.arith_b & 0x00FF) | value << 8);
    sa1_run_arithmetic();
}

void write_vbd(uint8_t, uint8_t) { sa1_read_variable_bits(true, false); }
void write_vda(uint8_t, uint8_t) {
    sa1.bit_position = 0;
    sa1_read_variable_bits(false, true);
}

using RegisterWrite = void (*)(uint8_t value, uint8_t old);

struct RegisterSlot {
    RegisterWrite write;
    bool store_first;  // the effect sees the new byte in the register file
};

constexpr uint32_t TABLE_BASE = 0x2200;
constexpr RegisterSlot AFTER(RegisterWrite w) { return {w, false}; }
constexpr RegisterSlot FIRST(RegisterWrite w) { return {w, true}; }

// $2200-$225F; the rest of the page is only stored.
constexpr RegisterSlot REGISTER_WRITES[0x60] = {
    AFTER(write_ccnt),       // $2200 CCNT
    AFTER(write_sie),        // $2201 SIE
    AFTER(write_sic),        // $2202 SIC
    AFTER(store_only),       // $2203 CRV low
    AFTER(store_only),       // $2204 CRV high
    AFTER(store_only),       // $2205 CNV low
    AFTER(store_only),       // $2206 CNV high
    AFTER(store_only),       // $2207 CIV low
    AFTER(store_only),       // $2208 CIV high
    FIRST(write_scnt),       // $2209 SCNT
    AFTER(write_cie),        // $220A CIE
    AFTER(write_cic),        // $220B CIC
    AFTER(store_only),       // $220C SNV low
    AFTER(store_only),       // $220D SNV high
    AFTER(store_only),       // $220E SIV low
    AFTER(store_only),       // $220F SIV high
    AFTER(store_only),       // $2210 TMC
    AFTER(store_only),       // $2211 CTR
    AFTER(store_only),       // $2212 HCNT low
    AFTER(store_only),       // $2213 HCNT high
    AFTER(store_only),       // $2214 VCNT low
    AFTER(store_only),       // $2215 VCNT high
    AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only),  // $2216-$2219
    AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only),  // $221A-$221D
    AFTER(store_only), AFTER(store_only),                                        // $221E-$221F
    AFTER(write_cxb),        // $2220 CXB
    AFTER(write_dxb),        // $2221 DXB
    AFTER(write_exb),        // $2222 EXB
    AFTER(write_fxb),        // $2223 FXB
    AFTER(write_bmaps),      // $2224 BMAPS
    AFTER(write_bmap),       // $2225 BMAP
    AFTER(store_only),       // $2226 SBWE
    AFTER(store_only),       // $2227 CBWE
    AFTER(store_only),       // $2228 BWPA
    AFTER(store_only),       // $2229 SIWP
    AFTER(store_only),       // $222A CIWP
    AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only),  // $222B-$222F
    AFTER(store_only),       // $2230 DCNT
    AFTER(write_cdma),       // $2231 CDMA
    AFTER(store_only),       // $2232 SDA low
    AFTER(store_only),       // $2233 SDA middle
    AFTER(store_only),       // $2234 SDA bank
    AFTER(store_only),       // $2235 DDA low
    FIRST(write_dda_high),   // $2236 DDA middle
    FIRST(write_dda_bank),   // $2237 DDA bank
    AFTER(store_only),       // $2238 DTC low
    AFTER(store_only),       // $2239 DTC high
    AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only),  // $223A-$223E
    AFTER(write_bbf),        // $223F BBF
    AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only),  // $2240-$2243 BRF
    AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only),  // $2244-$2247 BRF
    AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only),  // $2248-$224B BRF
    AFTER(store_only), AFTER(store_only), AFTER(store_only),                     // $224C-$224E BRF
    FIRST(write_brf_last),   // $224F BRF
    AFTER(write_mcnt),       // $2250 MCNT
    AFTER(write_ma_low),     // $2251 MA low
    AFTER(write_ma_high),    // $2252 MA high
    AFTER(write_mb_low),     // $2253 MB low
    AFTER(write_mb_high),    // $2254 MB high
    AFTER(store_only), AFTER(store_only), AFTER(store_only),  // $2255-$2257
    FIRST(write_vbd),        // $2258 VBD
    FIRST(write_vda),        // $2259 VDA low
    FIRST(write_vda),        // $225A VDA middle
    FIRST(write_vda),        // $225B VDA bank
    AFTER(store_only), AFTER(store_only), AFTER(store_only), AFTER(store_only),  // $225C-$225F
};

uint8_t arith_result_byte(uint32_t index) { return static_cast<uint8_t>(sa1.arith_result >> (8 * index)); }

}  // namespace

void sa1_write_register(uint8_t value, uint16_t address) {
    if (address < 0x2200 || address > 0x22FF) return;
    uint8_t& stored = reg(address);
    const uint32_t index = address - TABLE_BASE;
    if (index < sizeof REGISTER_WRITES / sizeof REGISTER_WRITES[0]) {
        const RegisterSlot& slot = REGISTER_WRITES[index];
        const uint8_t old = stored;
        if (slot.store_first) stored = value;
        slot.write(value, old);
    }
    stored = value;
}

uint8_t sa1_read_register(uint16_t address) {
    switch (address) {
    case 0x2300: return static_cast<uint8_t>((cpu.irq_sources & (IRQ_SOURCE_SA1 | IRQ_SOURCE_SA1_DMA)) | (reg(0x2209) & 0x5F));
    case 0x2301: return static_cast<uint8_t>((reg(0x2301) & 0xF0) | (reg(0x2200) & 0x0F));
    case 0x2306:
    case 0x2307:
    case 0x2308:
    case 0x2309:
    case 0x230A: return arith_result_byte(address - 0x2306u);
    case 0x230B:
    case 0x230C: return reg(address);
    case 0x230D: {
        const uint8_t value = reg(0x230D);
        if (reg(0x2258) & 0x80) sa1_read_variable_bits(true, false);
        return value;
    }
    default: return 0;
    }
}

void sa1_init() {
    sa1.stopped = 0;
    sa1.sa1_flags = 0;
    sa1.executing = sa1.irq_sources = sa1.in_wai = 0;
    if (register_file) {
        std::memset(register_file + 0x2200, 0, 0x200);
        reg(0x2200) = 0x20;  // held in reset
        reg(0x2220) = 0;
        reg(0x2221) = 1;
        reg(0x2222) = 2;
        reg(0x2223) = 3;
        reg(0x2228) = 0xFF;
    }
    sa1.arith_a = 0;
    sa1.arith_b = 0;
    sa1.arith_mode = 0;
    sa1.arith_result = 0;
    // A conversion armed or half done by the last game does not reach the next.
    sa1.conversion_counter = 0;
    std::memset(sa1.conversion_staging, 0, sizeof sa1.conversion_staging);
    if (!sa1.bwram_window) sa1.bwram_window = memory.sram;
}

uint32_t sa1_idle_skip_hook(uint32_t value) { return value; }
