// libFuzzer entry over the cartridge loader: plain images, IPS patches, zip
// archives, split series and battery-RAM files made from the fuzzer's bytes.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>
#include "core/battery_ram.h"
#include "core/core_settings.h"
#include "core/rom_loader.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tools/headless_platform.h"

namespace {

// Turns one fuzzer input into cartridge files and loads them through load_rom_file. The first byte
// is the control: its low three bits pick the kind of input, bit 6 adds a copier header to the
// patch base, and bit 7 asks for deinterleaving. The rest is the payload, which becomes the file
// or a part of it, and after a successful load serves again as battery RAM.
void write_bytes(const char* path, const uint8_t* data, size_t size) { write_fuzz_file(path, data, size); }

// A 64 KB image for the patch inputs, with an optional copier header.
void write_base_image(bool copier_header) {
    std::vector<uint8_t> image((copier_header ? 512 : 0) + 0x10000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 13);
    write_bytes("patched.sfc", image.data(), image.size());
}

// An image of 64 KB to 256 KB whose two header areas come from the input, so
// that header decoding, layouts and per-game settings are reached quickly.
void write_header_image(const uint8_t* payload, size_t length) {
    // One to four blocks of 64 KB, and one block for an empty payload.
    const size_t size = ((length ? payload[0] & 3 : 0) + 1) * 0x10000;
    std::vector<uint8_t> image(size);
    for (size_t i = 0; i < 256; ++i) image[i] = static_cast<uint8_t>(i * 7);
    // Each pass doubles the filled part, so source and target never overlap. The last pass may be
    // shorter: at 192 KB it copies 64 KB after the first 128 KB.
    for (size_t done = 256; done < size; done *= 2) std::memcpy(image.data() + done, image.data(), std::min(done, size - done));
    const size_t areas[2] = {0x7FB0, 0xFFB0};
    for (int area = 0; area < 2; ++area) {
        const size_t from = 1 + area * 0x50;
        // The areas take payload bytes 1 to 0x50 and 0x51 to 0xA0. The length test keeps the
        // subtraction from wrapping, and a short input leaves the fill pattern in place.
        if (length > from) std::memcpy(image.data() + areas[area], payload + from, std::min<size_t>(0x50, length - from));
    }
    write_bytes("header.sfc", image.data(), image.size());
}


// The order is part of the input format: moving an entry changes what stored inputs mean.
enum InputKind : uint8_t { PLAIN_IMAGE, IPS_PATCH, ZIP_ARCHIVE, SPLIT_SERIES, HEADER_FIELDS };

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enter_fuzz_scratch("cart_loader");
    headless.menu_poll_hook = press_keys_on_alternate_polls;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Settings are global and a load changes them, so without this a result could depend on the
    // input before.
    set_core_defaults();
    const uint8_t control = data[0];
    const uint8_t* payload = data + 1;
    const size_t length = size - 1;
    int loaded = 0;
    // Values 5, 6 and 7 fold back to 0, 1 and 2, so the first three kinds come up twice as often.
    switch (static_cast<InputKind>((control & 7) % 5)) {
        case PLAIN_IMAGE:
            write_bytes("image.sfc", payload, length);
            loaded = load_rom_file(memory, "image.sfc");
            break;
        case IPS_PATCH: {
            write_base_image(control & 0x40);
            std::FILE* patch = std::fopen("patched.ips", "wb");
            if (!patch) return 0;
            // The signature is supplied here, so the fuzzer's bytes start right at the patch
            // records.
            std::fwrite("PATCH", 1, 5, patch);
            std::fwrite(payload, 1, length, patch);
            std::fclose(patch);
            // The loader is given just the image name and finds the patch beside it by the shared
            // base name.
            loaded = load_rom_file(memory, "patched.sfc");
            std::remove("patched.ips");
            break;
        }
        case ZIP_ARCHIVE:
            write_bytes("archive.zip", payload, length);
            loaded = load_rom_file(memory, "archive.zip");
            break;
        case SPLIT_SERIES: {
            // The split stays below the length, so the second part has at least one byte while the
            // first may be empty. With 1000 bytes and a first byte of 3 it falls at 768, leaving
            // 232.
            size_t first = length ? (static_cast<size_t>(payload[0]) << 8) % length : 0;
            write_bytes("series.1", payload, first);
            write_bytes("series.2", payload + first, length - first);
            loaded = load_rom_file(memory, "series.1");
            break;
        }
        case HEADER_FIELDS:
            write_header_image(payload, length);
            loaded = load_rom_file(memory, "header.sfc");
            break;
    }
    if (loaded) {
        write_bytes("image.srm", payload, length);
        load_battery_ram(memory, "image.srm");
        if (control & 0x80) deinterleave_rom();
    }
    return 0;
}
