// libFuzzer entry over option records: any bytes as a game's option file,
// read through the option loader; every table the record indexes is then
// indexed, so that a byte left out of range is reported by the sanitizer.
#include <cstdint>
#include "frontend/frontend_state.h"
#include "frontend/options.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("option_record");
    mkdir("options", 0755);
    std::snprintf(options_dir, sizeof options_dir, "options");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_fuzz_file("options/game.opt", data, size);
    set_default_settings();
    load_data_file(options_dir, "game.sfc", "opt", &menu_options, MENU_OPTIONS_SIZE, 0);
    volatile uint32_t sink = cpu_clock_table[menu_options.cpu_clock] + sample_rate_table[menu_options.sample_rate];
    (void)sink;
    if (menu_options.frame_skip > FRAME_SKIP_MAX || menu_options.volume > VOLUME_MAX ||
        menu_options.render_mode > RENDER_HORIZONTAL_SCALED || menu_options.sram_saving > SAVING_INDICATOR ||
        menu_options.region > REGION_PAL || menu_options.action_buttons > BUTTONS_SWAPPED)
        __builtin_trap();
    save_data_file(options_dir, "game.sfc", "opt", &menu_options, MENU_OPTIONS_SIZE, 0);
    return 0;
}
