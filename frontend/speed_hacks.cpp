// The speed-hack list: find the line keyed by the image's CRC-32 and write its
// WDM items (offset=42 or offset=42nn) into the image.
#include "frontend/speed_hacks.h"
#include "core/core_settings.h"
#include "core/memory_map.h"
#include "frontend/frontend_state.h"
#include "frontend/loading_screen.h"
#include "frontend/path_text.h"
#include "frontend/whole_file.h"
#include <cstdlib>
#include <unistd.h>

constexpr uint8_t WDM_OPCODE = 0x42;
constexpr size_t ITEM_TEXT_SIZE = 256;

static int hex_digit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One "%X" conversion: blanks, an optional sign and "0x", then hex digits.
// Values beyond 32 bits are refused rather than taken in part.
static bool parse_hex(const uint8_t*& p, const uint8_t* end, uint32_t& value) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f')) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_digit(p[2]) >= 0) p += 2;
    uint64_t v = 0;
    const uint8_t* start = p;
    for (; p < end && hex_digit(*p) >= 0; ++p) {
        v = v << 4 | static_cast<uint64_t>(hex_digit(*p));
        if (v > 0xFFFFFFFFu) return false;
    }
    if (p == start) return false;
    value = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    return true;
}

// "%X=%X": false for an item that does not hold both numbers.
static bool parse_item(const uint8_t* p, const uint8_t* end, uint32_t& offset, uint32_t& value) {
    if (!parse_hex(p, end, offset)) return false;
    if (p >= end || *p != '=') return false;
    ++p;
    return parse_hex(p, end, value);
}

static void apply_item(uint32_t offset, uint32_t value, uint8_t* image, size_t size) {
    // Offsets beyond the image are never written.
    if (value == WDM_OPCODE) {
        if (offset < size) image[offset] = WDM_OPCODE;
    } else if ((value >> 8 & 0xFF) == WDM_OPCODE) {
        if (offset < size && size - offset >= 2) {
            image[offset] = WDM_OPCODE;
            image[offset + 1] = static_cast<uint8_t>(value & 0xFF);
        }
    }
}

static uint32_t line_key(const uint8_t* p, const uint8_t* end) {
    uint32_t key = 0;
    for (; p < end; ++p) {
        int d = hex_digit(*p);
        if (d >= 0) key = key << 4 | static_cast<uint32_t>(d);
    }
    return key;
}

// The position of the matching line's '|', or length when none matches.
static size_t find_line(const uint8_t* text, size_t length, uint32_t crc32) {
    size_t p = 0;
    while (p < length) {
        size_t bar = p;
        while (bar < length && text[bar] != '|') ++bar;
        if (bar >= length) return length;
        if (line_key(text + p, text + bar) == crc32) return bar;
        size_t newline = bar + 1;
        while (newline < length && text[newline] != '\n') ++newline;
        if (newline >= length) return length;
        p = newline + 1;
    }
    return length;
}

int apply_speed_hack_text(const uint8_t* text, size_t length, uint32_t crc32, uint8_t* image, size_t size) {
    size_t q = find_line(text, length, crc32);
    if (q >= length) return 0;
    show_loading_text("Loading speed hacks...");
    if (frontend.speed_hack_pause_ms) usleep(frontend.speed_hack_pause_ms * 1000u);
    for (;;) {
        q += 1;
        if (q >= length) return 0;
        size_t start = q;
        while (q < length && text[q] != ',' && text[q] != '\r') {
            if (text[q] == '|') start = q + 1;
            ++q;
        }
        if (q >= length) return 0;
        uint32_t offset = 0, value = 0;
        // Items longer than the item buffer of the file format are ignored.
        if (q - start < ITEM_TEXT_SIZE && parse_item(text + start, text + q, offset, value))
            apply_item(offset, value, image, size);
        if (text[q] == '\r') return 1;
    }
}

int load_speed_hacks(uint32_t crc32) {
    // The SA-1 runs code from the same image and its WDM takes no parameter
    // byte: a patch could land in its code, so SA-1 images are left alone.
    if (settings.has_sa1) return 0;
    char path[FILE_PATH_SIZE];
    if (!format_path(path, sizeof path, "%s/hackbase.dat", home_dir)) return 0;
    uint8_t* text = nullptr;
    size_t length = 0;
    if (read_whole_file(path, &text, &length) != WholeFile::READ) return 0;
    size_t size = memory.image_size && memory.image_size < MAX_ROM_SIZE ? memory.image_size : MAX_ROM_SIZE;
    int result = memory.rom ? apply_speed_hack_text(text, length, crc32, memory.rom, size) : 0;
    std::free(text);
    return result;
}
