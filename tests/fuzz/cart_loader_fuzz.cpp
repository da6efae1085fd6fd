// libFuzzer entry over the cartridge loader: plain images, IPS patches, zip
// archives, split series and battery-RAM files made from the fuzzer's bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "core/battery_ram.h"
#include "core/bus.h"
#include "core/core_settings.h"
#include "core/memory_map.h"
#include "core/rom_loader.h"
#include "tools/headless_platform.h"

namespace {

void write_bytes(const char* path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// A 64 KB LoROM-looking image for the patch inputs, with an optional copier header.
void write_base_image(bool copier_header) {
    const size_t header = copier_header ? 512 : 0;
    std::FILE* file = std::fopen("patched.sfc", "wb");
    if (!file) return;
    for (size_t i = 0; i < header + 0x10000; ++i) std::fputc(static_cast<int>((i * 13) & 0xFF), file);
    std::fclose(file);
}

// An image of 64 KB to 1 MB whose two header areas come from the input, so
// that header decoding, layouts and per-game settings are reached quickly.
void write_header_image(const uint8_t* payload, size_t length) {
    const size_t size = ((length ? payload[0] & 15 : 0) + 1) * 0x10000;
    std::FILE* file = std::fopen("header.sfc", "wb");
    if (!file) return;
    for (size_t i = 0; i < size; ++i) {
        int byte = static_cast<int>((i * 7) & 0xFF);
        size_t in_area = i >= 0x7FB0 && i < 0x8000 ? i - 0x7FB0 + 1 : (i >= 0xFFB0 && i < 0x10000 ? i - 0xFFB0 + 81 : 0);
        if (in_area && in_area < length) byte = payload[in_area];
        std::fputc(byte, file);
    }
    std::fclose(file);
}

// An S-DD1 image without its graphics packs waits for a key press: press
// and release a key on alternate polls so that such waits end.
void press_keys_on_alternate_polls() { headless.key_mask = (headless.menu_polls & 1) ? 0x200000 : 0; }

enum InputKind : uint8_t { PLAIN_IMAGE, IPS_PATCH, ZIP_ARCHIVE, SPLIT_SERIES, HEADER_FIELDS };

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    mkdir("fuzz_scratch", 0755);
    if (chdir("fuzz_scratch") != 0) return 0;
    init_memory(memory);
    headless.menu_poll_hook = press_keys_on_alternate_polls;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    set_core_defaults();
    const uint8_t control = data[0];
    const uint8_t* payload = data + 1;
    const size_t length = size - 1;
    int loaded = 0;
    switch (static_cast<InputKind>((control & 7) % 5)) {
        case PLAIN_IMAGE:
            write_bytes("image.sfc", payload, length);
            loaded = load_rom_file(memory, "image.sfc");
            break;
        case IPS_PATCH: {
            write_base_image(control & 0x40);
            std::FILE* patch = std::fopen("patched.ips", "wb");
            if (!patch) return 0;
            std::fwrite("PATCH", 1, 5, patch);
            std::fwrite(payload, 1, length, patch);
            std::fclose(patch);
            loaded = load_rom_file(memory, "patched.sfc");
            std::remove("patched.ips");
            break;
        }
        case ZIP_ARCHIVE:
            write_bytes("archive.zip", payload, length);
            loaded = load_rom_file(memory, "archive.zip");
            break;
        case SPLIT_SERIES: {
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
