// libFuzzer entry over hackbase.dat: the first four bytes are the image's
// CRC-32, the rest the list; the list is applied to a 64 KB image from memory
// and, as the loader does, from the file in the home folder.
#include <cstdint>
#include <vector>
#include "frontend/frontend_state.h"
#include "frontend/speed_hacks.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("hackbase");
    std::snprintf(home_dir, sizeof home_dir, ".");
    frontend.speed_hack_pause_ms = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint32_t crc = static_cast<uint32_t>(data[0]) << 24 | static_cast<uint32_t>(data[1]) << 16 |
                         static_cast<uint32_t>(data[2]) << 8 | data[3];
    // An exact-size copy, so that any write past the image is reported.
    std::vector<uint8_t> image(0x10000 - (data[3] & 0xF));
    apply_speed_hack_text(data + 4, size - 4, crc, image.data(), image.size());
    write_fuzz_file("hackbase.dat", data + 4, size - 4);
    uint8_t* const saved_rom = memory.rom;
    const uint32_t saved_size = memory.image_size;
    memory.rom = image.data();
    memory.image_size = static_cast<uint32_t>(image.size());
    load_speed_hacks(crc);
    memory.rom = saved_rom;
    memory.image_size = saved_size;
    return 0;
}
