// libFuzzer entry over the SuperFX: arbitrary registers, configuration and
// program bytes (in ROM and in RAM) on the stand-alone chip; the program is
// started, run for a few line-end slices and the register window read back.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "coproc/superfx/superfx.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/support/superfx_machine.h"

namespace {

// The configuration registers the input sets before the start.
constexpr uint16_t CONFIG_REGISTERS[] = {0x3034, 0x3036, 0x3037, 0x3038, 0x3039, 0x303A, 0x303C, 0x304C};
constexpr size_t CONFIG_BYTES = 1 + 30 + 2 + sizeof CONFIG_REGISTERS / sizeof CONFIG_REGISTERS[0] + 1;
constexpr uint32_t PROGRAM_AT = 0x0100;
constexpr size_t CLEARED = 0x10000;

SuperFxMachine* machine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("superfx");
    machine = new SuperFxMachine(2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < CONFIG_BYTES) return 0;
    SuperFxMachine& m = *machine;
    std::memset(m.rom.data(), 0, CLEARED);
    std::memset(m.rom.data() + FX_LOROM_VIEW_OFFSET, 0, 2 * CLEARED);
    std::memset(m.ram.data(), 0, m.ram.size());
    const uint8_t* p = data;
    m.reset((p[0] & 63) + 1);
    ++p;
    for (uint32_t r = 0; r < 15; ++r, p += 2) m.set_reg(r, static_cast<uint16_t>(p[0] | p[1] << 8));
    const uint16_t pc = static_cast<uint16_t>(p[0] | p[1] << 8);
    p += 2;
    for (uint16_t address : CONFIG_REGISTERS) m.write(address, *p++);
    const uint8_t slices = *p++ & 15;
    // The program in the linear view, in its LoROM view and in RAM bank $70.
    const size_t length = std::min<size_t>(size - CONFIG_BYTES, CLEARED - PROGRAM_AT);
    std::memcpy(m.rom.data() + PROGRAM_AT, p, length);
    std::memcpy(m.rom.data() + FX_LOROM_VIEW_OFFSET + 0x8000 + PROGRAM_AT, p, std::min<size_t>(length, 0x7F00));
    std::memcpy(m.ram.data() + PROGRAM_AT, p, length);
    m.start(pc);
    for (uint8_t s = 0; s < slices; ++s) run_superfx_step();
    volatile uint8_t sink = 0;
    for (uint16_t address = 0x3000; address < 0x3300; ++address) sink = sink + m.read(address);
    return 0;
}
