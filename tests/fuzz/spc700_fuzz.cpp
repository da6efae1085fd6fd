// libFuzzer entry over the sound unit: the whole sound RAM, the processor's
// registers and the DSP registers from the input, either core, then a few
// stretches of processor time each followed by one mixed block, so that the
// program (timers, ports, DSP writes) and the voice engine (BRR directory,
// echo buffer, noise, pitch modulation) both run on arbitrary bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "core/cpu_state.h"
#include "sound/dsp_register_map.h"
#include "sound/dsp_registers.h"
#include "sound/sound_unit.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/support/sound_fixture.h"
#include "tests/support/spc700_harness.h"

namespace {

// Control, A X Y S PSW, PC, then 128 DSP registers, then the sound RAM.
constexpr size_t HEADER_BYTES = 1 + 5 + 2 + 128;
constexpr uint32_t RATES[] = {44100, 32000, 22050, 11025};
int16_t mixed[2 * 1024];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("spc700");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < HEADER_BYTES) return 0;
    const uint8_t control = data[0];
    Spc700Harness harness;
    harness.reset(control & 1 ? SpcCore::Threaded : SpcCore::Interpreter, false);
    sound_fixture_reset(RATES[control >> 1 & 3], control & 8);
    const uint8_t* ram = data + HEADER_BYTES;
    const size_t ram_size = std::min<size_t>(size - HEADER_BYTES, 0x10000);
    for (size_t i = 0; i < ram_size; ++i) {
        // $F0-$FF stay registers: their bytes go through the program's own writes.
        if (i >= 0xF0 && i <= 0xFF) continue;
        spc.sound_ram[i] = ram[i];
        if (i >= 0xFFC0) apu.boot_shadow[i - 0xFFC0] = ram[i];
    }
    for (uint8_t r = 0; r < 128; ++r) {
        if (r == DSP_KON) continue;
        dsp_write(r, data[8 + r]);
    }
    dsp_write(DSP_KON, data[8 + DSP_KON]);
    harness.set_registers({data[1], data[2], data[3], data[4], data[5]});
    harness.set_pc(static_cast<uint16_t>(data[6] | data[7] << 8));
    const int count = (control & 8) ? 2 * 256 : 256;
    for (int32_t block = 1; block <= 6; ++block) {
        harness.catch_up(block * 21 * 2048);
        apu_tick_timers(static_cast<uint32_t>(block));
        sound_mix_samples(mixed, count);
    }
    return 0;
}
