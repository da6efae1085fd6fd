// The main processor's view of the SuperFX registers at $3000-$32FF: the
// register space is plain storage except for the start and GO writes, the
// bank masks, VCR and the interrupt acknowledge on reading $3031.
#include "coproc/superfx/fx_state.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"

namespace {

using RegisterWrite = void (*)(uint32_t offset, uint8_t value);

void store(uint32_t offset, uint8_t value) { fx.register_space[offset] = value; }

void ignore(uint32_t, uint8_t) {}

void store_bank(uint32_t offset, uint8_t value) { fx.register_space[offset] = value & 0x7F; }

// Writing R15's high byte starts the program: GO is set and, when RON and RAN
// allow it, a slice runs at once.
void write_r15_high(uint32_t offset, uint8_t value) {
    fx.register_space[offset] = value;
    fx.register_space[FX_REG_SFR] |= SFR_GO;
    if (scmr_lets_run(fx.register_space[FX_REG_SCMR])) fx_run_started_slice();
}

// A change of GO acts: set, the program runs; cleared, the cache window ends.
void write_sfr_low(uint32_t offset, uint8_t value) {
    const uint8_t before = fx.register_space[offset];
    fx.register_space[offset] = value;
    if (!((before ^ value) & SFR_GO)) return;
    if (value & SFR_GO)
        run_superfx_step();
    else
        fx.cache_active = 0;
}

// $3000-$303F (R0-R15, SFR $30-$31, PBR $34, ROMBR $36, VCR $3B); every
// address above stores.
const RegisterWrite REGISTER_WRITES[0x40] = {
    /* 0x */ store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,
    /* 1x */ store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          write_r15_high,
    /* 2x */ store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,          store,
    /* 3x */ write_sfr_low,  store,          store,          store,          store_bank,     store,          store_bank,     store,          store,          store,          store,          ignore,         store,          store,          store,          store,
};

}  // namespace

void fx_write_register(uint16_t address, uint8_t value) {
    if (!settings.has_superfx || !fx.register_space) return;
    const uint32_t offset = static_cast<uint32_t>(address) - 0x3000;
    if (offset >= FX_REGISTER_SPACE_SIZE) return;
    if (offset < 0x40)
        REGISTER_WRITES[offset](offset, value);
    else
        store(offset, value);
}

uint8_t fx_read_register(uint16_t address) {
    if (!settings.has_superfx || !fx.register_space) return 0x30;
    const uint32_t offset = static_cast<uint32_t>(address) - 0x3000;
    if (offset >= FX_REGISTER_SPACE_SIZE) return 0x30;
    const uint8_t byte = fx.register_space[offset];
    if (offset == FX_REG_SFR) {
        // A loop that polls SFR is an idle-loop candidate.
        cpu.wait_address = cpu.opcode_start;
    } else if (offset == FX_REG_SFR_HIGH) {
        lower_irq_source(IRQ_SOURCE_SUPERFX);
        fx.register_space[offset] = byte & 0x7F;
    }
    return byte;
}
