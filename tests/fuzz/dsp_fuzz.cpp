// libFuzzer entry over the DSP-1 and DSP-2 command streams: the first byte
// picks the chip, then each pair of bytes is a read or write of the data or
// status port with its value, from a freshly reset chip.
#include <cstdint>
#include "coproc/coproc.h"
#include "coproc/coproc_ports.h"
#include "coproc/dsp1/dsp1_state.h"
#include "coproc/dsp2/dsp2_state.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("dsp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    coproc_io = CoprocIo{};
    dsp1_state = Dsp1State{};
    dsp2_state = Dsp2State{};
    dsp1_reset();
    const bool dsp2 = data[0] & 1;
    volatile uint8_t sink = 0;
    for (size_t i = 1; i + 1 < size; i += 2) {
        const uint8_t op = data[i];
        const uint8_t value = data[i + 1];
        // Data port $8000 or status port $C000, with the low address bits of the op.
        const uint16_t address = static_cast<uint16_t>((op & 2 ? 0xC000 : 0x8000) | (op >> 2));
        if (op & 1)
            sink = sink + (dsp2 ? dsp2_read(address) : dsp1_read(address));
        else if (dsp2)
            dsp2_write(value, address);
        else
            dsp1_write(value, address);
    }
    return 0;
}
