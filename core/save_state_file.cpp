// The save-state file: header (magic, version, image CRC-32, whole-file
// CRC-32, the settings that shape the machine) and the sections; building,
// checking and applying a state, and the atomic slot file.
#include "core/save_state.h"
#include "core/save_state_sections.h"
#include "core/core_settings.h"
#include "core/data_file.h"
#include "core/memory_map.h"
#include <zlib.h>
#include <cstdio>
#include <cstring>

namespace {

// Builds, checks and applies the save-state file, using the section tables of the other modules.
// Saving reserves a header, lets each present section append its bytes and then fills in sizes,
// count and CRC. Loading goes through header checks, a walk that collects the sections, a check
// pass over every field, an apply pass and finally the rebuild steps; up to the apply pass a
// refusal leaves the machine as it was. The file functions at the end only move the bytes to and
// from disk.
constexpr uint8_t STATE_MAGIC[8] = {'K', 'E', 'S', 'T', 'R', 'E', 'L', 'S'};
// Layout by offset, numbers little-endian: 0 magic, 8 version, 12 image CRC, 16 file length, 20
// file CRC, 24 chip mask, 28 h_max, 32 PAL timing, 33 sound mode, 36 section count. The remaining
// bytes stay 0.
constexpr size_t HEADER_BYTES = 44;
// Four tag bytes and a four-byte size that does not count this head.
constexpr size_t SECTION_HEAD_BYTES = 8;
constexpr size_t CRC_FIELD = 20;
// More sections than any version writes means a damaged count.
constexpr uint32_t MAX_SECTIONS = 256;

struct SectionList {
    const StateSection* sections;
    int count;
};

// This order sets the order of sections in a new file and that of the rebuild steps.
const SectionList SECTION_LISTS[] = {
    {core_state_sections, core_state_section_count},
    {picture_state_sections, picture_state_section_count},
    {sound_state_sections, sound_state_section_count},
    {coproc_state_sections, coproc_state_section_count},
    {sa1_state_sections, sa1_state_section_count},
};

// There is no early stop, so a callback that wants one tests its own flag at the top, as those for
// error and missing do.
template <class F>
void for_each_section(F f) {
    for (const SectionList& list : SECTION_LISTS)
        for (int i = 0; i < list.count; ++i) f(list.sections[i]);
}

// The bit values are part of the format: a SuperFX with an S-RTC gives 1 + 32 = 33. The S-DD1 has
// a bit though it has no section among the coprocessor ones.
uint32_t chip_mask() {
    return (settings.has_superfx ? 1u : 0) | (settings.has_dsp1 ? 2u : 0) | (settings.has_sa1 ? 4u : 0) |
           (settings.has_c4 ? 8u : 0) | (settings.has_sdd1 ? 16u : 0) | (settings.has_srtc ? 32u : 0);
}

// Overwrites four bytes already in the vector, lowest first: 0x12345678 becomes 78 56 34 12.
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// CRC-32 of the file with its CRC field counted as zeros.
uint32_t file_crc(const uint8_t* data, size_t length) {
    static const uint8_t zeros[4] = {0, 0, 0, 0};
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, data, CRC_FIELD);
    crc = crc32(crc, zeros, 4);
    // Needs at least CRC_FIELD + 4 bytes; both callers make sure of a full header first.
    crc = crc32(crc, data + CRC_FIELD + 4, static_cast<uInt>(length - CRC_FIELD - 4));
    return static_cast<uint32_t>(crc);
}

bool refuse(char* message, size_t size, const char* why) {
    std::snprintf(message, size, "State not loaded: %s", why);
    return false;
}

// The payload points into the caller's data, so it is good only while that data lives.
struct FoundSection {
    const StateSection* section;
    const uint8_t* payload;
    uint32_t size;
};

}  // namespace

// The float travels as its raw bits, so the value comes back exactly, without rounding.
void StateIo::float_bits(float& v) {
    uint32_t bits = 0;
    if (writing()) std::memcpy(&bits, &v, 4);
    field(bits);
    if (!writing()) std::memcpy(&v, &bits, 4);
}

bool build_machine_state(std::vector<uint8_t>& out, char* message, size_t size) {
    if (!memory.rom_loaded) {
        std::snprintf(message, size, "State not saved: no game is running");
        return false;
    }
    out.assign(HEADER_BYTES, 0);
    std::memcpy(out.data(), STATE_MAGIC, 8);
    put32(out, 8, SAVE_STATE_VERSION);
    put32(out, 12, memory.image_crc32);
    put32(out, 24, chip_mask());
    put32(out, 28, settings.h_max);
    out[32] = settings.pal_timing;
    out[33] = settings.sound_mode;
    uint32_t count = 0;
    const char* error = nullptr;
    for_each_section([&](const StateSection& s) {
        if (!s.present() || error) return;
        // An index rather than a pointer, since the vector may move its bytes as the section
        // grows.
        const size_t head = out.size();
        out.insert(out.end(), s.tag, s.tag + 4);
        // Room for the size, which is known only after the visit.
        out.insert(out.end(), 4, 0);
        StateIo io{STATE_WRITE, &out, nullptr, 0, 0, nullptr};
        s.visit(io);
        error = io.error;
        put32(out, head + 4, static_cast<uint32_t>(out.size() - head - SECTION_HEAD_BYTES));
        count += 1;
    });
    if (error) {
        std::snprintf(message, size, "State not saved: %s", error);
        return false;
    }
    // Length and count must be in place before the CRC is taken, as it covers them.
    put32(out, 16, static_cast<uint32_t>(out.size()));
    put32(out, 36, count);
    put32(out, CRC_FIELD, file_crc(out.data(), out.size()));
    return true;
}

bool apply_machine_state(const uint8_t* data, size_t length, char* message, size_t size) {
    if (!memory.rom_loaded) return refuse(message, size, "no game is running");
    if (!data || length < HEADER_BYTES || std::memcmp(data, STATE_MAGIC, 8) != 0)
        return refuse(message, size, "not a state file");
    // The version comes before length and CRC, so a newer file is reported as such and not as
    // damaged.
    if (get32(data + 8) > SAVE_STATE_VERSION) return refuse(message, size, "made by a newer version");
    if (get32(data + 8) != SAVE_STATE_VERSION) return refuse(message, size, "unknown format version");
    if (get32(data + 16) != length) return refuse(message, size, "the file is cut off or too long");
    if (get32(data + CRC_FIELD) != file_crc(data, length)) return refuse(message, size, "the file is damaged");
    if (get32(data + 12) != memory.image_crc32) return refuse(message, size, "it belongs to another game");
    // The sound mode is stored but not compared here, so a difference in it does not refuse the
    // file.
    if (get32(data + 24) != chip_mask() || get32(data + 28) != settings.h_max || data[32] != settings.pal_timing)
        return refuse(message, size, "made with other machine settings");
    const uint32_t count = get32(data + 36);
    if (count > MAX_SECTIONS) return refuse(message, size, "too many sections");

    // Walk the sections: every size inside the file, each known tag once.
    FoundSection found[MAX_SECTIONS];
    int known = 0;
    size_t pos = HEADER_BYTES;
    for (uint32_t i = 0; i < count; ++i) {
        // pos never exceeds length, because each size is tested against what is left; the
        // subtraction cannot wrap.
        if (length - pos < SECTION_HEAD_BYTES) return refuse(message, size, "a section header is cut off");
        const uint32_t section_size = get32(data + pos + 4);
        if (section_size > length - pos - SECTION_HEAD_BYTES) return refuse(message, size, "a section runs past the end");
        const StateSection* match = nullptr;
        for_each_section([&](const StateSection& s) {
            if (std::memcmp(s.tag, data + pos, 4) == 0) match = &s;
        });
        if (match) {
            for (int k = 0; k < known; ++k)
                if (found[k].section == match) return refuse(message, size, "a section appears twice");
            if (!match->present()) return refuse(message, size, "it holds a chip this game lacks");
            // The array cannot overflow, as count was limited to its size above.
            found[known++] = {match, data + pos + SECTION_HEAD_BYTES, section_size};
        }
        // Unknown sections come from a later version of the same format: skipped.
        pos += SECTION_HEAD_BYTES + section_size;
    }
    if (pos != length) return refuse(message, size, "bytes follow the last section");
    const char* missing = nullptr;
    for_each_section([&](const StateSection& s) {
        if (!s.present() || missing) return;
        bool seen = false;
        for (int k = 0; k < known; ++k) seen = seen || found[k].section == &s;
        if (!seen) missing = s.tag;
    });
    if (missing) {
        char why[64];
        // The precision limits the print to the four tag bytes.
        std::snprintf(why, sizeof why, "section %.4s is missing", missing);
        return refuse(message, size, why);
    }

    // Every field checked before any record changes.
    for (int k = 0; k < known; ++k) {
        StateIo io{STATE_CHECK, nullptr, found[k].payload, found[k].size, 0, nullptr};
        found[k].section->visit(io);
        // Left-over bytes mean that the payload does not match this layout, even if each field
        // read was valid.
        if (!io.error && io.pos != io.size) io.fail("a section is longer than its records");
        if (io.error) {
            char why[96];
            std::snprintf(why, sizeof why, "%s (section %.4s)", io.error, found[k].section->tag);
            return refuse(message, size, why);
        }
    }
    for (int k = 0; k < known; ++k) {
        StateIo io{STATE_APPLY, nullptr, found[k].payload, found[k].size, 0, nullptr};
        found[k].section->visit(io);
    }
    // Only now, since a rebuild may draw on several sections, as the program pointer does on
    // registers and maps.
    for_each_section([](const StateSection& s) {
        if (s.present() && s.rebuild) s.rebuild();
    });
    std::snprintf(message, size, "State loaded");
    return true;
}

bool save_machine_state(const char* path, char* message, size_t size) {
    std::vector<uint8_t> bytes;
    if (!build_machine_state(bytes, message, size)) return false;
    if (!path || !write_data_file(path, bytes.data(), bytes.size())) {
        std::snprintf(message, size, "State not saved: the file could not be written");
        return false;
    }
    std::snprintf(message, size, "State saved");
    return true;
}

bool load_machine_state(const char* path, char* message, size_t size) {
    // The starting value also serves a null path, which is then reported as no such file.
    DataFileStatus status = DATA_FILE_MISSING;
    std::FILE* f = path ? open_data_file(path, &status) : nullptr;
    if (!f) return refuse(message, size, status == DATA_FILE_NOT_REGULAR ? "not a regular file" : "no such file");
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    bool too_large = false, read_error = false;
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (n == 0) break;
        // Tested before the bytes are added, so the vector never grows past the limit.
        if (bytes.size() + n > SAVE_STATE_MAX_BYTES) {
            too_large = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before fclose.
    read_error = std::ferror(f) != 0;
    std::fclose(f);
    if (too_large) return refuse(message, size, "the file is too large");
    if (read_error) return refuse(message, size, "the file could not be read");
    return apply_machine_state(bytes.data(), bytes.size(), message, size);
}
