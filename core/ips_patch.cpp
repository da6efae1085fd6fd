// IPS patches: "PATCH", records of big-endian offset and size (or runs),
// "EOF" and an optional truncation length; every write stays in the image.
#include "core/ips_patch.h"
#include "core/data_file.h"
#include "core/frontend_hooks.h"
#include <cstring>

namespace {

// Reads a big-endian number of `count` bytes; false at end of file.
bool read_number(std::FILE* file, int count, int32_t* value) {
    int32_t result = 0;
    for (int i = 0; i < count; ++i) {
        int c = std::fgetc(file);
        if (c == EOF) return false;
        result = (result << 8) | c;
    }
    *value = result;
    return true;
}

constexpr int32_t IPS_LIMIT = static_cast<int32_t>(MAX_ROM_SIZE);
constexpr int32_t EOF_TAG = 0x454F46;

}  // namespace

void apply_ips_stream(MemoryMap& map, int header_dropped, int32_t* total, std::FILE* patch) {
    const int32_t shift = header_dropped ? 512 : 0;
    char magic[5];
    if (std::fread(magic, 1, 5, patch) != 5 || std::memcmp(magic, "PATCH", 5) != 0) return;
    for (;;) {
        int32_t offset;
        if (!read_number(patch, 3, &offset)) return;
        if (offset == EOF_TAG) break;
        offset -= shift;
        int32_t size;
        if (!read_number(patch, 2, &size)) return;
        int32_t end;
        if (size > 0) {
            if (offset + size > IPS_LIMIT) return;
            // A record made for the copier header (offset below 0) only writes
            // its part inside the image.
            for (int32_t i = 0; i < size; ++i) {
                int c = std::fgetc(patch);
                if (c == EOF) return;
                if (offset + i >= 0) map.rom[offset + i] = static_cast<uint8_t>(c);
            }
            end = offset + size;
        } else {
            int32_t length;
            int32_t value;
            if (!read_number(patch, 2, &length) || !read_number(patch, 1, &value)) return;
            if (offset + length > IPS_LIMIT) return;
            for (int32_t i = offset < 0 ? -offset : 0; i < length; ++i) map.rom[offset + i] = static_cast<uint8_t>(value);
            end = offset + length;
        }
        if (*total < end) *total = end;
    }
    int32_t length;
    if (!read_number(patch, 3, &length)) return;
    length -= shift;
    // A length inside the copier header would leave less than nothing.
    if (length >= 0 && length < *total) *total = length;
}

void apply_ips_patch(MemoryMap& map, int header_dropped, int32_t* total) {
    std::FILE* patch = open_data_file(make_rom_filename(".ips"));
    if (!patch) return;
    apply_ips_stream(map, header_dropped, total, patch);
    std::fclose(patch);
}
