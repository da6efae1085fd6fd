// load_rom_file: reads the image, drops copier headers, applies the IPS
// patch, scores the two header positions, undoes interleaving and hands the
// image to the ROM initialisation; a failed load leaves no cartridge.
#include "core/rom_loader.h"
#include "core/cartridge_header.h"
#include "core/cartridge_layouts.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/frame_loop.h"
#include "core/frontend_hooks.h"
#include "core/game_quirks.h"
#include "core/ips_patch.h"
#include "core/rom_interleave.h"
#include "core/rom_pieces.h"
#include "core/rom_zip.h"
#include "core/data_file.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t LOROM_HEADER = 0x7FB0;
constexpr uint32_t HIROM_HEADER = 0xFFB0;

// Rates how much the bytes at base look like a cartridge header; the caller compares the two
// positions, so only the difference counts. Offsets are relative to $FFB0: 0x2C and 0x2E hold the
// complement and checksum, which add up to 0xFFFF in a consistent header, 0x25 the map mode and
// 0x27 the size code. The result can be negative, which the check after deinterleaving treats as
// no header.
int header_score(const MemoryMap& map, uint32_t base, bool hirom) {
    const uint8_t* h = map.rom + base;
    int score = 0;
    uint32_t complement = h[0x2C] | h[0x2D] << 8;
    uint32_t checksum = h[0x2E] | h[0x2F] << 8;
    if (complement + checksum == 0xFFFF) score += 2;
    if (h[0x2A] == 0x33) score += 2;
    if ((h[0x25] & 0xF) < 4) score += 2;
    if (hirom) {
        if (map.image_size > 0x300000) score += 4;
    } else if (map.image_size <= 0x1000000) {
        score += 2;
    }
    // This is the high byte of the reset vector at $FFFC. An address below $8000 lies outside the
    // ROM half of bank 0, so it costs the most.
    if ((h[0x4D] & 0x80) == 0) score -= 4;
    if (h[0x27] >= 13 && h[0x27] <= 37) score -= 1;
    for (int i = 0; i < 6; ++i) {
        if (h[i] < 0x20 || h[i] > 0x7E) {
            score -= 1;
            break;
        }
    }
    for (int i = 0x10; i <= 0x25; ++i) {
        if (h[i] < 0x20 || h[i] > 0x7E) {
            score -= 1;
            break;
        }
    }
    return score;
}

// Compares the last three letters without regard to case, since | 0x20 turns 'Z' into 'z'. No dot
// is required, so "gamezip" also counts.
bool ends_in_zip(const char* path) {
    size_t length = std::strlen(path);
    if (length < 3) return false;
    const char* tail = path + length - 3;
    return (tail[0] | 0x20) == 'z' && (tail[1] | 0x20) == 'i' && (tail[2] | 0x20) == 'p';
}

void copy_loaded_path(MemoryMap& map, const char* path) {
    std::strncpy(map.loaded_rom_path, path, sizeof map.loaded_rom_path - 1);
    // strncpy writes no terminator when it has to cut the path.
    map.loaded_rom_path[sizeof map.loaded_rom_path - 1] = 0;
}

struct PathParts {
    char drive[PATH_PART_SIZE];
    char directory[PATH_PART_SIZE];
    char name[PATH_PART_SIZE];
    char extension[PATH_PART_SIZE];
};

enum ReadStatus { READ_OK, READ_CANNOT_OPEN, READ_NOT_A_FILE };

// A plain image or split series; every read is bounded by the image buffer.
ReadStatus read_plain_series(MemoryMap& map, const char* path, PathParts& parts, int32_t* total, bool* oversized) {
    DataFileStatus opened;
    std::FILE* file = open_data_file(path, &opened);
    if (!file) return opened == DATA_FILE_NOT_REGULAR ? READ_NOT_A_FILE : READ_CANNOT_OPEN;
    copy_loaded_path(map, path);
    map.copier_header_count = 0;
    uint32_t used = 0;
    char piece_path[PATH_PART_SIZE];
    for (;;) {
        uint32_t room = ROM_READ_LIMIT - used;
        size_t n = std::fread(map.rom + used, 1, room, file);
        // A file that exactly fills the room is accepted; only one more readable byte marks it as
        // oversized.
        if (n == room && std::fgetc(file) != EOF) *oversized = true;
        std::fclose(file);
        // The next piece is read at the new end of used, directly behind the bytes kept from this
        // one, so a series forms one continuous image.
        used += static_cast<uint32_t>(drop_copier_header(map.rom + used, n, &map.copier_header_count));
        if (used > ROM_READ_LIMIT - 1 || *oversized) break;
        if (!next_plain_piece(parts.name, parts.extension)) break;
        make_path(piece_path, parts.drive, parts.directory, parts.name, parts.extension);
        file = open_data_file(piece_path);
        // A missing next piece is the normal end of a series, not an error: what was read so far
        // is the image.
        if (!file) break;
    }
    *total = static_cast<int32_t>(used);
    return READ_OK;
}

void report_headers(uint32_t count) {
    if (count == 0)
        port_message(3, 1, "No ROM file header found.");
    else if (count == 1)
        port_message(3, 1, "Found ROM file header (and ignored it).");
    else
        port_message(3, 1, "Found multiple ROM file headers (and ignored them).");
}

// One 5 MB dump stores its last megabyte first.
void fix_daikaijyu_order(MemoryMap& map) {
    uint8_t* rom = map.rom;
    if (map.image_size != 0x500000) return;
    if (std::memcmp(rom + 0x40FFC0, "DAIKAIJYUMONOGATARI2", 20) != 0) return;
    if (std::memcmp(rom + 0x40FFB0, "18AE6J", 6) != 0) return;
    if (std::memcmp(rom + 0x40FFB0, rom + 0xFFB0, 48) == 0) return;
    // Moving all 5 MB up by 1 MB just fits the 6 MB buffer and puts the last megabyte at 0x500000,
    // from where it is copied to the front. The header found at 0x40FFC0 thus ends up at 0xFFC0.
    // The regions overlap, so this has to be memmove.
    std::memmove(rom + 0x100000, rom, 0x500000);
    std::memcpy(rom, rom + 0x500000, 0x100000);
}

// Separates the alternating 32 KB blocks of a 1 MB image: odd blocks form the lower half and even
// blocks the upper, so old block 1 becomes block 0 and old block 0 becomes block 16. The title at
// 0xFFC0 moves to 0x7FC0, the LoROM position. The second megabyte serves as the working copy and
// is zeroed afterwards together with the rest of the buffer.
void undo_wrestlemania_order(MemoryMap& map) {
    uint8_t* rom = map.rom;
    std::memcpy(rom + 0x100000, rom, 0x100000);
    const uint8_t* copy = rom + 0x100000;
    for (uint32_t i = 0; i < 16; ++i) {
        std::memcpy(rom + i * 0x8000, copy + 0x8000 + i * 0x10000, 0x8000);
        std::memcpy(rom + 0x80000 + i * 0x8000, copy + i * 0x10000, 0x8000);
    }
    std::memset(rom + 0x100000, 0, MAX_ROM_SIZE - 0x100000);
}

void set_layout(MemoryMap& map, bool hirom) {
    map.hirom = hirom ? 1 : 0;
    map.lorom = hirom ? 0 : 1;
}

// Runs before anything can fail, so quirks and expansion RAM contents of the previous game never
// carry over into the next one.
void reset_per_load_state(MemoryMap& map) {
    std::memset(&game_quirks, 0, sizeof game_quirks);
    game_quirks.sram_fill = DEFAULT_SRAM_FILL;
    std::memset(expansion_ram.bytes, 0, sizeof expansion_ram.bytes);
    cpu.interleave_tried = 0;
    map.rom_loaded = 0;
}

// The common exit for failures: a null message unloads without reporting anything, and the 0 is
// what load_rom_file returns.
int fail_load(MemoryMap& map, const char* message) {
    if (message) port_message(3, 4, message);
    unload_cartridge(map);
    return 0;
}

}  // namespace

// With shifted set, the header is looked for one copier header further on, where it lies if such a
// header is still in front of the image.
int lorom_header_score_offset(const MemoryMap& map, int shifted) {
    return header_score(map, LOROM_HEADER + (shifted ? COPIER_HEADER_SIZE : 0), false);
}
int hirom_header_score_offset(const MemoryMap& map, int shifted) {
    return header_score(map, HIROM_HEADER + (shifted ? COPIER_HEADER_SIZE : 0), true);
}
int lorom_header_score(const MemoryMap& map) { return lorom_header_score_offset(map, 0); }
int hirom_header_score(const MemoryMap& map) { return hirom_header_score_offset(map, 0); }

// Leaves the buffers allocated but points every block at open bus, so the processor can't reach
// the old image. Clearing sram_mask, the sizes and the chip flags keeps later code from acting on
// the old cartridge.
void unload_cartridge(MemoryMap& map) {
    map.rom_loaded = 0;
    map.loaded_rom_path[0] = 0;
    map.image_size = 0;
    map.image_crc32 = 0;
    map.rom_title[0] = 0;
    map.sram_size_code = 0;
    cpu.sram_mask = 0;
    settings.has_superfx = settings.has_sa1 = settings.has_c4 = settings.has_sdd1 = settings.has_srtc = 0;
    settings.has_dsp1 = 0;
    for (uint32_t b = 0; b < NUM_BLOCKS; ++b) {
        map.read_map[b] = map.write_map[b] = map_code(MAP_NONE);
        map.block_speed[b] = SPEED_SLOW;
        map.block_is_ram[b] = map.block_is_rom[b] = 0;
    }
}

// Makes at most two passes. The second happens only when a converted image fails its check, and it
// starts again from the file.
int load_rom_file(MemoryMap& map, const char* path) {
    reset_per_load_state(map);
    int attempts = 2;
    int interleave_kind = 0;
    map.image_size = 0;
    if (!map.initialised) return fail_load(map, "Memory is not set up; the ROM image cannot be loaded.");
    // Checked before split_path, because each path part has a fixed buffer of this size.
    if (std::strlen(path) >= PATH_PART_SIZE) return fail_load(map, "ROM image path is too long.");

    for (;;) {
        PathParts parts;
        char rebuilt[PATH_PART_SIZE];
        split_path(path, parts.drive, parts.directory, parts.name, parts.extension);
        make_path(rebuilt, parts.drive, parts.directory, parts.name, parts.extension);
        int32_t total = 0;
        bool oversized = false;
        if (ends_in_zip(rebuilt)) {
            if (!load_rom_zip(map, rebuilt, &total, &map.copier_header_count, &oversized)) return fail_load(map, nullptr);
            copy_loaded_path(map, rebuilt);
        } else {
            ReadStatus status = read_plain_series(map, rebuilt, parts, &total, &oversized);
            if (status == READ_CANNOT_OPEN) return fail_load(map, "ROM image cannot be opened.");
            if (status == READ_NOT_A_FILE) return fail_load(map, "ROM image is not a regular file.");
        }
        if (oversized) port_message(3, 4, "ROM image is larger than 6 MB; the rest was ignored.");
        report_headers(map.copier_header_count);

        // Clear what the previous image left behind before anything reads it.
        std::memset(map.rom + total, 0, ROM_READ_LIMIT - static_cast<uint32_t>(total));
        // The patch comes after the clearing, so a record that extends the image leaves zeros in
        // any gap, and it may raise or lower total. The second argument shifts its offsets when a
        // copier header was dropped.
        apply_ips_patch(map, map.copier_header_count != 0, &total);

        int hi = hirom_header_score(map);
        int lo = lorom_header_score(map);
        // Looks for a copier header that was not recognised while reading: if the better position
        // scores higher still when shifted, the first bytes are removed. The size test keeps total
        // from going negative.
        if (map.copier_header_count == 0 && total >= static_cast<int32_t>(COPIER_HEADER_SIZE) &&
            ((hi > lo && hirom_header_score_offset(map, 1) > hi) ||
             (hi <= lo && lorom_header_score_offset(map, 1) > lo))) {
            std::memmove(map.rom, map.rom + COPIER_HEADER_SIZE, static_cast<uint32_t>(total) - COPIER_HEADER_SIZE);
            total -= COPIER_HEADER_SIZE;
            port_message(3, 20, "Try specifying the -nhd command line option if the game doesn't work\n");
        }

        // Rounds down to whole 8 KB units: 0x80200 bytes give 0x80000, and anything under 0x2000
        // gives 0. The cut tail is zeroed next.
        map.image_size = static_cast<uint32_t>(total) & ~0x1FFFu;
        std::memset(map.rom + map.image_size, 0, MAX_ROM_SIZE - map.image_size);
        // Sizes and layouts divide by the image size: an empty image is no cartridge.
        if (map.image_size == 0) return fail_load(map, "ROM image is too small to be a cartridge.");

        fix_daikaijyu_order(map);

        // An image is a candidate when its map mode contradicts the place where the header was
        // found. Here the header sits at the HiROM position, but mode $20 or $23 names a LoROM
        // type; the mask ignores the speed bit, so $30 counts as well.
        bool candidate = false;
        if (hi > lo) {
            set_layout(map, true);
            uint8_t mode = map.rom[0xFFD5];
            candidate = (mode & 0xE0) == 0x20 && ((mode & 0xF) == 0 || (mode & 0xF) == 3);
        } else {
            set_layout(map, false);
            uint8_t mode = map.rom[0x7FD5];
            // The reverse case: a header at the LoROM position with HiROM mode $21 or $31. Mode
            // $25 or $35 selects the 6 MB order instead of the half swap.
            if ((mode & 0xE0) == 0x20) {
                if ((mode & 0xF) == 1) {
                    candidate = std::memcmp(map.rom + 0x7FC0, "TREASURE HUNTER G", 17) != 0;
                } else if ((mode & 0xF) == 5) {
                    candidate = true;
                    interleave_kind = 1;
                }
            }
        }

        if (!settings.force_pal && !settings.force_not_interleaved) {
            const uint8_t* title = map.rom + 0x7FC0;
            if (std::memcmp(title, "YUYU NO QUIZ DE GO!GO!", 22) == 0 ||
                std::memcmp(title, "SP MOMOTAROU DENTETSU2", 22) == 0) {
                set_layout(map, false);
                break;
            }
            if (map.image_size == 0x100000 && std::memcmp(map.rom + 0xFFC0, "WWF SUPER WRESTLEMANIA", 22) == 0) {
                undo_wrestlemania_order(map);
                set_layout(map, false);
            }
        }
        if (settings.force_not_interleaved || !candidate) break;

        cpu.interleave_tried = 1;
        port_message(3, 3, "ROM image is in interleaved format - converting...");
        uint32_t table[MAX_INTERLEAVE_BLOCKS];
        uint32_t count;
        if (interleave_kind == 1) {
            count = six_megabyte_table(table);
            set_layout(map, true);
        } else {
            // The header's position showed the wrong layout, so the flags trade places before the
            // blocks are moved.
            uint8_t was_hirom = map.hirom;
            map.hirom = map.lorom;
            map.lorom = was_hirom;
            count = half_swap_table(map.image_size, table);
        }
        permute_rom_blocks(map.rom, table, count);

        hi = hirom_header_score(map);
        lo = lorom_header_score(map);
        // After conversion the header must win at the position of the new layout with a score that
        // isn't negative. A tie counts as LoROM, just as in the first choice.
        bool wrong = map.hirom ? (hi <= lo || hi < 0 || map.lorom) : (map.lorom && (hi > lo || lo < 0));
        if (!wrong || attempts == 1) break;
        port_message(3, 2, "ROM lied about its type! Trying again.");
        // Makes the next pass stop before converting. It has to read the file again because the
        // blocks in memory have already been moved.
        settings.force_not_interleaved = 1;
        attempts = 1;
    }

    free_sdd1_packs(map);
    // Only a LoROM S-DD1 image looks for packs; every other image decodes by itself.
    settings.sdd1_builtin_decoder = 1;
    init_rom(map, interleave_kind);
    map.rom_loaded = 1;
    // The reset comes last: it takes the start address from the read map and uses the chip flags
    // to decide which coprocessors to reset.
    reset_machine();
    return 1;
}

// Reorders the image already in memory, then initialises and resets as after a load. The bit swap
// is its own inverse, so applying the permutation twice restores the block order. Its count is at
// most 128, which fits the table.
void deinterleave_rom() {
    if (!memory.rom_loaded) return;
    port_message(3, 3, "ROM image is in interleaved format - converting...");
    uint32_t table[MAX_INTERLEAVE_BLOCKS];
    uint32_t count = bit_swap_table(memory.image_size, table);
    permute_rom_blocks(memory.rom, table, count);
    init_rom(memory, 0);
    reset_machine();
}
