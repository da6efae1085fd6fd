// Shared set-up of the fuzz targets: output to /dev/null, a scratch folder of
// the target's own (targets run side by side), the memory map, and files
// written from the fuzzer's bytes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "core/bus.h"
#include "core/memory_map.h"
#include "tools/headless_platform.h"

inline void enter_fuzz_scratch(const char* name) {
    if (!std::freopen("/dev/null", "w", stdout)) return;
    char folder[256];
    std::snprintf(folder, sizeof folder, "scratch_%s", name);
    mkdir(folder, 0755);
    if (chdir(folder) != 0) return;
    init_memory(memory);
}

// An S-DD1 image without its graphics packs waits for a key press: press
// and release a key on alternate polls so that such waits end.
inline void press_keys_on_alternate_polls() { headless.key_mask = (headless.menu_polls & 1) ? 0x200000 : 0; }

inline void write_fuzz_file(const char* path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// The input cut at its first zero byte: the text before it and the rest.
struct FuzzSplit {
    const uint8_t* first;
    size_t first_size;
    const uint8_t* rest;
    size_t rest_size;
};

inline FuzzSplit split_at_zero(const uint8_t* data, size_t size) {
    const void* zero = size ? std::memchr(data, 0, size) : nullptr;
    if (!zero) return {data, size, data + size, 0};
    const size_t at = static_cast<size_t>(static_cast<const uint8_t*>(zero) - data);
    return {data, at, data + at + 1, size - at - 1};
}
