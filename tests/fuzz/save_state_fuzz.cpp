// libFuzzer entry over save states: any bytes applied as a state of a loaded
// cartridge; a state that is taken is then run for two frames, and the
// cartridge's own state is put back before the next input.
#include <cstdint>
#include <vector>
#include "core/frame_loop.h"
#include "core/save_state.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/fuzz/state_cartridge.h"

namespace {

std::vector<uint8_t> base_state;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("save_state");
    char message[SAVE_STATE_MESSAGE];
    if (!load_state_cartridge(10) || !build_machine_state(base_state, message, sizeof message)) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char message[SAVE_STATE_MESSAGE];
    if (!apply_machine_state(data, size, message, sizeof message)) return 0;
    run_frame();
    run_frame();
    if (!apply_machine_state(base_state.data(), base_state.size(), message, sizeof message)) __builtin_trap();
    return 0;
}
