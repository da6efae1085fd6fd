// The cartridge under the save-state fuzz target and its seeds: a generated
// LoROM image with battery RAM, loaded and run for a few frames through the
// headless runner, so that a state of it can be built and applied.
#pragma once
#include <string>
#include "tests/support/cart_images.h"
#include "tools/runner.h"

inline bool load_state_cartridge(int frames) {
    HeaderFields fields = cart_header(0x40000, false, 0x20, 0x02);
    fields.rom_size_code = 0x08;
    write_file("state_cart.sfc", make_cart_image(fields));
    RunnerOptions options;
    options.rom_path = "state_cart.sfc";
    options.frames = frames;
    return run_headless(options).status == 0;
}
