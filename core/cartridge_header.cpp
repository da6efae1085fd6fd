// init_rom: decodes the header, recognises the coprocessors, picks and builds
// the memory layout, sums the image and prints the cartridge's information line.
#include "core/cartridge_header.h"
#include "core/cartridge_layouts.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/frontend_hooks.h"
#include "core/game_settings.h"
#include "coproc/coproc.h"
#include "sound/sound_unit.h"
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

const char* const ROM_TYPE_NAMES[19] = {
    "ROM",      "ROM+RAM",  "ROM+RAM+BAT", "DSP1",     "SuperFX",  "OBC1",     "SA-1",
    "S-DD1",    "S-RTC",    "CoPro#6",     "CoPro#7",  "CoPro#8",  "CoPro#9",  "CoPro#10",
    "CoPro#11", "CoPro#12", "CoPro#13",    "CoPro#14", "CoPro-Custom"};

bool starts_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Compares exactly the prefix length and does not stop at a zero byte, which suits the raw header,
// where the title has no terminator.
bool bytes_start_with(const uint8_t* bytes, const char* prefix) {
    return std::memcmp(bytes, prefix, std::strlen(prefix)) == 0;
}

void decode_header(MemoryMap& map, const uint8_t* header) {
    std::memcpy(map.maker_code, header, 2);
    map.maker_code[2] = 0;
    std::memcpy(map.game_code, header + 2, 4);
    map.game_code[4] = 0;
    // The limit of 22 takes in offsets 0x10 to 0x25, one more than the title proper, so a title
    // without a zero byte ends in the map-mode byte that trim_title later drops.
    size_t length = 0;
    while (length < 22 && header[0x10 + length]) {
        map.rom_title[length] = static_cast<char>(header[0x10 + length]);
        ++length;
    }
    map.rom_title[length] = 0;
    map.map_mode = header[0x25];
    map.cartridge_type = header[0x26];
    map.rom_size_code = header[0x27];
    map.sram_size_code = header[0x28];
    // Low byte first: 0x34 followed by 0x12 gives 0x1234.
    map.header_complement = header[0x2C] | header[0x2D] << 8;
    map.header_checksum = header[0x2E] | header[0x2F] << 8;
}

// Drop the last character (the map-mode byte of a full title) and the spaces before it.
void trim_title(char* title) {
    size_t length = std::strlen(title);
    // An empty title must leave here, because decrementing an unsigned zero would wrap.
    if (length == 0) return;
    --length;
    while (length > 0 && title[length - 1] == ' ') --length;
    title[length] = 0;
}

void replace_unprintable(char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (c < 0x20 || c > 0x7E) text[i] = '?';
    }
}

// Only sets flags, so init_rom clears them first. Type 0x03 sets has_dsp1, 0x02 sets nothing, and
// 0x43 sets has_sdd1. The SA-1 is left to choose_layout, because it also depends on the map mode.
void detect_coprocessors(MemoryMap& map) {
    uint8_t low = map.cartridge_type & 0xF;
    uint8_t high = map.cartridge_type >> 4;
    if (map.hirom) {
        if (low > 2 && high == 0) settings.has_dsp1 = 1;
        if (high == 4) settings.has_sdd1 = 1;
        // HiROM images stop here and never reach the SuperFX and C4 tests.
        return;
    }
    if (high == 1) {
        settings.has_superfx = 1;
    } else if (low > 2 && high == 0) {
        settings.has_dsp1 = 1;
    } else if (high == 4) {
        settings.has_sdd1 = 1;
        load_sdd1_packs();
    }
    if (high == 0xF && (starts_with(map.rom_title, "MEGAMAN X") || starts_with(map.rom_title, "ROCKMAN X")))
        settings.has_c4 = 1;
}

void choose_layout(MemoryMap& map, int interleave_kind, const uint8_t* header) {
    // Bit 4 is ignored, so 0x30 selects the same layout as 0x20, and 0x35 the same as 0x25.
    uint8_t mode = map.map_mode & ~0x10;
    const uint8_t* title = header + 0x10;
    if (map.hirom) {
        if (mode == 0x25)
            map_extended_hirom(map, interleave_kind);
        else if (mode == 0x22 && !starts_with(map.rom_title, "Super Street Fighter"))
            map_mode_22(map);
        else
            map_hirom(map);
        return;
    }
    uint8_t low = map.cartridge_type & 0xF;
    uint8_t high = map.cartridge_type >> 4;
    // The order of the tests decides: SuperFX wins over any map mode, and the title matches come
    // before mode 0x22 and the LoROM fallback. has_dsp1 and has_c4 must be final by the time
    // map_lorom runs, since it reads both.
    if (settings.has_superfx) {
        map_superfx(map);
        settings.has_dsp1 = settings.has_sa1 = settings.has_c4 = settings.has_sdd1 = 0;
    } else if (mode == 0x23 && low > 3 && high == 3) {
        settings.has_sa1 = 1;
        settings.has_dsp1 = settings.has_c4 = settings.has_sdd1 = 0;
        map_sa1(map);
    } else if (mode == 0x25) {
        map_extended_hirom(map, interleave_kind);
    } else if (bytes_start_with(title, "SOUND NOVEL-TCOOL") || bytes_start_with(title, "DERBY STALLION 96")) {
        map_sram_pack_a(map);
        settings.has_dsp1 = 0;
    } else if (bytes_start_with(title, "THOROUGHBRED BREEDER3") || bytes_start_with(title, "RPG-TCOOL 2")) {
        map_sram_pack_b(map);
        settings.has_dsp1 = 0;
    } else if (bytes_start_with(title, "DEZAEMON  ")) {
        map_sram_pack_c(map);
        settings.has_dsp1 = 0;
    } else if (bytes_start_with(title, "ADD-ON BASE CASSETE")) {
        settings.has_dsp1 = 0;
        map_addon(map);
        // Replaces the header's code; 3 stands for 1024 << 3 = 8 KB when init_rom works out the
        // mask.
        map.sram_size_code = 3;
    } else if (mode == 0x22 && !starts_with(map.rom_title, "Super Street Fighter")) {
        map_mode_22(map);
    } else {
        map_lorom(map);
    }
}

uint32_t sum_bytes(const uint8_t* bytes, uint32_t count) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) sum += bytes[i];
    return sum;
}

}  // namespace

uint32_t battery_ram_size(uint8_t sram_size_code) {
    // Code 0 means no battery RAM; the shift below would turn it into 1 KB.
    if (sram_size_code == 0) return 0;
    // Codes of 7 and above would exceed the buffer (and overflow from 22 on).
    if (sram_size_code >= 7) return SRAM_BUFFER_SIZE;
    // Code 1 gives 2 KB and code 6 gives 64 KB.
    return 1024u << sram_size_code;
}

// Splits the size into the largest power of two p and the rest r, then counts the rest as often as
// it fits into p. An image of 3 MB has p = 2 MB and r = 1 MB, so the rest counts twice. The
// division drops fractions: at 3.5 MB the rest of 1.5 MB counts once.
uint32_t compute_image_checksum(const MemoryMap& map) {
    uint32_t size = map.image_size;
    uint32_t p = 1;
    while (p * 2 <= size && p * 2 != 0) p *= 2;
    if (size == 0) return 0;
    uint32_t s1 = sum_bytes(map.rom, p);
    uint32_t r = size - p;
    if (r == 0) return s1 & 0xFFFF;
    uint32_t s2 = sum_bytes(map.rom + p, r);
    // A 5 MB HiROM image matching both the game code and these header bytes adds its last 1 MB
    // once, where p / r would count it four times.
    const uint8_t special_map[7] = {0x3A, 0xF9, 0x0D, 0x03, 0x00, 0x33, 0x00};
    if (size == 0x500000 && map.hirom && std::memcmp(map.rom + 0xFFB0, "18AZ", 4) == 0 &&
        std::memcmp(map.rom + 0xFFD5, special_map, 7) == 0)
        return (s1 + s2) & 0xFFFF;
    // The product may wrap at 32 bits without harm, as the low 16 bits stay correct.
    return (s1 + s2 * (p / r)) & 0xFFFF;
}

void format_cartridge_info(const MemoryMap& map, uint32_t image_checksum, char* out, size_t size) {
    bool checksum_ok = map.header_checksum == image_checksum &&
                       map.header_checksum + map.header_complement == 0xFFFF;
    char rom_size[16];
    // Codes below 7 wrap to 249 or more and so print as corrupt; code 0x0A gives shift 3, or
    // 8Mbits.
    uint8_t size_shift = static_cast<uint8_t>(map.rom_size_code - 7);
    if (size_shift <= 23)
        std::snprintf(rom_size, sizeof rom_size, "%dMbits", 1 << size_shift);
    else
        std::snprintf(rom_size, sizeof rom_size, "Corrupt");
    char type[40];
    // Above 2 the low nibble repeats the first three names and the high nibble picks the chip name
    // from entry 3 on: type 0x15 prints ROM+RAM+BAT+SuperFX. The table's 19 entries cover all 16
    // high nibbles.
    uint8_t low = map.cartridge_type & 0xF;
    uint8_t high = map.cartridge_type >> 4;
    if (map.cartridge_type == 0)
        std::snprintf(type, sizeof type, "ROM only");
    else if (low > 2)
        std::snprintf(type, sizeof type, "%s+%s", ROM_TYPE_NAMES[low % 3], ROM_TYPE_NAMES[3 + high]);
    else
        std::snprintf(type, sizeof type, "%s", ROM_TYPE_NAMES[low % 3]);
    char sram[16];
    // Code 16, which init_rom stores for SuperFX cartridges, is the highest one accepted. A mask
    // of 0x1FFF prints 8Kb, and a mask of 0 prints 0Kb.
    if (map.sram_size_code > 16)
        std::snprintf(sram, sizeof sram, "Corrupt");
    else
        std::snprintf(sram, sizeof sram, "%dKb", static_cast<int>((cpu.sram_mask + 1) >> 10));
    std::snprintf(out, size,
                  "\"%s\" [%s] %s, %s, Type: %s, Mode: %02x, TV: %s, S-RAM: %s, ROMId: %s Company: %2.2s",
                  map.rom_title, checksum_ok ? "checksum ok" : "bad checksum", map.hirom ? "HiROM" : "LoROM",
                  rom_size, type, map.map_mode & 0xEF, settings.pal_timing ? "PAL" : "NTSC", sram, map.game_code,
                  map.maker_code);
}

void init_rom(MemoryMap& map, int interleave_kind) {
    fx_setup.rom_banks = map.image_size >> 15;
    // The flags may still hold the previous cartridge's chips, and detection never clears one it
    // does not find.
    settings.has_superfx = settings.has_sa1 = settings.has_c4 = settings.has_sdd1 = settings.has_srtc = 0;
    settings.has_dsp1 = 0;
    std::memset(map.block_is_ram, 0, sizeof map.block_is_ram);
    std::memset(map.block_is_rom, 0, sizeof map.block_is_rom);
    sram_image = map.sram;
    std::memset(map.game_code, 0, sizeof map.game_code);
    std::memset(map.maker_code, 0, sizeof map.maker_code);

    const uint8_t* header = map.rom + (map.hirom ? 0xFFB0 : 0x7FB0);
    decode_header(map, header);
    detect_coprocessors(map);
    choose_layout(map, interleave_kind, header);

    // Summed before the per-game patches change any image byte.
    const uint32_t image_checksum = compute_image_checksum(map);
    // Regions 0 and 1 run as NTSC and higher ones as PAL unless a setting forces the choice;
    // force_ntsc wins if both are set.
    uint32_t region = header[0x29];
    map.image_crc32 = map.image_size ? static_cast<uint32_t>(crc32(0L, map.rom, map.image_size)) : 0;
    if (settings.force_ntsc)
        settings.pal_timing = 0;
    else if (settings.force_pal)
        settings.pal_timing = 1;
    else
        settings.pal_timing = region > 1 ? 1 : 0;
    map.frames_per_second = settings.pal_timing ? 50 : 60;

    trim_title(map.rom_title);
    if (settings.has_superfx) {
        cpu.sram_mask = 0xFFFF;
        map.sram_size_code = 16;
    } else {
        // Without battery RAM the size is 0, and subtracting 1 would wrap to a mask of all ones. 8
        // KB gives 0x1FFF.
        uint32_t size = battery_ram_size(map.sram_size_code);
        cpu.sram_mask = clamp_sram_mask(size ? size - 1 : 0);
    }

    // These defaults are set before apply_game_settings, so whatever it chooses is not overwritten
    // here.
    spc.cycle_unit = 21;
    coproc_read_hook = dsp1_read;
    coproc_write_hook = dsp1_write;
    settings.idle_loop_skip = settings.idle_skip_allowed;

    apply_game_settings(map);

    // Runs after the per-game settings so that they see the original bytes. The game code is
    // treated as four characters, so a zero byte in it becomes a question mark too.
    replace_unprintable(map.rom_title, std::strlen(map.rom_title));
    replace_unprintable(map.game_code, 4);
    replace_unprintable(map.maker_code, 2);

    char line[256];
    format_cartridge_info(map, image_checksum, line, sizeof line);
    port_message(3, 0, line);
}
