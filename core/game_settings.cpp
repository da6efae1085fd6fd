// apply_game_settings: the per-title fixes (sound-processor cost, line length,
// interrupt delay, idle loops, SA-1 wait points, map changes, byte patches).
#include "core/game_settings.h"
#include "core/cartridge_layouts.h"
#include "core/core_settings.h"
#include "core/cpu_state.h"
#include "core/game_quirks.h"
#include "coproc/coproc.h"
#include "sound/sound_unit.h"
#include <cstring>
#include <initializer_list>

// Matches the cartridge's title, game code and maker code against fixed lists and writes the
// outcome into shared globals such as settings, cpu, spc, sa1 and game_quirks, and into the memory
// map and ROM image. apply_game_settings is the entry point; it packs the three strings into Keys
// and hands them to the helpers. The map's layout and buffers must be set up beforehand, since
// block speeds are read and ranges are laid over existing blocks. Later steps can overwrite
// earlier ones, so their order is part of the result.
GameQuirks game_quirks;

namespace {

// Header titles in one-byte katakana, as the bytes the header holds.
const char TITLE_TENSHI_NO_UTA[] = "\xC3\xDD\xBC\xC9\xB3\xC0";
const char TITLE_SANKYO_FEVER[] = "SANKYO Fever! \xCC\xA8\xB0\xCA\xDE\xB0!";
const char TITLE_SLAYERS[] = "\xBD\xDA\xB2\xD4\xB0\xBD\xDE";
const char TITLE_SD_GUNDAM[] =
    "SFX \xC5\xB2\xC4\xB6\xDE\xDD\xC0\xDE\xD1\xD3\xC9\xB6\xDE\xC0\xD8 1";
const char TITLE_KAMEN_RIDER[] = "SFC \xB6\xD2\xDD\xD7\xB2\xC0\xDE\xB0";
const char TITLE_GODZILLA[] =
    "\xBA\xDE\xBC\xDE\xD7 \xB6\xB2\xBC\xDE\xAD\xB3\xC0\xDE\xB2\xB9\xAF\xBE\xDD";
const char TITLE_SUPER_FAMISTA[] = "\xBD\xB0\xCA\xDF\xB0\xCC\xA7\xD0\xBD\xC0";
// The space before the 2 also ends the hex escape: an escape takes in every hex digit that
// follows, so "\xC02" would be read as one value too large for a char.
const char TITLE_SUPER_FAMISTA_2[] = "\xBD\xB0\xCA\xDF\xB0\xCC\xA7\xD0\xBD\xC0 2";
const char TITLE_PACHISLO_KENKYU[] = "PACHISLO \xB9\xDD\xB7\xAD\xB3";

// Borrows the strings, so they must outlive it. The title must end in a NUL; code and maker are
// compared by length and need at least 4 and 2 readable bytes.
struct Keys {
    const char* title;
    const char* code;
    const char* maker;
    bool title_is(const char* key) const { return std::strcmp(title, key) == 0; }
    bool title_starts(const char* key) const { return std::strncmp(title, key, std::strlen(key)) == 0; }
    // Compares exactly 4 bytes, so a shorter code has to be padded in the key, as in "CQ  ". For a
    // shorter prefix use code_starts.
    bool code_is(const char* key) const { return std::memcmp(code, key, 4) == 0; }
    bool code_starts(const char* key) const { return std::strncmp(code, key, std::strlen(key)) == 0; }
    bool maker_is(const char* key) const { return std::memcmp(maker, key, 2) == 0; }
    bool title_in(std::initializer_list<const char*> keys) const {
        for (const char* key : keys)
            if (title_is(key)) return true;
        return false;
    }
    bool title_starts_any(std::initializer_list<const char*> keys) const {
        for (const char* key : keys)
            if (title_starts(key)) return true;
        return false;
    }
    bool code_starts_any(std::initializer_list<const char*> keys) const {
        for (const char* key : keys)
            if (code_starts(key)) return true;
        return false;
    }
};

bool slow_sound_cost(const Keys& k) {
    if (k.code_is("AVCJ")) return true;
    // Three-character prefixes leave the fourth character of the code open: "ARF" matches whatever
    // follows it.
    if (k.code_starts_any({"ARF", "ATV", "AQT", "E9 ", "APR", "A4B", "Y7 ", "Y9 ", "APB"})) return true;
    if (k.title_starts_any({"ACTRAISER", "ActRaiser", "SOULBLAZER 1", "TOKYODOME '95BATTLE 7"})) return true;
    if (k.title_in({"SOULBLAZER - 1 USA", "SOULBLADER - 1", "SLAP STICK 1 JPN", "DARK KINGDOM", "ZAN3 SFC",
                    "HIOUDEN", TITLE_TENSHI_NO_UTA, "FORTUNE QUEST", "FISHING TO BASSING", "OHMONO BLACKBASS"}))
        return true;
    // These titles count only together with maker code A0; the title alone is not enough.
    return (k.title_starts("Parlor") || k.title_is("HEIWA PARLOR!MINI8") || k.title_starts(TITLE_SANKYO_FEVER)) &&
           k.maker_is("A0");
}

// The buffer may also be the ROM image, as apply_map_changes passes it. Callers run
// rebuild_write_map once, after their last range.
void map_ram_over(MemoryMap& map, uint32_t bank, uint32_t start, uint32_t end, uint8_t* buffer, uint32_t offset,
                  uint32_t speed) {
    map_host_range(map, bank, start, end, buffer, offset, speed, 1, 0);
}

// Starts from the default length scaled by cycles_percent, then lets title and code matches
// replace it. Lengths guarded by standard apply only at 100 percent; 1778 and 1409 replace the
// scaled value at any percentage. hblank_start is derived last because it depends on the final
// h_max.
void apply_scan_line_length(const Keys& k) {
    settings.h_max = DEFAULT_H_MAX * settings.cycles_percent / 100;
    bool standard = settings.cycles_percent == 100;
    if (k.title_in({"SFX SUPERBUTOUDEN2", "ALIEN vs. PREDATOR", "STONE PROTECTORS", "SUPER BATTLETANK 2"}))
        settings.h_max = 1778;
    if (standard && k.code_is("ASRJ")) settings.h_max = 1299;
    if (k.code_starts_any({"A3R", "AJE"})) settings.h_max = 1409;
    if (standard && k.code_starts_any({"A3M", "A9D"})) settings.h_max = 1504;
    if (standard && k.title_is(TITLE_SLAYERS)) settings.h_max = 1381;
    settings.hblank_start = hblank_start_for(settings.h_max);
}

enum WakeArea : uint8_t { WAKE_NONE, WAKE_IRAM, WAKE_BWRAM };

// address is a 24-bit SA-1 address, while wake_1 and wake_2 are offsets into the buffer their area
// names. With WAKE_NONE the offset is ignored.
struct Sa1WaitPoint {
    const char* code;
    uint32_t address;
    WakeArea area_1;
    uint32_t wake_1;
    WakeArea area_2;
    uint32_t wake_2;
};

// The search stops at the first matching code, so a second row for the same code would have no
// effect. Each code needs its full four characters.
const Sa1WaitPoint SA1_WAIT_POINTS[] = {
    {"ZBPJ", 0x0093F1, WAKE_IRAM, 0x304A, WAKE_NONE, 0},
    {"AEVJ", 0x0ED18D, WAKE_IRAM, 0x3000, WAKE_NONE, 0},
    {"A2DJ", 0x008B62, WAKE_NONE, 0, WAKE_NONE, 0},
    {"AZIJ", 0x008083, WAKE_IRAM, 0x3020, WAKE_NONE, 0},
    {"ZX3J", 0x0087F2, WAKE_IRAM, 0x30C4, WAKE_NONE, 0},
    {"AARJ", 0xC1F85A, WAKE_BWRAM, 0x0C64, WAKE_BWRAM, 0x0C66},
    {"A23J", 0xC25037, WAKE_BWRAM, 0x0C06, WAKE_BWRAM, 0x0C08},
    {"AIIJ", 0xC100BE, WAKE_BWRAM, 0x1002, WAKE_BWRAM, 0x1004},
    {"AITJ", 0x0080B7, WAKE_NONE, 0, WAKE_NONE, 0},
    {"AJ6J", 0xC0F74A, WAKE_NONE, 0, WAKE_NONE, 0},
    {"AJUJ", 0x00D926, WAKE_NONE, 0, WAKE_NONE, 0},
    {"AKAJ", 0x00F070, WAKE_NONE, 0, WAKE_NONE, 0},
    {"AFJJ", 0x0082D4, WAKE_BWRAM, 0x72A4, WAKE_NONE, 0},
    {"AFJE", 0x0082D4, WAKE_BWRAM, 0x72A4, WAKE_NONE, 0},
    {"AKFJ", 0x008C93, WAKE_IRAM, 0x300A, WAKE_IRAM, 0x300E},
    {"AKFE", 0x008CB8, WAKE_IRAM, 0x300A, WAKE_IRAM, 0x300E},
    {"ARWJ", 0xC0816F, WAKE_IRAM, 0x3000, WAKE_NONE, 0},
    {"ARWE", 0xC0816F, WAKE_IRAM, 0x3000, WAKE_NONE, 0},
    {"AVRJ", 0x0085F2, WAKE_IRAM, 0x3024, WAKE_NONE, 0},
    {"AO3J", 0x00DDDB, WAKE_IRAM, 0x37B4, WAKE_NONE, 0},
    {"AJOJ", 0x8084E5, WAKE_NONE, 0, WAKE_NONE, 0},
    {"APBJ", 0x00857A, WAKE_NONE, 0, WAKE_NONE, 0},
    {"AONJ", 0x00DF33, WAKE_IRAM, 0x37B4, WAKE_NONE, 0},
    {"AEPE", 0x003700, WAKE_IRAM, 0x3102, WAKE_NONE, 0},
    {"A3GE", 0x003700, WAKE_IRAM, 0x3102, WAKE_NONE, 0},
    {"A4RE", 0x009899, WAKE_IRAM, 0x3000, WAKE_NONE, 0},
    {"AGFJ", 0x0181BC, WAKE_NONE, 0, WAKE_NONE, 0},
    {"ASYJ", 0x00F2CC, WAKE_BWRAM, 0x7FFE, WAKE_BWRAM, 0x7FFC},
    {"AX2J", 0x00D675, WAKE_NONE, 0, WAKE_NONE, 0},
    {"A4WJ", 0xC048BE, WAKE_NONE, 0, WAKE_NONE, 0},
    {"AHJJ", 0xC1002A, WAKE_BWRAM, 0x0806, WAKE_BWRAM, 0x0808},
};

// The offset is used as it stands: 0x304A with WAKE_IRAM is io_registers + 0x304A, with no window
// base subtracted.
uint8_t* wake_byte(MemoryMap& map, WakeArea area, uint32_t offset) {
    if (area == WAKE_IRAM) return map.io_registers + offset;
    if (area == WAKE_BWRAM) return map.sram + offset;
    return nullptr;
}

// Clears the three pointers first, so a cartridge without a row keeps none from the one before.
// sa1_read_map must be filled before this runs.
void apply_sa1_wait_points(MemoryMap& map, const Keys& k) {
    sa1.wait_address = nullptr;
    sa1.wait_byte_1 = nullptr;
    sa1.wait_byte_2 = nullptr;
    for (const Sa1WaitPoint& point : SA1_WAIT_POINTS) {
        if (!k.code_is(point.code)) continue;
        BlockEntry entry = sa1_read_map[(point.address >> 12) & 0xFFF];
        // A map entry is the base of a whole bank, so 16 address bits are added, not 12: 0xC1F85A
        // looks up block 0xC1F and adds 0xF85A. A handler code is no pointer and yields null.
        sa1.wait_address = is_handler_code(entry) ? nullptr : entry + (point.address & 0xFFFF);
        sa1.wait_byte_1 = wake_byte(map, point.area_1, point.wake_1);
        sa1.wait_byte_2 = wake_byte(map, point.area_2, point.wake_2);
        return;
    }
}

// expected guards the change: the replacement is written only where the image still holds that
// byte.
struct BytePatch {
    const char* title;
    uint32_t offset;
    uint8_t expected;
    uint8_t replacement;
};

// A change of two neighbouring bytes takes two rows, and each is checked on its own.
const BytePatch IMAGE_PATCHES[] = {
    {"LOVE QUEST", 0x1385EC, 0xD0, 0xEA},           {"LOVE QUEST", 0x1385ED, 0xB2, 0xEA},
    {"NANGOKUSYONEN PAPUWA", 0x1F0D1, 0xA0, 0x6B},  {"Tetsuwan Atom", 0xE24C5, 0x90, 0xEA},
    {"Tetsuwan Atom", 0xE24C6, 0xF3, 0xEA},         {"SFC ODA NOBUNAGA", 0x7497, 0x80, 0xEA},
    {"SFC ODA NOBUNAGA", 0x7498, 0xD5, 0xEA},       {"Super Batter Up", 0x27AE0, 0xD0, 0xEA},
    {"Super Batter Up", 0x27AE1, 0xFA, 0xEA},       {"SUPER PRO. BASE BALL2", 0x1E4, 0x50, 0xEA},
    {"SUPER PRO. BASE BALL2", 0x1E5, 0xFB, 0xEA},
};

void apply_map_changes(MemoryMap& map, const Keys& k) {
    if (k.title_in({"RADICAL DREAMERS", "TREASURE CONFLIX"})) {
        // Each bank moves the ROM offset on by 0x10000: bank 0x73 gets 0x230000.
        for (uint32_t b = 0x70; b <= 0x77; ++b)
            map_ram_over(map, b, 0x0000, 0xFFFF, map.rom, 0x200000 + (b - 0x70) * 0x10000, SPEED_SLOW_RAM);
        // All these banks, and their counterparts from 0x80 up, are given the same ROM offset.
        for (uint32_t b = 0; b <= 0x3F; ++b) {
            map_ram_over(map, b, 0x5000, 0x5FFF, map.rom, 0x305000, SPEED_SLOW_RAM);
            map_ram_over(map, b | 0x80, 0x5000, 0x5FFF, map.rom, 0x305000, SPEED_SLOW_RAM);
        }
        rebuild_write_map(map);
    }
}

}  // namespace

// Call it once the header strings, buffers and both read maps are in place, and before battery RAM
// is filled, because sram_fill is chosen here.
void apply_game_settings(MemoryMap& map) {
    const Keys k = {map.rom_title, map.game_code, map.maker_code};

    if (k.title_starts("DUNGEON MASTER")) {
        coproc_read_hook = dsp2_read;
        coproc_write_hook = dsp2_write;
    }
    if (k.title_starts("THE FLINTSTONES TTOSM")) game_quirks.invert_obj_rotation = 1;
    if (k.title_starts_any({"SUPER MARIO KART", "F-ZERO"})) game_quirks.mode7_sprites_above = 1;
    settings.has_srtc = (map.cartridge_type >> 4) == 5 ? 1 : 0;
    // The frame loop takes the NMI when its countdown reaches 1, so 4 lets three more instructions
    // run and 25 lets 24 run.
    cpu.nmi_delay = k.title_is("CACOMA KNIGHT") ? 25 : 4;
    if (k.title_in({"EARTHWORM JIM 2", "PRIMAL RAGE", "CLAY FIGHTER", "ClayFighter 2", "WEAPONLORD"}) ||
        k.title_starts_any({"MADDEN", "NHL"}))
        settings.idle_loop_skip = 0;
    if (k.code_is("CQ  ") || k.code_starts("JG") || k.title_is("GAIA GENSOUKI 1 JPN")) spc.cycle_unit = 13;
    // Comes after the line that sets 13, so a cartridge matching both ends up with 15.
    if (slow_sound_cost(k)) spc.cycle_unit = 15;
    if (k.title_is("BATMAN--REVENGE JOKER")) {
        map.hirom = 0;
        map.lorom = 1;
        // Redoes the layout, so it has to come before the range changes further down, which are
        // laid over it.
        map_lorom(map);
    }
    // Assigned 0 as well as 1, so a value left by an earlier cartridge does not persist.
    settings.superfx_scroll_quirk = k.title_in({"STAR FOX", "STAR WING"}) ? 1 : 0;
    settings.superfx_slice_limit =
        k.title_in({"STAR FOX", "STAR WING", "FX SKIING NINTENDO 96", "DIRT RACER", "Stunt Race FX"}) ? 1 : 0;
    apply_map_changes(map, k);
    apply_scan_line_length(k);
    // Marks the attempt as already made, which keeps run_frame from de-interleaving the image
    // after a BRK.
    if (k.title_in({"WILD TRAX", "YOSSY'S ISLAND", "YOSHI'S ISLAND"})) cpu.interleave_tried = 1;
    settings.keep_timer_irqs = k.title_is("DAFFY DUCK: MARV MISS") ? 1 : 0;
    apply_sa1_wait_points(map, k);
    if (k.title_is(TITLE_SD_GUNDAM)) {
        // Whatever clears expansion_ram must run before this, or these bytes are lost.
        expansion_ram.bytes[0xB18] = 0x4C;
        expansion_ram.bytes[0xB19] = 0x4B;
        expansion_ram.bytes[0xB1A] = 0xEA;
    }
    if (k.title_in({"GOGO ACKMAN3", "HOME ALONE"})) {
        for (uint32_t b = 0; b <= 0x3F; ++b) {
            for (uint32_t bank : {b, b | 0x80}) {
                // Reads the speed of the block about to be replaced, so it must precede the
                // mapping call; bit 0 is forced on.
                uint32_t speed = map.block_speed[bank_block(bank, 0x6000)] | 1;
                map_ram_over(map, bank, 0x6000, 0x7FFF, map.sram, 0x6000, speed);
            }
        }
        rebuild_write_map(map);
    }
    if (k.title_starts("SWORD WORLD SFC") || k.title_is(TITLE_KAMEN_RIDER)) {
        game_quirks.latch_quirk = 1;
        spc.cycle_unit = 15;
    }
    if (k.title_starts("SHIEN THE BLADE CHASE")) game_quirks.read_4200_as_4212 = 1;
    if (k.title_is(TITLE_GODZILLA)) game_quirks.latch_quirk = 1;
    if (k.title_is("ALIENS vs. PREDATOR")) game_quirks.late_nmi_window = 1;
    if (k.title_in({"demon's blazon", "demon's crest", "ROCKMAN X", "MEGAMAN X"})) {
        BlockEntry first_page = host_block_entry(map.rom, 0, 0x8000);
        // All eight 4 KB blocks share one entry because an entry is a bank base to which the full
        // 16-bit offset is added. The counter is 32 bits wide so that it can pass 0xFFFF and end
        // the loop.
        for (uint32_t a = 0x8000; a <= 0xFFFF; a += 0x1000) map.read_map[bank_block(0x40, a)] = first_page;
    }
    if (k.title_in({TITLE_SUPER_FAMISTA, TITLE_SUPER_FAMISTA_2, "ZENKI TENCHIMEIDOU", "GANBA LEAGUE"}))
        game_quirks.sound_port_quirk = 1;
    if (k.title_is("HITOMI3")) {
        map.sram_size_code = 1;
        // The mask limits offsets to 2 KB, the size that code 1 stands for (1 KB << 1); change
        // both together.
        cpu.sram_mask = 0x7FF;
    }
    if (k.title_is("goemon 4")) game_quirks.sram_fill = 0;
    if (k.title_is(TITLE_PACHISLO_KENKYU)) game_quirks.stat77_value = 1;
    if (k.title_is("DRAGON KNIGHT 4")) {
        for (uint32_t b = 0x70; b <= 0x7D; ++b) {
            for (uint32_t a = 0; a <= 0xFFFF; a += 0x1000) {
                uint32_t block = bank_block(b, a);
                // Start and end are the same address, so each call covers one block and every
                // block keeps its own speed.
                map_code_range(map, b, a, a, MAP_LOROM_SRAM, map.block_speed[block] | 1, 1);
            }
        }
        rebuild_write_map(map);
    }
    if (k.title_starts("LETs PACHINKO(")) spc.cycle_unit = 15;
    for (const BytePatch& patch : IMAGE_PATCHES) {
        // A different revision of the image is left alone, and a second run changes nothing, since
        // a patched byte no longer equals expected.
        if (k.title_is(patch.title) && map.rom[patch.offset] == patch.expected) map.rom[patch.offset] = patch.replacement;
    }
}
