// libFuzzer entry over battery-RAM files: a cartridge with a RAM size from
// the first byte, with or without the S-RTC, reads the rest as its .srm file,
// then the clock is read out and the RAM saved and read back.
#include <cstdint>
#include "coproc/srtc/srtc.h"
#include "core/battery_ram.h"
#include "core/core_settings.h"
#include "core/rom_loader.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/support/cart_images.h"

namespace {

// The loaded cartridge's RAM size code and clock; reloaded only when they change.
int loaded_key = -1;

void load_cartridge(int key) {
    if (key == loaded_key) return;
    const uint8_t sram_code = static_cast<uint8_t>(key & 7);
    const bool clock = key & 8;
    HeaderFields fields = cart_header(0x20000, false, 0x20, clock ? (sram_code ? 0x55 : 0x50) : 0x02);
    fields.sram_size_code = sram_code;
    fields.rom_size_code = 0x07;
    write_file("cart.sfc", make_cart_image(fields));
    set_core_defaults();
    loaded_key = load_rom_file(memory, "cart.sfc") ? key : -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("battery_ram");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    load_cartridge(data[0] & 15);
    if (loaded_key < 0) return 0;
    write_fuzz_file("game.srm", data + 1, size - 1);
    load_battery_ram(memory, "game.srm");
    if (settings.has_srtc) {
        // The clock's read-out sequence: a command, then every digit.
        srtc_reset_port();
        srtc_write(0x0D);
        for (int i = 0; i < 16; ++i) srtc_read();
    }
    battery_ram_changed(memory);
    if (save_battery_ram(memory, "saved.srm")) load_battery_ram(memory, "saved.srm");
    return 0;
}
