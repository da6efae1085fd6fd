// libFuzzer entry over the C4: an image whose size comes from the first
// byte, C4 RAM of exactly 8 KB, and a stream of byte triplets, each a read
// or write of the chip's window (half of them aimed at its registers and
// command byte), so that every command and the ROM-to-RAM copy run on
// arbitrary parameters.
#include <cstdint>
#include <vector>
#include "coproc/c4/c4.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("c4");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Exact-size buffers: a byte outside either is reported by the sanitizer.
    std::vector<uint8_t> ram(0x2000);
    std::vector<uint8_t> image(0x8000u * ((data[0] & 7) + 1) - (data[0] >> 3 & 1) * 0x1000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    uint8_t* const saved_ram = memory.c4_ram;
    uint8_t* const saved_rom = memory.rom;
    const uint32_t saved_size = memory.image_size;
    memory.c4_ram = ram.data();
    memory.rom = image.data();
    memory.image_size = static_cast<uint32_t>(image.size());
    c4_reset();
    volatile uint8_t sink = 0;
    for (size_t i = 1; i + 2 < size; i += 3) {
        const uint8_t a = data[i], b = data[i + 1], value = data[i + 2];
        const uint16_t address = a & 0x80 ? static_cast<uint16_t>(0x7F40 | (b & 0x3F))
                                          : static_cast<uint16_t>(0x6000 | ((a << 8 | b) & 0x1FFF));
        if (a & 0x40)
            sink = sink + c4_read(address);
        else
            c4_write(value, address);
    }
    memory.c4_ram = saved_ram;
    memory.rom = saved_rom;
    memory.image_size = saved_size;
    return 0;
}
